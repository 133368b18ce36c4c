// Stored settings against a hostile file system: corrupt files, folders that cannot be made,
// commits that fail, files removed while open, and durability across a SIGKILL.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <functional>

#include "StoreTestSupport.h"

namespace {

using namespace store_test;
using engine::Settings;
using engine::log::Level;

using SettingsFiles = SettingsTest;

// Files named settings.db.corrupt-<digits>[.n] in `dir`.
std::vector<fs::path> corrupt_files(const fs::path& dir) {
  // The digits-and-dots test also keeps the companions out: "settings.db.corrupt-17-wal" fails at
  // its second dash, so a moved database counts once even when its -wal and -shm moved with it.
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    const std::string prefix = "settings.db.corrupt-";
    if (name.rfind(prefix, 0) == 0 && name.find_first_not_of("0123456789.", prefix.size()) == std::string::npos)
      out.push_back(e.path());
  }
  return out;
}

// A valid settings file of many pages, made by the store itself.
std::string valid_database(const fs::path& scratch) {
  // The 2000 changes are never committed here, so close() has to write them. The bytes are read
  // only after it, because SQLite folds the WAL into the main file when the last connection
  // closes. The values alone take 80,000 bytes, so cutting the file in half loses whole pages and
  // not just the header.
  EXPECT_TRUE(Settings::open(scratch));
  for (int i = 0; i < 2000; ++i) Settings::set_string("key" + std::to_string(i), std::string(40, 'v'));
  Settings::close();
  return read_file(scratch / "settings.db");
}

TEST_F(SettingsFiles, CorruptFileIsMovedAsideWithItsWalAndAFreshStoreWorks) {
  // Made once in a folder beside `dir`, so the clean-up before each case does not touch it. Two of
  // the damage lambdas hold this string by reference.
  const std::string valid = valid_database(root / "scratch");
  struct Case {
    const char* name;
    std::function<void(const fs::path& db)> damage;
    bool with_companions;  // also leaves -wal and -shm files that must move with it
  };
  // The prefs table of another shape and the view are sound SQLite files, so opening without an
  // SQLite error is not enough: the store has to look at what prefs is. The first of them also
  // holds a key 'a', which must not show up in the fresh store.
  const Case cases[] = {
      {"garbage bytes", [](const fs::path& p) { write_file(p, std::string(4096, '\x5a')); }, true},
      {"truncated to half", [&](const fs::path& p) { write_file(p, valid.substr(0, valid.size() / 2)); }, true},
      {"truncated inside the header", [&](const fs::path& p) { write_file(p, valid.substr(0, 50)); }, false},
      {"prefs of another shape",
       [](const fs::path& p) { query(p, "CREATE TABLE prefs(key TEXT, value INTEGER); INSERT INTO prefs VALUES('a', 1)"); },
       false},
      {"prefs is a view", [](const fs::path& p) { query(p, "CREATE VIEW prefs AS SELECT 1 AS key"); }, false},
      {"short garbage", [](const fs::path& p) { write_file(p, "hello"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case left the store open in this folder. Deleting files under an open
    // connection is a different situation, tested further down.
    Settings::close();
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.damage(db);
    if (c.with_companions) {
      write_file(dir / "settings.db-wal", "not a wal");
      write_file(dir / "settings.db-shm", "not a shm");
    }
    // Read back from the disk, since the cases made through query() have bytes that SQLite chose.
    const std::string damaged = read_file(db);
    log.clear();

    // A damaged file still gives a successful open; the loss is told only through the log.
    ASSERT_TRUE(Settings::open(dir));
    EXPECT_TRUE(log.contains(Level::error, "not a valid settings database")) << c.name;
    const auto moved = corrupt_files(dir);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(read_file(moved[0]), damaged);
    if (c.with_companions) {  // -shm is only an index SQLite may rebuild: it must move, its bytes may change
      EXPECT_EQ(read_file(moved[0].string() + "-wal"), "not a wal");
      EXPECT_TRUE(fs::exists(moved[0].string() + "-shm"));
    }
    // The fresh store runs in WAL mode and may already have its own -wal here, so the file may
    // exist; only the old content must be gone.
    EXPECT_FALSE(fs::exists(dir / "settings.db-wal") && read_file(dir / "settings.db-wal") == "not a wal");
    EXPECT_FALSE(Settings::has_key("a"));
    Settings::set_int("a", 1);
    Settings::commit();
    reopen();
    EXPECT_EQ(Settings::get_int("a"), 1);
    EXPECT_EQ(log.count(Level::error), 1);  // one line, at the first open only
  }
}

TEST_F(SettingsFiles, RepairableFilesAreKeptAndGetThePrefsTable) {
  const struct {
    const char* name;
    std::function<void(const fs::path& db)> make;
  } cases[] = {
      {"empty file", [](const fs::path& p) { write_file(p, ""); }},
      {"database without prefs", [](const fs::path& p) { query(p, "CREATE TABLE other(x); INSERT INTO other VALUES (1)"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Settings::close();
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.make(db);
    log.clear();
    // SQLite takes a zero-length file as an empty database, so both cases lack only the table and
    // nothing has to be moved aside.
    ASSERT_TRUE(Settings::open(dir));
    Settings::set_int("a", 1);
    Settings::close();
    EXPECT_EQ(log.count(Level::error), 0);
    EXPECT_TRUE(corrupt_files(dir).empty());
    EXPECT_EQ(query(db, "SELECT value FROM prefs WHERE key = 'a'"), (Rows{{"1"}}));
  }
}

TEST_F(SettingsFiles, FolderThatCannotBeMadeLogsAnErrorAndTheStoreWorksInMemory) {
  // Tests run as root, so permissions do not stop us: use paths through a regular file.
  fs::create_directories(root);
  write_file(root / "plain-file", "x");
  // The first path needs a folder below a regular file, the second needs the regular file itself
  // to be a folder.
  const fs::path cases[] = {root / "plain-file" / "data", root / "plain-file"};
  for (const fs::path& folder : cases) {
    SCOPED_TRACE(folder.string());
    log.clear();
    EXPECT_FALSE(Settings::open(folder));
    EXPECT_TRUE(log.contains(Level::error, folder.string()));
    EXPECT_FALSE(Settings::is_open());
    EXPECT_EQ(Settings::path(), folder / "settings.db");
    EXPECT_EQ(Settings::get_int("k", 3), 3);
    Settings::set_int("k", 5);
    Settings::commit();
    EXPECT_EQ(Settings::get_int("k", 3), 5);  // values set this run are kept in memory
    // Closing drops the values held in memory, so the next case, and the good folder at the end,
    // must not see "k".
    Settings::close();
    EXPECT_EQ(Settings::get_int("k", 3), 3);
  }
  ASSERT_TRUE(Settings::open(dir));  // a good folder afterwards works normally
  EXPECT_FALSE(Settings::has_key("k"));
}

TEST_F(SettingsFiles, FailedCommitKeepsTheChangesQueuedAndRetries) {
  ASSERT_TRUE(Settings::open(dir));
  Settings::set_int("before", 1);
  Settings::commit();

  // Another connection holds the write lock: our commits fail until it lets go.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  Settings::set_int("during", 2);
  Settings::commit();
  Settings::set_string("later", "3");
  Settings::commit();
  EXPECT_EQ(log.count(Level::error, "cannot save"), 1);  // not once per frame
  EXPECT_EQ(Settings::get_int("during"), 2);
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  // A lock is tried again about every half second of frames, not at every frame.
  for (int frame = 0; frame < 60 && !log.contains(Level::info, "again after"); ++frame) Settings::commit();
  EXPECT_TRUE(log.contains(Level::info, "again after 1 failed commits"));  // the second frame did not try
  EXPECT_EQ(query(db, "SELECT key, value FROM prefs ORDER BY key"), (Rows{{"before", "1"}, {"during", "2"}, {"later", "3"}}));
}

TEST_F(SettingsFiles, RemovedFileOrFolderIsMadeAgainWithEveryValue) {
  const struct {
    const char* name;
    std::function<void(const fs::path& dir)> remove;
  } cases[] = {
      {"files removed",
       [](const fs::path& d) {
         for (const char* f : {"settings.db", "settings.db-wal", "settings.db-shm"}) fs::remove(d / f);
       }},
      {"folder removed", [](const fs::path& d) { fs::remove_all(d); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Settings::close();
    fs::remove_all(dir);
    log.clear();
    ASSERT_TRUE(Settings::open(dir));
    Settings::set_int("old", 1);
    Settings::commit();
    // On POSIX systems an open file can be unlinked and still be written, so without a check the
    // next commit would go to a file nobody can open again. Only "new" changes afterwards, so
    // finding "old" shows that all values were written, not just the queued ones.
    c.remove(dir);
    Settings::set_int("new", 2);
    Settings::commit();
    EXPECT_TRUE(log.contains(Level::error, "removed"));
    reopen();
    EXPECT_EQ(Settings::get_int("old"), 1);
    EXPECT_EQ(Settings::get_int("new"), 2);
  }
}

// --- in a child process ---------------------------------------------------------------------

// Runs `body` in a forked child; returns the child's pid. The child exits through _exit only.
pid_t spawn(const std::function<int()>& body) {
  // In the child, _exit skips the fixture's TearDown, which would delete the folder the parent
  // still uses, and keeps it from running the remaining tests. A failed fork returns -1, so
  // callers check the pid before they wait or kill: kill(-1) would signal every process it may.
  const pid_t pid = fork();
  if (pid == 0) {
    engine::log::set_console(false);
    _exit(body());
  }
  return pid;
}

TEST_F(SettingsFiles, DiskFullCommitFailsAndSucceedsLater) {
  // RLIMIT_FSIZE makes writes past the limit fail with EFBIG, like a full disk.
  const pid_t pid = spawn([&] {
    // After the fork the parent's capture cannot see the child's log, so the child checks its own
    // and reports the failed step as exit code 10 to 14.
    engine::log::Capture child_log;
    if (!Settings::open(dir)) return 10;
    Settings::set_int("small", 1);
    Settings::commit();
    // By default SIGXFSZ ends the process; ignored, it lets the write return an error that the
    // store can handle.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit drops, to 65,536 bytes, far below the 1,048,576-byte value. The hard
    // limit stays, so the old soft limit can be restored later.
    const rlimit full{64 * 1024, limit.rlim_max};
    if (setrlimit(RLIMIT_FSIZE, &full) != 0) return 11;
    Settings::set_string("big", std::string(1 << 20, 'b'));
    Settings::commit();
    if (child_log.count(Level::error, "cannot save") != 1) return 12;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 13;
    Settings::commit();
    if (!child_log.contains(Level::info, "again after 1 failed commits")) return 14;
    Settings::close();
    return 0;
  });
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(Settings::open(dir));
  EXPECT_EQ(Settings::get_int("small"), 1);
  EXPECT_EQ(Settings::get_string("big").size(), 1u << 20);
}

TEST_F(SettingsFiles, CommittedWritesSurviveSigkill) {
  constexpr int kKeys = 300;
  ASSERT_TRUE(Settings::open(dir));
  for (int i = 0; i < 10; ++i) Settings::set_int("old" + std::to_string(i), i);
  Settings::close();  // the child must not inherit an open connection

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = spawn([&] {
    close(fds[0]);
    if (!Settings::open(dir)) return 10;
    for (int frame = 0; frame < 3; ++frame) {  // three frames, each ending with its commit
      // Frame 0 writes keys 0, 3, 6 and so on as ints, frame 1 writes 1, 4, 7 as floats and frame
      // 2 writes 2, 5, 8 as strings, so each commit carries one type.
      for (int i = frame; i < kKeys; i += 3) {
        const std::string n = std::to_string(i);
        if (i % 3 == 0) Settings::set_int("i" + n, i * 1000 - 7);
        else if (i % 3 == 1) Settings::set_float("f" + n, static_cast<float>(i) / 7.f);
        else Settings::set_string("s" + n, "value " + n);
      }
      if (frame == 1)
        for (int i = 0; i < 10; ++i) Settings::delete_key("old" + std::to_string(i));
      Settings::commit();
    }
    Settings::set_int("uncommitted", 1);  // may be lost; not checked
    const char ready = 'R';
    if (write(fds[1], &ready, 1) != 1) return 11;
    // The body never returns, so no close() runs and only the commits can have saved the data. The
    // loop is there because pause() returns after a handled signal.
    for (;;) pause();
  });
  ASSERT_GT(pid, 0);
  // With the parent's copy of the write end closed, a child that dies early ends the poll at once
  // with end of file, instead of after 60 seconds.
  close(fds[1]);
  pollfd p{fds[0], POLLIN, 0};
  char got = 0;
  const bool ready = poll(&p, 1, 60000) == 1 && read(fds[0], &got, 1) == 1 && got == 'R';
  close(fds[0]);
  // Killed and reaped before `ready` is asserted, so a failed test leaves no child behind.
  kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(ready) << "child did not report its commit (exit status " << status << ")";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  ASSERT_TRUE(Settings::open(dir));
  for (int i = 0; i < kKeys; ++i) {
    const std::string n = std::to_string(i);
    if (i % 3 == 0) EXPECT_EQ(Settings::get_int("i" + n, -1), i * 1000 - 7) << n;
    else if (i % 3 == 1) EXPECT_EQ(Settings::get_float("f" + n, -1.f), static_cast<float>(i) / 7.f) << n;
    else EXPECT_EQ(Settings::get_string("s" + n), "value " + n) << n;
  }
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(Settings::has_key("old" + std::to_string(i))) << i;
  EXPECT_EQ(log.count(Level::error), 0);
}

}  // namespace
