/*
 * Turns a share request into one appended JSON line, optional copies of its attachments and a
 * toast, and works out where the user's pictures are kept. share() records first: if the line
 * cannot be written it returns false before copying or showing anything, while a copy that fails
 * is only logged and the share still succeeds. user_pictures_dir() stands apart from the class and
 * tries its sources in order, ending with a fixed folder under home.
 */
#include "services/DesktopShareSheet.h"

#include <cstdlib>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "services/FileIo.h"

namespace services {
namespace {

// An unset, empty or relative value gives nullopt, so callers fall through to their next choice.
std::optional<std::filesystem::path> absolute_env(const char* name) {
  const char* v = std::getenv(name);
  if (!v || v[0] != '/') return std::nullopt;
  return std::filesystem::path(v);
}

// The value of `XDG_PICTURES_DIR="..."` in a user-dirs.dirs text: "$HOME/..." or an absolute
// path, with backslash escapes; anything else is not a folder the desktop would use.
std::optional<std::filesystem::path> pictures_in_user_dirs(const std::string& text, const std::filesystem::path& home) {
  std::istringstream lines(text);
  // A later valid assignment replaces an earlier one; an invalid one leaves it standing.
  std::optional<std::filesystem::path> found;
  for (std::string line; std::getline(lines, line);) {
    constexpr std::string_view key = "XDG_PICTURES_DIR=\"";
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    std::string value;
    bool closed = false;
    for (std::size_t i = start + key.size(); i < line.size(); ++i) {
      // An escaped quote is added to the value here and so does not end it.
      if (line[i] == '\\' && i + 1 < line.size()) value += line[++i];
      else if (line[i] == '"') {
        closed = true;
        break;
      } else value += line[i];
    }
    if (!closed) continue;
    // Cutting the slash too keeps the rest relative, as joining an absolute path would discard
    // home: "$HOME/Pics" gives "Pics" from index 6, a bare "$HOME" gives empty text from index 5.
    if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) found = home / value.substr(value.size() > 5 ? 6 : 5);
    else if (!value.empty() && value[0] == '/') found = std::filesystem::path(value);
  }
  return found;
}

}  // namespace

std::optional<std::filesystem::path> user_pictures_dir() {
  const auto home = absolute_env("HOME");
  if (!home) return absolute_env("XDG_PICTURES_DIR");
  const std::filesystem::path config = absolute_env("XDG_CONFIG_HOME").value_or(*home / ".config");
  bool missing = false;
  if (const auto text = files::read_text(config / "user-dirs.dirs", &missing))
    if (auto found = pictures_in_user_dirs(*text, *home)) return found->lexically_normal();
  if (auto from_env = absolute_env("XDG_PICTURES_DIR")) return from_env;
  return *home / "Pictures";
}

DesktopShareSheet::DesktopShareSheet(std::filesystem::path data_dir, Toasts& toasts, std::function<double()> unix_now,
                                     std::optional<std::filesystem::path> pictures)
    : file_(std::move(data_dir) / "shares.jsonl"),
      toasts_(toasts),
      unix_now_(std::move(unix_now)),
      pictures_(std::move(pictures)) {}

// pictures_ must be set; share() checks that before calling.
std::optional<std::filesystem::path> DesktopShareSheet::copy_to_pictures(const std::filesystem::path& source) const {
  const auto bytes = files::read_text(source);
  if (!bytes) return std::nullopt;
  // A picture already there is never overwritten: it may be an earlier share the parent kept.
  std::filesystem::path target = *pictures_ / source.filename();
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link also counts as a taken name. After
  // cat.png come cat (2).png up to cat (999).png; a status error reads as taken too, and the limit
  // then ends the loop.
  for (int n = 2; std::filesystem::symlink_status(target, ec).type() != std::filesystem::file_type::not_found; ++n) {
    if (n > 999) return std::nullopt;
    target = *pictures_ / (source.stem().string() + " (" + std::to_string(n) + ")" + source.extension().string());
  }
  if (!files::write_atomically(target, *bytes)) return std::nullopt;
  return target;
}

bool DesktopShareSheet::share(const ShareRequest& request) {
  std::vector<std::string> existing;
  for (const std::string& path : request.files) {
    std::error_code ec;
    // The error_code overload gives false on failure instead of throwing; a folder is left out as
    // well.
    if (!std::filesystem::is_regular_file(path, ec)) {
      engine::log::warningf("Share: the attached file {} does not exist", path);
    } else {
      existing.push_back(path);
    }
  }
  // The line lists the files as requested, including those found missing above.
  const nlohmann::json line = {{"time", unix_now_()},
                               {"text", request.text},
                               {"subject", request.subject},
                               {"files", request.files}};
  if (!files::append_json_line(file_, line)) {
    engine::log::error("Share: the share request could not be recorded");
    return false;
  }
  engine::log::infof("Share: {} file(s) shared", request.files.size());
  if (pictures_)
    for (const std::string& path : existing) {
      if (const auto copy = copy_to_pictures(path)) engine::log::infof("Share: the picture is also in {}", copy->string());
      else engine::log::warningf("Share: the picture {} could not be put in {}", path, pictures_->string());
    }
  toasts_.show("Shared", ToastLength::short_toast);
  return true;
}

}  // namespace services
