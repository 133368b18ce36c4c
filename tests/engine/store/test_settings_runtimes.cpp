// Two runtimes side by side: each has its own store, and dropping one closes its database.

#include "StoreTestSupport.h"
#include "engine/core/Runtime.h"

namespace {

using namespace store_test;
using engine::Settings;

// A store is opened in the fixture's runtime, then a second runtime is made current inside a block
// and opens another folder under the same key name. Inside the block the first store must be
// invisible; after it, the first must be current again with its values unchanged. Both files are
// finally read with plain SQL.
class SettingsRuntimes : public SettingsTest {};

TEST_F(SettingsRuntimes, EachRuntimeHasItsOwnStoreAndDroppingOneClosesIt) {
  ASSERT_TRUE(Settings::open(dir));
  Settings::set_int("stars", 1);
  Settings::set_record("room/Saloon", 1, "mine");
  Settings::commit();
  const fs::path other = root / "other";
  {
    engine::Runtime second;
    // Declared after the runtime it refers to, so it is destroyed first, before the second runtime
    // goes.
    engine::Runtime::Use use(second);
    EXPECT_FALSE(Settings::is_open());
    EXPECT_EQ(Settings::get_int("stars", -1), -1);
    EXPECT_FALSE(Settings::get_record("room/Saloon"));
    ASSERT_TRUE(Settings::open(other));
    Settings::set_int("stars", 2);
    Settings::commit();
    EXPECT_TRUE(fs::exists(other / "settings.db-wal"));
  }  // dropped while open
  // SQLite removes the -wal file when the last connection closes cleanly, so its absence shows
  // that the connection was closed.
  EXPECT_FALSE(fs::exists(other / "settings.db-wal")) << "the dropped runtime's connection is still open";

  EXPECT_TRUE(Settings::is_open());
  EXPECT_EQ(Settings::path(), db);
  EXPECT_EQ(Settings::get_int("stars"), 1);
  ASSERT_TRUE(Settings::get_record("room/Saloon"));
  EXPECT_EQ(Settings::get_record("room/Saloon")->data, "mine");
  EXPECT_EQ(query(other / "settings.db", "SELECT value FROM prefs WHERE key = 'stars'"), (Rows{{"2"}}));
  EXPECT_EQ(query(db, "SELECT value FROM prefs WHERE key = 'stars'"), (Rows{{"1"}}));
}

}  // namespace
