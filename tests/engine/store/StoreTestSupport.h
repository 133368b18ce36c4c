#pragma once
// Helpers of the stored-settings tests: a temporary data folder per test, a quiet log capture,
// and direct SQLite access to look into (or damage) settings.db.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Settings.h"

namespace store_test {

namespace fs = std::filesystem;

using Rows = std::vector<std::vector<std::string>>;

// Runs `sql` on the database file at `db` (a separate connection) and returns every row as text.
inline Rows query(const fs::path& db, const std::string& sql) {
  sqlite3* h = nullptr;
  Rows rows;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << db << ": " << sqlite3_errmsg(h);
    sqlite3_close(h);
    return rows;
  }
  auto collect = [](void* out, int n, char** values, char**) {
    auto& r = static_cast<Rows*>(out)->emplace_back();
    for (int i = 0; i < n; ++i) r.emplace_back(values[i] ? values[i] : "NULL");
    return 0;
  };
  char* error = nullptr;
  if (sqlite3_exec(h, sql.c_str(), collect, &rows, &error) != SQLITE_OK) ADD_FAILURE() << sql << ": " << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(h);
  return rows;
}

inline void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets a fresh data folder, a closed store and a capture of the log (console off).
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::set_console(false);
    std::string pattern = (fs::temp_directory_path() / "playrooms-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    dir = root / "data";
    db = dir / "settings.db";
  }
  void TearDown() override {
    engine::Settings::close();
    std::error_code ec;
    fs::remove_all(root, ec);
    engine::log::set_console(true);
  }
  // close() then open(dir) again: what a restart of the game sees.
  void reopen() {
    engine::Settings::close();
    ASSERT_TRUE(engine::Settings::open(dir));
  }

  fs::path root, dir, db;
  engine::log::Capture log;
};

}  // namespace store_test
