// Stored settings that cannot be written or are held by another program at start: what was stored
// (consent, progress) is read all the same, and what the run changes is saved once it can be.
// Also planted links where settings.db and its companions should be.

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "StoreTestSupport.h"

namespace {

using namespace store_test;
using engine::Settings;
using engine::log::Level;

using SettingsAccess = SettingsTest;

constexpr uid_t kNobody = 65534;

// What an earlier run stored: the consent and some progress.
void store_consent_and_progress(const fs::path& dir) {
  ASSERT_TRUE(Settings::open(dir));
  Settings::set_int("privacy", 1);
  Settings::set_float("teaProgress", 0.5f);
  Settings::set_int("old", 7);
  Settings::close();
}

Rows stored_rows(const fs::path& db) { return query(db, "SELECT key, value FROM prefs ORDER BY key"); }

const Rows kEarlierRows{{"old", "7"}, {"privacy", "1"}, {"teaProgress", "0.5"}};

// Runs `body` in a forked child that is not root (root ignores permission bits): as root the
// child becomes "nobody". Returns what `body` reported ("" when all went well).
// `reach` must be readable by that user (the test's folder), or the child reports "skip: ...".
std::string run_unprivileged(const fs::path& reach, const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    engine::log::set_console(false);
    std::string report;
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
      report = "skip: cannot become nobody";
    else if (access(reach.c_str(), R_OK | X_OK) != 0)
      report = "skip: " + reach.string() + " cannot be reached without root";
    else
      report = body();
    if (report.empty()) report = "ok";
    const ssize_t ignored = write(fds[1], report.data(), report.size());
    (void)ignored;
    _exit(0);
  }
  close(fds[1]);
  std::string report;
  char buffer[512];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return "the child ended with status " + std::to_string(status);
  return report == "ok" ? "" : report;
}

#define CHILD_EXPECT(cond)                                        \
  do {                                                            \
    if (!(cond)) return std::string("failed: ") + #cond;          \
  } while (0)

TEST_F(SettingsAccess, ReadOnlyFolderOrFileIsReadAndTheRunKeepsItsChangesInMemory) {
  const struct {
    const char* name;
    std::function<void(const fs::path& dir, const fs::path& db)> lock_down;
  } cases[] = {
      {"read-only folder", [](const fs::path& d, const fs::path&) { fs::permissions(d, fs::perms(0555)); }},
      {"read-only file in a writable folder",
       [](const fs::path& d, const fs::path& f) {
         fs::permissions(d, fs::perms(0777));
         fs::permissions(f, fs::perms(0444));
       }},
      {"read-only folder after a killed run (-wal and -shm left)",
       [](const fs::path& d, const fs::path&) {
         // A child commits one more value and dies without closing: the value is only in the -wal.
         const pid_t pid = fork();
         if (pid == 0) {
           engine::log::set_console(false);
           if (!Settings::open(d)) _exit(1);
           Settings::set_int("inWal", 1);
           Settings::commit();
           _exit(0);
         }
         int status = 0;
         waitpid(pid, &status, 0);
         for (const char* f : {"settings.db", "settings.db-wal", "settings.db-shm"}) fs::permissions(d / f, fs::perms(0444));
         fs::permissions(d, fs::perms(0555));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Settings::close();
    fs::remove_all(root);
    fs::create_directories(dir);
    fs::permissions(root, fs::perms(0755));
    store_consent_and_progress(dir);
    c.lock_down(dir, db);
    const bool wal_case = fs::exists(dir / "settings.db-wal");
    const std::string before = read_file(db);

    const std::string report = run_unprivileged(dir, [&]() -> std::string {
      engine::log::Capture child_log;
      CHILD_EXPECT(Settings::open(dir));
      CHILD_EXPECT(Settings::is_read_only());
      CHILD_EXPECT(Settings::get_int("privacy") == 1);  // "Hello, grown-ups!" stays away
      CHILD_EXPECT(Settings::get_float("teaProgress") == 0.5f);
      if (wal_case) CHILD_EXPECT(Settings::get_int("inWal") == 1);
      Settings::set_float("teaProgress", 0.75f);
      for (int frame = 0; frame < 5; ++frame) Settings::commit();
      CHILD_EXPECT(Settings::get_float("teaProgress") == 0.75f);  // the run's progress holds in memory
      Settings::close();
      CHILD_EXPECT(child_log.count(Level::error, "may not be written") == 1);
      CHILD_EXPECT(child_log.count(Level::error) == 1);  // said once
      CHILD_EXPECT(child_log.count(Level::warning) == 0);
      return {};
    });
    fs::permissions(dir, fs::perms(0755));
    for (const char* f : {"settings.db", "settings.db-wal", "settings.db-shm"})
      if (fs::exists(dir / f)) fs::permissions(dir / f, fs::perms(0644));
    if (report.rfind("skip: ", 0) == 0) GTEST_SKIP() << report.substr(6);
    EXPECT_EQ(report, "");
    EXPECT_TRUE(read_file(db) == before);  // byte-identical
  }
}

// Another program holds a lock on settings.db when the game starts, for the whole run or for its
// first frames. A write lock (a writer in WAL mode) lets the rows be read at once; an exclusive
// lock (locking_mode=EXCLUSIVE) keeps them from being read until it goes.
TEST_F(SettingsAccess, ALockAtStartLosesNothingStoredAndTheRunIsSavedWhenItGoes) {
  const struct {
    const char* name;
    const char* lock_sql;
    bool readable_while_locked;
    bool released;
  } cases[] = {
      {"write lock for the first frames", "BEGIN IMMEDIATE", true, true},
      {"write lock for the whole run", "BEGIN IMMEDIATE", true, false},
      {"exclusive lock for the first frames", "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT", false, true},
      {"exclusive lock for the whole run", "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Settings::close();
    fs::remove_all(dir);
    store_consent_and_progress(dir);
    log.clear();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, c.lock_sql, nullptr, nullptr, nullptr), SQLITE_OK);
    auto release = [&] {
      if (!other) return;
      sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(other);
      other = nullptr;
    };

    ASSERT_TRUE(Settings::open(dir));
    EXPECT_EQ(log.count(Level::warning, "locked by another program"), 1);
    EXPECT_EQ(Settings::get_int("privacy"), c.readable_while_locked ? 1 : 0);
    // The run: the child accepts the panel again if it came back, plays and clears one value.
    Settings::set_int("privacy", 1);
    Settings::set_float("teaProgress", 0.75f);
    Settings::set_int("stars", 3);
    Settings::delete_key("old");
    for (int frame = 0; frame < 90; ++frame) Settings::commit();  // a second and a half of frames
    EXPECT_EQ(Settings::get_int("stars"), 3);

    if (!c.released) {
      Settings::close();
      EXPECT_EQ(log.count(Level::error, "are lost"), 1);
      release();
      EXPECT_EQ(stored_rows(db), kEarlierRows);  // nothing stored before was damaged
      continue;
    }
    release();
    for (int frame = 0; frame < 120 && stored_rows(db) != Rows{{"privacy", "1"}, {"stars", "3"}, {"teaProgress", "0.75"}};
         ++frame)
      Settings::commit();
    EXPECT_EQ(stored_rows(db), (Rows{{"privacy", "1"}, {"stars", "3"}, {"teaProgress", "0.75"}}));
    EXPECT_EQ(Settings::get_int("privacy"), 1);
    EXPECT_FALSE(Settings::has_key("old"));
    reopen();
    EXPECT_EQ(Settings::get_float("teaProgress"), 0.75f);
    EXPECT_FALSE(Settings::has_key("old"));
    EXPECT_EQ(log.count(Level::error), 0);
  }
}

TEST_F(SettingsAccess, RowsReadLateGoUnderTheRunsChanges) {
  store_consent_and_progress(dir);
  ASSERT_TRUE(Settings::open(dir));
  Settings::set_int("keep", 1);
  Settings::close();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr),
            SQLITE_OK);
  ASSERT_TRUE(Settings::open(dir));
  Settings::set_int("old", 8);  // the run's value wins over the stored 7
  Settings::delete_key("keep"); // a deletion of a key not read yet still counts
  sqlite3_close(other);
  for (int frame = 0; frame < 60; ++frame) Settings::commit();
  EXPECT_EQ(Settings::get_int("old"), 8);
  EXPECT_EQ(Settings::get_int("privacy"), 1);  // read once the lock went
  EXPECT_FALSE(Settings::has_key("keep"));
  EXPECT_TRUE(log.contains(Level::info, "could be opened after all"));
  EXPECT_EQ(stored_rows(db), (Rows{{"old", "8"}, {"privacy", "1"}, {"teaProgress", "0.5"}}));
}

// Links planted where settings.db, -wal, -shm or -journal should be: each is moved aside with one
// warning, never followed, and the store works on a file of its own.
TEST_F(SettingsAccess, LinksWhereTheDatabaseShouldBeAreMovedAsideAndNotFollowed) {
  const char* names[] = {"settings.db", "settings.db-wal", "settings.db-shm", "settings.db-journal"};
  const std::string outside_bytes[] = {"", "{\"outside\": true}\n", std::string(4096, 'x')};
  for (const char* name : names) {
    for (const std::string& bytes : outside_bytes) {
      SCOPED_TRACE(std::string(name) + " -> a file of " + std::to_string(bytes.size()) + " bytes");
      Settings::close();
      fs::remove_all(root);
      fs::create_directories(dir);
      const fs::path outside = root / "outside";
      write_file(outside, bytes);
      fs::create_symlink(outside, dir / name);
      log.clear();

      ASSERT_TRUE(Settings::open(dir));
      Settings::set_int("privacy", 1);
      Settings::commit();
      reopen();
      EXPECT_EQ(Settings::get_int("privacy"), 1);
      Settings::close();
      EXPECT_TRUE(read_file(outside) == bytes);  // byte-identical
      EXPECT_TRUE(fs::is_symlink(dir / (std::string(name) + ".link-1")));
      EXPECT_FALSE(fs::is_symlink(dir / name));
      EXPECT_EQ(log.count(Level::warning, "symbolic link"), 1);
      EXPECT_EQ(log.count(Level::error), 0);
    }
  }
}

}  // namespace
