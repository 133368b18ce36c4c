// Files of the data folder: reads capped before they start, links at a file's name moved aside and
// never followed, temporary files that are always new.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
using engine::files::ReadStatus;
using engine::log::Level;

// The temporary stream closes at the end of the statement, so the bytes are in the file when this
// returns. It opens through a symbolic link if one stands at p.
void write_file(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// A missing file reads as an empty string, so comparing with a text that is not empty also proves
// the file is there.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test a new root holding the data folder and, beside it, a file that no operation on
// the folder may touch.
class DataFile : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::set_console(false);
    std::string pattern = (fs::temp_directory_path() / "playrooms-datafile-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so it needs a writable buffer. Root is
    // assigned only after it succeeds, and TearDown therefore never deletes by an unfilled
    // pattern.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    dir = root / "data";
    fs::create_directories(dir);
    outside = root / "outside.txt";
    write_file(outside, kOutside);
  }
  void TearDown() override {
    // With an error code, remove_all reports a failure there instead of throwing out of the
    // teardown.
    std::error_code ec;
    fs::remove_all(root, ec);
    engine::log::set_console(true);
  }
  // Known contents, so a write that went through a link shows up as a difference.
  static constexpr const char* kOutside = "{\"outside\": \"the folder\"}\n";
  fs::path root, dir, outside;
  engine::log::Capture log;
};

TEST_F(DataFile, ReadsAreCappedBeforeTheyStartAndRefuseWhatIsNotAFile) {
  constexpr std::size_t cap = 1000;
  // Each row makes something at the file's name and gives the status and number of bytes a capped
  // read must return.
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    ReadStatus status;
    std::size_t bytes;
  } cases[] = {
      {"missing", [](const fs::path&) {}, ReadStatus::missing, 0},
      {"empty", [](const fs::path& p) { write_file(p, ""); }, ReadStatus::ok, 0},
      {"at the cap", [](const fs::path& p) { write_file(p, std::string(cap, 'a')); }, ReadStatus::ok, cap},
      {"one byte over", [](const fs::path& p) { write_file(p, std::string(cap + 1, 'a')); }, ReadStatus::too_large, 0},
      {"a sparse gigabyte",
       [](const fs::path& p) {
         write_file(p, "");
         // Growing the file this way writes no data, so 1,073,741,824 bytes are claimed at next to
         // no disk space.
         fs::resize_file(p, 1ull << 30);
       },
       ReadStatus::too_large, 0},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, ReadStatus::error, 0},
      {"a FIFO without a writer", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, ReadStatus::error, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / "notifications.json";
    // The case before may have left a folder or a pipe, and the "missing" case needs the name
    // free.
    fs::remove_all(file);
    c.make(file);
    // Opening a pipe for reading normally waits for a writer, so a plain blocking open would hang
    // the test in the last case.
    const auto r = engine::files::read_capped(file, cap);
    EXPECT_EQ(r.status, c.status) << r.error;
    EXPECT_EQ(r.bytes.size(), c.bytes);
    // At most 5096 bytes reserved for a cap of 1000: a buffer sized from the file would break this
    // for the sparse gigabyte.
    EXPECT_LE(r.bytes.capacity(), cap + 4096);
    // An error text comes with too_large and error, and with no other status; a missing file
    // counts as an ordinary answer.
    EXPECT_EQ(r.error.empty(), c.status == ReadStatus::ok || c.status == ReadStatus::missing) << r.error;
  }
  // A file whose size says nothing (proc files say 0) is refused once it passes the cap.
  const auto grown = engine::files::read_capped("/proc/self/status", 16);
  EXPECT_EQ(grown.status, ReadStatus::too_large);
  // What was read before the cap was passed is not handed out.
  EXPECT_TRUE(grown.bytes.empty());
}

TEST_F(DataFile, ALinkAtAFilesNameIsMovedAsideAndItsTargetIsNeitherReadNorWritten) {
  // Each use returns true when it went as expected. For a read that means missing: following the
  // link to the outside file would give ok instead.
  const struct {
    const char* name;
    std::function<bool(const fs::path& file, std::string& error)> use;
    bool makes_the_file;
  } cases[] = {
      {"read", [](const fs::path& f, std::string&) { return engine::files::read_capped(f, 1 << 20).status == ReadStatus::missing; },
       false},
      {"append", [](const fs::path& f, std::string& e) { return engine::files::append(f, "line\n", e); }, true},
      {"replace", [](const fs::path& f, std::string& e) { return engine::files::replace(f, "line\n", 5, e); }, true},
  };
  for (const auto& c : cases) {
    // The two targets catch different mistakes: writing through the first link would change
    // outside.txt, and through the dangling one would create "nowhere".
    for (const bool dangling : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (dangling ? ", dangling link" : ", link to a file outside"));
      fs::remove_all(dir);
      // A new folder in each round also means the first link moved aside is numbered 1 again.
      fs::create_directories(dir);
      log.clear();
      const fs::path file = dir / "analytics.jsonl";
      const fs::path target = dangling ? root / "nowhere" : outside;
      fs::create_symlink(target, file);
      std::string error;
      EXPECT_TRUE(c.use(file, error)) << error;
      EXPECT_EQ(read_file(outside), kOutside);
      EXPECT_FALSE(fs::exists(root / "nowhere"));
      EXPECT_TRUE(fs::is_symlink(dir / "analytics.jsonl.link-1"));
      // read_symlink gives the stored target without following it, so this also works for the
      // dangling link.
      EXPECT_EQ(fs::read_symlink(dir / "analytics.jsonl.link-1"), target);
      EXPECT_EQ(log.count(Level::warning, "symbolic link"), 1);
      EXPECT_EQ(log.count(Level::error), 0);
      // A read creates nothing, so there is no new file to look at.
      if (c.makes_the_file) {
        EXPECT_FALSE(fs::is_symlink(file));
        EXPECT_EQ(read_file(file), "line\n");
      }
    }
  }
}

TEST_F(DataFile, TemporaryFilesAreAlwaysNewAndNeverLeftBehind) {
  const fs::path file = dir / "notifications.json";
  // Links where a temporary name could be: the old fixed names and this process's next names.
  std::vector<fs::path> planted = {file.string() + ".tmp", file.string() + ".part"};
  // Covers the numbers 0 to 63, because a counter kept by this process may already have moved on
  // when this test runs.
  for (int n = 0; n < 64; ++n) planted.push_back(file.string() + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(n));
  for (const fs::path& p : planted) fs::create_symlink(outside, p);
  std::string error;
  ASSERT_TRUE(engine::files::replace(file, "{}", 2, error)) << error;
  EXPECT_EQ(read_file(file), "{}");
  EXPECT_EQ(read_file(outside), kOutside);
  for (const fs::path& p : planted) EXPECT_TRUE(fs::is_symlink(p));  // skipped, not removed or followed

  // A refused check leaves the old file as it was and removes the temporary one.
  for (const fs::path& p : planted) fs::remove(p);
  // The check returns a text: one that is not empty refuses the new file and becomes the error.
  EXPECT_FALSE(engine::files::replace(file, "new", 3, error, [](const fs::path&) { return std::string("refused"); }));
  EXPECT_EQ(error, "refused");
  EXPECT_EQ(read_file(file), "{}");
  // The planted links had to go first, so that anything else found here was left behind by
  // replace.
  for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename(), "notifications.json");

  fs::path temp;
  // The caller owns both results: the descriptor to close and the file at temp to remove.
  const int fd = engine::files::create_temporary(file, temp, error);
  ASSERT_GE(fd, 0) << error;
  // Close-on-exec keeps the descriptor from passing to a program this process starts.
  EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);
  close(fd);
  fs::remove(temp);
}

}  // namespace

namespace {

// A pipe or a folder at a file's name is never renamed over: as root that would replace even
// /dev/null with a plain file.
TEST_F(DataFile, WhatIsNotARegularFileIsNeverReplaced) {
  const fs::path fifo = dir / "pipe", folder = dir / "folder";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directories(folder);
  for (const fs::path& p : {fifo, folder}) {
    std::string error;
    EXPECT_FALSE(engine::files::replace(p, "{}", 2, error)) << p;
    EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
  }
  // lstat looks at the name itself and would not follow a link put in the pipe's place.
  struct stat st {};
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(fs::is_directory(folder));
  // Neither a temporary file nor a renamed original may remain after a refusal.
  for (const auto& e : fs::directory_iterator(dir)) EXPECT_TRUE(e.path() == fifo || e.path() == folder) << e.path();
}

}  // namespace
