// Stored settings: typed reads, defaults, type mismatch, keys, delete, and persistence across a
// close and reopen, plus the exact shape of settings.db.

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <variant>

#include "StoreTestSupport.h"

namespace {

using namespace store_test;
using engine::Settings;

using Value = std::variant<int, float, std::string>;

struct Case {
  const char* name;
  std::string key;
  Value value;
};

const std::vector<Case>& cases() {
  // All these keys sit in the store together, so they must differ. The strings with a NUL pass
  // their length, as a plain literal would end at the NUL. "door1" and "DOOR1" hold 0 and 1, so a
  // store that ignored case would return one value for both.
  static const std::vector<Case> c = {
      {"int zero", "i0", 0},
      {"int one", "i1", 1},
      {"int negative", "ineg", -1},
      {"int max", "imax", INT_MAX},
      {"int min", "imin", INT_MIN},
      {"float tenth", "f01", 0.1f},
      {"float integral stays float", "f1", 1.0f},
      {"float negative zero", "fnz", -0.0f},
      {"float max", "fmax", FLT_MAX},
      {"float smallest denormal", "fden", std::numeric_limits<float>::denorm_min()},
      {"float infinity", "finf", std::numeric_limits<float>::infinity()},
      {"float minus infinity", "fninf", -std::numeric_limits<float>::infinity()},
      {"string empty", "s0", std::string()},
      {"string ascii", "s1", std::string("hello")},
      {"string utf8", "s2", std::string("h\xc3\xa9llo \xe2\x9c\x93")},
      {"string with NUL", "s3", std::string("a\0b", 3)},
      {"string looking like SQL", "s4", std::string("'); DROP TABLE prefs; --")},
      {"string long", "s5", std::string(100000, 'x')},
      {"key empty", "", 42},
      {"key with quote", "it's", 7},
      {"key with NUL", std::string("k\0y", 3), 8},
      {"key case differs (lower)", "door1", 0},
      {"key case differs (upper)", "DOOR1", 1},
      {"layout key", "xABSelection", -1624.5f},
  };
  return c;
}

// None of the three defaults occurs among the stored values, so a getter that returns one really
// fell back to it.
constexpr int kIntDef = -77;
constexpr float kFloatDef = -7.5f;
const std::string kStringDef = "default";

// The type held by the variant picks the setter; with int and float ruled out,
// std::get<std::string> cannot throw.
void set(const Case& c) {
  if (const int* i = std::get_if<int>(&c.value)) Settings::set_int(c.key, *i);
  else if (const float* f = std::get_if<float>(&c.value)) Settings::set_float(c.key, *f);
  else Settings::set_string(c.key, std::get<std::string>(c.value));
}

// The getter of the stored type returns the value bit for bit; the other two return their default.
void expect_reads(const Case& c) {
  SCOPED_TRACE(c.name);
  EXPECT_TRUE(Settings::has_key(c.key));
  const int* i = std::get_if<int>(&c.value);
  const float* f = std::get_if<float>(&c.value);
  const std::string* s = std::get_if<std::string>(&c.value);
  EXPECT_EQ(Settings::get_int(c.key, kIntDef), i ? *i : kIntDef);
  // Compared as bits because == takes -0.0f and 0.0f as equal, although their bits are 0x80000000
  // and 0.
  EXPECT_EQ(std::bit_cast<uint32_t>(Settings::get_float(c.key, kFloatDef)), std::bit_cast<uint32_t>(f ? *f : kFloatDef));
  EXPECT_EQ(Settings::get_string(c.key, kStringDef), s ? *s : kStringDef);
}

using SettingsValues = SettingsTest;

TEST_F(SettingsValues, ValuesReadBackWithTheirTypeAndOtherTypesGiveTheDefault) {
  ASSERT_TRUE(Settings::open(dir));
  // Everything is set before anything is read, so a key that overwrites another one shows up as a
  // wrong value.
  for (const Case& c : cases()) set(c);
  for (const Case& c : cases()) expect_reads(c);  // from memory, before any commit
  Settings::commit();
  reopen();
  for (const Case& c : cases()) expect_reads(c);  // from the file
  EXPECT_EQ(log.count(engine::log::Level::error), 0);
}

TEST_F(SettingsValues, MissingKeysGiveTheDefault) {
  ASSERT_TRUE(Settings::open(dir));
  EXPECT_FALSE(Settings::has_key("absent"));
  EXPECT_EQ(Settings::get_int("absent"), 0);
  EXPECT_EQ(Settings::get_float("absent"), 0.f);
  EXPECT_EQ(Settings::get_string("absent"), "");
  // A default given by the caller replaces the built-in 0, 0.f or empty string, but reading it
  // must not create the key.
  EXPECT_EQ(Settings::get_int("absent", 1), 1);  // "ratePopupCount" reads with default 1
  EXPECT_EQ(Settings::get_float("absent", 2.5f), 2.5f);
  EXPECT_EQ(Settings::get_string("absent", "id"), "id");
}

TEST_F(SettingsValues, StoredFileHasTheSchemaWalModeAndStorageClasses) {
  ASSERT_TRUE(Settings::open(dir));
  Settings::set_int("i", 3);
  Settings::set_float("f", 1.0f);
  // A string of digits on purpose. The value column has no declared type, so SQLite keeps "12" as
  // text and 1.0 as real; an INTEGER column would turn both into integers and lose the type.
  Settings::set_string("s", "12");
  Settings::commit();
  // sqlite_master keeps the text of the CREATE statement, so even a change of spacing in the
  // store's SQL breaks this comparison.
  EXPECT_EQ(query(db, "SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
            (Rows{{"CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN "
                   "('int','float','string')), value NOT NULL)"}}));
  // WAL mode is recorded in the database file, which is why a separate connection can see it.
  EXPECT_EQ(query(db, "PRAGMA journal_mode"), (Rows{{"wal"}}));
  sqlite3* other = nullptr;  // the CHECK holds for every other writer
  ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(other, "INSERT INTO prefs VALUES ('b', 'bool', 1)", nullptr, nullptr, nullptr), SQLITE_CONSTRAINT);
  sqlite3_close(other);
  EXPECT_EQ(query(db, "SELECT key, type, typeof(value), value FROM prefs ORDER BY key"),
            (Rows{{"f", "float", "real", "1.0"}, {"i", "int", "integer", "3"}, {"s", "string", "text", "12"}}));
}

TEST_F(SettingsValues, SettingAnotherTypeReplacesTypeAndValue) {
  ASSERT_TRUE(Settings::open(dir));
  Settings::set_int("k", 5);
  // Committed first, so the second commit has to replace a row already in the file and not just a
  // queued change.
  Settings::commit();
  Settings::set_string("k", "five");
  Settings::commit();
  reopen();
  EXPECT_EQ(Settings::get_int("k", -1), -1);
  EXPECT_EQ(Settings::get_string("k"), "five");
  EXPECT_EQ(query(db, "SELECT type FROM prefs WHERE key = 'k'"), (Rows{{"string"}}));
}

TEST_F(SettingsValues, DeleteKeyAndDeleteAllReachTheFile) {
  struct Step {
    const char* name;
    void (*act)();
    std::vector<std::string> present;  // after commit and reopen; every other key of a,b,c,d absent
  };
  // The steps build on each other: each one starts from the keys the previous one left. The steps
  // with two calls fix their order inside one commit: after delete_all a later set of "d"
  // survives, while a "b" set before delete_all is gone.
  const Step steps[] = {
      {"set a b c", [] { Settings::set_int("a", 1); Settings::set_float("b", 2.f); Settings::set_string("c", "3"); }, {"a", "b", "c"}},
      {"delete b", [] { Settings::delete_key("b"); }, {"a", "c"}},
      {"delete absent key", [] { Settings::delete_key("zz"); }, {"a", "c"}},
      {"set then delete in one frame", [] { Settings::set_int("d", 4); Settings::delete_key("d"); }, {"a", "c"}},
      {"delete then set in one frame", [] { Settings::delete_key("a"); Settings::set_int("a", 9); }, {"a", "c"}},
      {"delete_all then set d", [] { Settings::delete_all(); Settings::set_int("d", 4); }, {"d"}},
      {"set b then delete_all", [] { Settings::set_int("b", 1); Settings::delete_all(); }, {}},
  };
  ASSERT_TRUE(Settings::open(dir));
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    // Pass 0 sees the change before its commit, then commits and reopens, so pass 1 sees what the
    // file gave back. The commit at the end of pass 1 has nothing new to write.
    for (int pass = 0; pass < 2; ++pass) {  // in memory, then from the file
      for (const char* key : {"a", "b", "c", "d"}) {
        const bool want = std::find(step.present.begin(), step.present.end(), key) != step.present.end();
        EXPECT_EQ(Settings::has_key(key), want) << key << (pass ? " after reopen" : " in memory");
      }
      Settings::commit();
      reopen();
    }
  }
  EXPECT_EQ(Settings::get_int("a", 0), 0);
  EXPECT_EQ(query(db, "SELECT count(*) FROM prefs"), (Rows{{"0"}}));
}

TEST_F(SettingsValues, NanIsRefusedWithAWarningAndLeavesTheKey) {
  ASSERT_TRUE(Settings::open(dir));
  Settings::set_float("f", 1.5f);
  // One NaN goes to a key that has a value and one to a new key: the first must keep 1.5, the
  // second must not appear. SQLite turns a bound NaN into NULL, which the NOT NULL value column
  // would refuse.
  Settings::set_float("f", std::numeric_limits<float>::quiet_NaN());
  Settings::set_float("g", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(log.contains(engine::log::Level::warning, "NaN"));
  EXPECT_EQ(Settings::get_float("f"), 1.5f);
  EXPECT_FALSE(Settings::has_key("g"));
  Settings::commit();
  reopen();
  EXPECT_EQ(Settings::get_float("f"), 1.5f);
  EXPECT_EQ(log.count(engine::log::Level::error), 0);
}

TEST_F(SettingsValues, OpenAnotherFolderCommitsAndClosesThePrevious) {
  const fs::path other = root / "other";
  ASSERT_TRUE(Settings::open(dir));
  EXPECT_TRUE(Settings::is_open());
  EXPECT_EQ(Settings::path(), db);
  Settings::set_int("first", 1);  // not committed: open() of another folder commits it
  ASSERT_TRUE(Settings::open(other));
  EXPECT_EQ(Settings::path(), other / "settings.db");
  EXPECT_FALSE(Settings::has_key("first"));
  Settings::set_int("second", 2);
  // The switch back also has to save "second", which was never committed; the last open of `other`
  // checks that.
  ASSERT_TRUE(Settings::open(dir));
  EXPECT_EQ(Settings::get_int("first"), 1);
  EXPECT_FALSE(Settings::has_key("second"));
  Settings::close();
  EXPECT_FALSE(Settings::is_open());
  // Unlike a failed open, which still reports the path it tried, a closed store has none.
  EXPECT_EQ(Settings::path(), fs::path());
  ASSERT_TRUE(Settings::open(other));
  EXPECT_EQ(Settings::get_int("second"), 2);
}

TEST_F(SettingsValues, RowsWhoseValueDoesNotMatchTheirTypeAreSkippedWithAWarning) {
  // SQLite creates a missing file but not a missing folder, and the store has not been opened yet
  // to make it.
  fs::create_directories(dir);
  // 4294967296 is 2^32: it fits SQLite's 64-bit integer but not an int, and cutting it to 32 bits
  // would give 0. The blob is not text. The integer 2 in a float row is accepted, as it converts
  // to 2.0, so three of the five rows are skipped.
  query(db,
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN ('int','float','string')), value NOT NULL);"
        "INSERT INTO prefs VALUES ('good', 'int', 1), ('text int', 'int', 'abc'), ('big int', 'int', 4294967296),"
        " ('blob string', 'string', x'00'), ('int as float', 'float', 2);");
  ASSERT_TRUE(Settings::open(dir));
  EXPECT_TRUE(log.contains(engine::log::Level::warning, "3 rows"));
  EXPECT_EQ(Settings::get_int("good"), 1);
  EXPECT_EQ(Settings::get_float("int as float"), 2.f);
  for (const char* key : {"text int", "big int", "blob string"}) EXPECT_FALSE(Settings::has_key(key)) << key;
  Settings::delete_key("text int");  // a skipped row can still be deleted or overwritten
  Settings::set_int("big int", 5);
  Settings::commit();
  // Skipping a row does not delete it: "blob string" was never touched and is still in the file,
  // while "text int" went through delete_key and "big int" was overwritten.
  EXPECT_EQ(query(db, "SELECT key FROM prefs ORDER BY key"),
            (Rows{{"big int"}, {"blob string"}, {"good"}, {"int as float"}}));
  EXPECT_EQ(log.count(engine::log::Level::error), 0);
}

}  // namespace
