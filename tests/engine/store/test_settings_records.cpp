// Records: versioned documents in their own table of settings.db, committed with the keys in one
// transaction; rows that cannot be read and a table of another shape are set aside.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "StoreTestSupport.h"

namespace {

using namespace store_test;
using engine::Settings;

// Settings is driven through its static calls while query() reads the same database with plain
// SQL, so what lies on disk is checked apart from what Settings reports. Writes are followed by
// commit(), close() or reopen(), and the checks come after that. Two tests build the tables by
// hand before the first open, to show what happens to rows and tables that Settings would not have
// written. The last one kills a writing child process and compares a key with a record from the
// same commit.
class SettingsRecords : public SettingsTest {};

TEST_F(SettingsRecords, RecordsReadBackAfterARestartInTheirOwnTable) {
  ASSERT_TRUE(Settings::open(dir));
  Settings::set_record("room/Saloon", 1, R"({"objects":[]})");
  // Empty data is a valid record: an empty string satisfies NOT NULL, and the row must come back
  // as "" instead of being dropped.
  Settings::set_record("room/Kitchen", 2, "");
  Settings::set_int("key", 7);
  Settings::commit();
  // sqlite_master keeps the statement's text, so this pins its exact wording and spacing as well
  // as the columns.
  EXPECT_EQ(query(db, "SELECT sql FROM sqlite_master WHERE name = 'records'"),
            (Rows{{"CREATE TABLE records(name TEXT PRIMARY KEY, version INTEGER NOT NULL, data TEXT NOT NULL)"}}));
  EXPECT_EQ(query(db, "SELECT name, version, data FROM records ORDER BY name"),
            (Rows{{"room/Kitchen", "2", ""}, {"room/Saloon", "1", R"({"objects":[]})"}}));
  EXPECT_EQ(query(db, "SELECT key FROM prefs"), (Rows{{"key"}}));  // records never reach the keys
  reopen();
  ASSERT_TRUE(Settings::get_record("room/Saloon"));
  EXPECT_EQ(Settings::get_record("room/Saloon")->version, 1);
  EXPECT_EQ(Settings::get_record("room/Saloon")->data, R"({"objects":[]})");
  EXPECT_EQ(Settings::record_names(), (std::vector<std::string>{"room/Kitchen", "room/Saloon"}));
  EXPECT_FALSE(Settings::get_record("room/Library"));
  EXPECT_FALSE(Settings::has_key("room/Saloon"));

  // A delete and an overwrite share one commit. The single row left shows both: Kitchen is gone,
  // and Saloon went from version 1 to 3 in place, without a second row.
  Settings::delete_record("room/Kitchen");
  Settings::set_record("room/Saloon", 3, "x");
  Settings::commit();
  EXPECT_EQ(query(db, "SELECT name, version, data FROM records"), (Rows{{"room/Saloon", "3", "x"}}));
  Settings::delete_all();
  Settings::commit();
  EXPECT_EQ(query(db, "SELECT count(*) FROM records"), (Rows{{"0"}}));
  EXPECT_EQ(log.count(engine::log::Level::error), 0);
}

TEST_F(SettingsRecords, UnreadableRowsAreSetAsideWithOneWarningAndMayBeReplaced) {
  fs::create_directories(dir);
  // SQLite column types are only affinities, so these odd rows can be stored: 'one' stays text in
  // the INTEGER column and x'00' stays a blob in the TEXT column. 4294967296 is 2^32, a proper
  // integer but too large for 32 bits. That makes three unreadable rows out of four, reported in
  // one warning.
  query(db,
        "CREATE TABLE records(name TEXT PRIMARY KEY, version INTEGER NOT NULL, data TEXT NOT NULL);"
        "INSERT INTO records VALUES ('good', 1, 'a'), ('text version', 'one', 'b'), ('blob data', 1, x'00'),"
        " ('huge version', 4294967296, 'c');");
  ASSERT_TRUE(Settings::open(dir));
  EXPECT_EQ(log.count(engine::log::Level::warning), 1);
  EXPECT_TRUE(log.contains(engine::log::Level::warning, "3 records"));
  EXPECT_EQ(Settings::record_names(), (std::vector<std::string>{"good"}));
  Settings::set_record("blob data", 2, "fixed");
  Settings::set_int("other", 1);  // the unread rows stay in the file as they were
  Settings::commit();
  // Only "blob data" changed: its data is now text because the new record replaced the row. "text
  // version" still has a text version, so the commit neither repaired nor deleted what was skipped
  // on opening.
  EXPECT_EQ(query(db, "SELECT name, typeof(version), typeof(data) FROM records ORDER BY name"),
            (Rows{{"blob data", "integer", "text"}, {"good", "integer", "text"}, {"huge version", "integer", "text"},
                  {"text version", "text", "text"}}));
  EXPECT_EQ(log.count(engine::log::Level::error), 0);
}

TEST_F(SettingsRecords, ARecordsTableOfAnotherShapeIsRenamedAsideAndTheKeysStay) {
  fs::create_directories(dir);
  // The prefs table has the expected shape and the records table lacks version and data, so only
  // the latter may be moved away.
  query(db,
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN ('int','float','string')), value NOT NULL);"
        "INSERT INTO prefs VALUES ('kept', 'int', 5);"
        "CREATE TABLE records(name TEXT, blob BLOB); INSERT INTO records VALUES ('old', x'01');");
  ASSERT_TRUE(Settings::open(dir));
  EXPECT_EQ(log.count(engine::log::Level::error), 1);
  EXPECT_TRUE(log.contains(engine::log::Level::error, "records_set_aside_"));
  EXPECT_EQ(Settings::get_int("kept"), 5);
  EXPECT_TRUE(Settings::record_names().empty());
  // No commit() is called here, yet the record must be found after reopen().
  Settings::set_record("new", 1, "n");
  reopen();
  EXPECT_EQ(Settings::record_names(), (std::vector<std::string>{"new"}));
  // Still one table after the second open: the new records table has the right shape, so nothing
  // is set aside again and the error count stays at 1.
  EXPECT_EQ(query(db, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'records_set_aside_%'"), (Rows{{"1"}}));
  EXPECT_EQ(log.count(engine::log::Level::error), 1);
}

TEST_F(SettingsRecords, AReadOnlyFileStillGivesItsRecords) {
  ASSERT_TRUE(Settings::open(dir));
  Settings::set_record("r", 4, "kept");
  Settings::close();
  // The folder loses its write permission too, because SQLite may need to create side files next
  // to the database.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  fs::permissions(db, fs::perms::owner_read);
  // Mode bits do not stop a privileged user, for whom the file would not be read-only and the
  // checks below would fail.
  if (access(db.c_str(), W_OK) == 0) GTEST_SKIP() << "running as a user who may write anyway";
  EXPECT_TRUE(Settings::open(dir));
  EXPECT_TRUE(Settings::is_read_only());
  ASSERT_TRUE(Settings::get_record("r"));
  EXPECT_EQ(Settings::get_record("r")->data, "kept");
  Settings::close();
  fs::permissions(dir, fs::perms::owner_all);
  fs::permissions(db, fs::perms::owner_read | fs::perms::owner_write);
}

// A record and a key written in one frame are stored together: a kill between frames leaves
// either both of a frame or both of the one before.
TEST_F(SettingsRecords, AFrameKeysAndRecordSurviveAKillTogether) {
  for (int round = 0; round < 20; ++round) {
    fs::remove_all(dir);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // _exit leaves the child without running the exit handlers and test code inherited from the
      // parent. Code 10 is a normal exit, so WIFSIGNALED below turns false and the round fails.
      if (!Settings::open(dir)) _exit(10);
      for (int frame = 1;; ++frame) {
        Settings::set_int("frame", frame);
        // The data is derived from the frame number, so the parent can rebuild it: frame 3 gives
        // "xxx3", frame 500 gives just "500". The changing length also varies how much each commit
        // writes.
        Settings::set_record("state", frame, std::string(static_cast<size_t>(frame % 500), 'x') + std::to_string(frame));
        Settings::commit();
      }
    }
    // From 20 ms in round 0 to 77 ms in round 19, so the kill lands at different points of the
    // child's work.
    usleep(static_cast<useconds_t>(20000 + round * 3000));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(query(db, "PRAGMA integrity_check"), (Rows{{"ok"}}));
    reopen();
    const int frame = Settings::get_int("frame", 0);
    const auto record = Settings::get_record("state");
    // The default 0 means that no frame was committed before the kill, as the child counts from 1;
    // then the record must be absent as well.
    if (frame == 0) {
      EXPECT_FALSE(record);
    } else {
      ASSERT_TRUE(record) << "round " << round;
      EXPECT_EQ(record->version, frame);
      EXPECT_EQ(record->data, std::string(static_cast<size_t>(frame % 500), 'x') + std::to_string(frame));
    }
    Settings::close();
  }
}

}  // namespace
