#pragma once
// Opening files of the data folder safely. Every function here opens without following a
// symbolic link at the file's own name (O_NOFOLLOW) and close-on-exec (O_CLOEXEC). A link found
// where a data file should be is renamed to "<name>.link-<n>" beside it, with one warning; its
// target is neither read nor written. Folders on the way may be links (a data folder reached
// through a linked home is fine). Nothing here throws.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine::files {

enum class ReadStatus {
  ok,         // `bytes` holds the whole file
  missing,    // no file (a link that was there has been moved aside)
  too_large,  // larger than the cap: nothing was read
  error,      // not a regular file, or opening or reading failed: `error` says why
};

struct ReadResult {
  ReadStatus status = ReadStatus::missing;
  std::string bytes;
  std::string error;
  std::uint64_t size = 0;  // the file's size as found before reading
  bool ok() const { return status == ReadStatus::ok; }
};

// What a read does with a link at the file's name.
enum class Links {
  move_aside,  // data folder files: the link is moved aside and the file reads as missing
  follow,      // files whose links are checked elsewhere (content, a file named on the command line)
};

// Reads the regular file `path`, at most `max_bytes`: the size is checked before anything is
// read, and a file that grows past the cap while it is read is refused too, so the read never
// holds more than the cap plus a page. A FIFO or device is refused without blocking.
ReadResult read_capped(const std::filesystem::path& path, std::size_t max_bytes, Links links = Links::move_aside);

// Appends `bytes` to `path` (created 0644 when missing) in one write. False with `error` set.
bool append(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// Checks a written temporary file before it replaces the old one: empty when fine, else why not.
using WrittenCheck = std::function<std::string(const std::filesystem::path& written)>;

// Replaces `path` with `bytes`: they go to a new temporary file beside it (a unique name, created
// with O_EXCL, so never an existing file or link), are flushed to disk, pass `check`, and the
// temporary file is renamed over `path`. On failure `path` is left as it was and the temporary
// file is removed; `error` says why.
bool replace(const std::filesystem::path& path, const void* bytes, std::size_t size, std::string& error,
             const WrittenCheck& check = {});

// Creates a new temporary file beside `path` for writing (as replace() does) and returns its
// descriptor (close-on-exec), with its name in `temp`; -1 with `error` set when it cannot.
int create_temporary(const std::filesystem::path& path, std::filesystem::path& temp, std::string& error);

// True when `path` itself is a symbolic link (not followed).
bool is_link(const std::filesystem::path& path);

// When `path` is a symbolic link, renames the link (never its target) to "<name>.link-<n>" and
// logs one warning. Returns false when a link is there and could not be moved (logged as an
// error): the caller must then leave the name alone.
bool move_link_aside(const std::filesystem::path& path);

}  // namespace engine::files
