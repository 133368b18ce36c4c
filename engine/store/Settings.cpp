// Stored settings on SQLite.
//
// Sections:
//   1. Values, maps and the process-wide state
//   2. SQLite helpers
//   3. Connecting: folder, pragmas, integrity and schema checks, loading, prepared statements
//   4. Moving a corrupt file aside; attaching (connect, and on corruption move aside and retry)
//   5. Commit: one transaction of the queued changes; recovery when the file is removed
//   6. Public API
//
// Rules kept here:
//   - The in-memory map is the truth; the file follows it one commit behind. `pending` holds the
//     latest change of every key since the last successful commit (nullopt = deleted), so a
//     failed commit can be retried as it is and nothing is lost.
//   - SQL text is constant. Keys and values reach SQLite only as bound parameters.
//   - Durability: WAL with synchronous=NORMAL. A commit has written its WAL frames to the kernel
//     (write(2)) before COMMIT returns, so a killed process loses nothing; only a power loss or
//     kernel crash may roll back the last commits (the file is never corrupted). FULL would add an
//     fsync to every frame that writes, which we do not need for the promise we make.
//   - Our connection sets ignore_check_constraints (see connect()): the type column is only ever
//     bound from type_name(), and rows read back are checked against their type anyway.
//   - Only SQLITE_CORRUPT / SQLITE_NOTADB or a prefs table of another shape count as corruption;
//     any other failure (permissions, locks, I/O) never moves a file aside.

#include "engine/store/Settings.h"

#include <sqlite3.h>

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// 1. Values, maps and the process-wide state

static_assert(sizeof(int) == 4 && sizeof(float) == 4, "settings store 32-bit ints and floats");

using Value = std::variant<int, float, std::string>;

const char* type_name(const Value& v) {
  switch (v.index()) {
    case 0: return "int";
    case 1: return "float";
    default: return "string";
  }
}

// Same type and same value; floats compare by bits (so -0 differs from 0).
bool same(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&a))
    return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
template <class T>
using StringMap = std::unordered_map<std::string, T, StringHash, std::equal_to<>>;
using StringSet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

struct Db {
  sqlite3* handle = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* clear = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;

  Db() = default;
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  ~Db() { close(); }

  void close() {
    for (sqlite3_stmt** s : {&upsert, &remove, &clear, &begin, &commit, &rollback}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    sqlite3_close_v2(handle);  // checkpoints the WAL into the file and removes it
    handle = nullptr;
  }
};

enum class Mode {
  closed,    // never opened, or closed: values live in memory, nothing is saved
  database,  // a database is open
  memory,    // open() failed: values live in memory for this run
  lost,      // the file was removed or went bad while open: each commit tries to make it again
};

struct State {
  Mode mode = Mode::closed;
  fs::path file;
  Db db;
  StringMap<Value> values;
  StringMap<std::optional<Value>> pending;
  StringSet unreadable;     // keys of rows whose value did not match their type (not in `values`)
  bool clear_all = false;   // delete_all() since the last commit: empty the table first
  bool rewrite_all = false; // the file is new after a loss: write the whole map
  int failures = 0;         // consecutive failed commits

  void reset() {
    mode = Mode::closed;
    file.clear();
    db.close();
    values.clear();
    pending.clear();
    unreadable.clear();
    clear_all = rewrite_all = false;
    failures = 0;
  }
};

State& state() {
  static State s;
  return s;
}

// ---------------------------------------------------------------------------------------------
// 2. SQLite helpers

constexpr int kOpenBusyMs = 1000;    // waiting for another writer while opening (startup)
constexpr int kCommitBusyMs = 20;    // waiting for another writer in a frame's commit
constexpr int kRepeatErrorEvery = 600;  // a commit failing every frame is logged about every 10 s

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN "
    "('int','float','string')), value NOT NULL)";
// The column list of kCreateTable with blanks removed and letters lowered (see columns_of).
constexpr std::string_view kColumns =
    "(keytextprimarykey,typetextnotnullcheck(typein('int','float','string')),valuenotnull)";

bool is_corruption(int rc) {
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

struct SqlResult {
  int rc = SQLITE_OK;
  std::string error;
  std::vector<std::string> rows;  // first column of every row, as text
  bool ok() const { return rc == SQLITE_OK; }
};

// Runs one constant SQL statement and collects the first column of its rows.
SqlResult run(sqlite3* db, const char* sql) {
  SqlResult r;
  sqlite3_stmt* st = nullptr;
  r.rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  while (r.rc == SQLITE_OK) {
    const int step = sqlite3_step(st);
    if (step == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(st, 0);
      r.rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    } else {
      if (step != SQLITE_DONE) r.rc = step;
      break;
    }
  }
  if (!r.ok()) r.error = sqlite3_errmsg(db);
  sqlite3_finalize(st);
  return r;
}

// Steps a prepared statement that returns no rows and resets it. On failure `error` gets the text.
int step(sqlite3* db, sqlite3_stmt* st, std::string& error) {
  int rc = sqlite3_step(st);
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) rc = SQLITE_OK;
  else error = sqlite3_errmsg(db);
  sqlite3_reset(st);
  return rc;
}

void bind_value(sqlite3_stmt* st, int index, const Value& v) {
  if (const int* i = std::get_if<int>(&v)) sqlite3_bind_int(st, index, *i);
  else if (const float* f = std::get_if<float>(&v)) sqlite3_bind_double(st, index, static_cast<double>(*f));
  else {
    const std::string& s = std::get<std::string>(v);
    sqlite3_bind_text64(st, index, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
}

void bind_key(sqlite3_stmt* st, std::string_view key) {
  sqlite3_bind_text64(st, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// "CREATE TABLE prefs(key TEXT ...)" -> "(keytext...)": from the first '(' on, blanks removed,
// letters lowered.
std::string columns_of(std::string_view sql) {
  std::string out;
  const size_t open = sql.find('(');
  if (open == std::string_view::npos) return out;
  for (char c : sql.substr(open))
    if (!std::isspace(static_cast<unsigned char>(c)))
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// ---------------------------------------------------------------------------------------------
// 3. Connecting

enum class Outcome { ok, unwritable, corrupt };

struct Connect {
  Outcome outcome = Outcome::ok;
  std::string reason;
};

Connect failed(int rc, std::string reason) {
  return {is_corruption(rc) ? Outcome::corrupt : Outcome::unwritable, std::move(reason)};
}

// Reads every row into `values`; rows whose value does not fit their type go to `unreadable`.
SqlResult load(sqlite3* db, StringMap<Value>& values, StringSet& unreadable) {
  SqlResult r;
  sqlite3_stmt* st = nullptr;
  r.rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
  while (r.rc == SQLITE_OK) {
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) {
      if (rc != SQLITE_DONE) r.rc = rc;
      break;
    }
    const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    const std::string_view type = t ? t : "";
    const int storage = sqlite3_column_type(st, 2);
    std::optional<Value> v;
    if (type == "int" && storage == SQLITE_INTEGER) {
      const sqlite3_int64 i = sqlite3_column_int64(st, 2);
      if (i >= INT32_MIN && i <= INT32_MAX) v = static_cast<int>(i);
    } else if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
      v = static_cast<float>(sqlite3_column_double(st, 2));
    } else if (type == "string" && storage == SQLITE_TEXT) {
      const char* s = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
      v = std::string(s ? s : "", static_cast<size_t>(sqlite3_column_bytes(st, 2)));
    }
    if (v) values.insert_or_assign(std::move(key), std::move(*v));
    else unreadable.insert(std::move(key));
  }
  if (!r.ok()) r.error = sqlite3_errmsg(db);
  sqlite3_finalize(st);
  return r;
}

// True when `file` is missing, empty or starts with the SQLite magic string.
bool has_sqlite_header(const fs::path& file) {
  static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its NUL
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (ec || size == 0) return true;  // missing or empty: SQLite makes a new database
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return true;  // unreadable: let SQLite report it (never moved aside)
  char head[sizeof kMagic] = {};
  const size_t got = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  return got == sizeof head && std::memcmp(head, kMagic, sizeof head) == 0;
}

// Opens `file` into `db`, checks and repairs it, and with `load_into` reads its rows.
Connect connect(const fs::path& file, Db& db, int busy_ms, State* load_into) {
  db.close();
  // Garbage is recognised before SQLite opens it: opening would reset its -wal and -shm files.
  if (!has_sqlite_header(file)) return {Outcome::corrupt, "no SQLite header"};
  int rc = sqlite3_open_v2(file.c_str(), &db.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    Connect c = failed(rc, db.handle ? sqlite3_errmsg(db.handle) : sqlite3_errstr(rc));
    db.close();
    return c;
  }
  sqlite3* h = db.handle;
  sqlite3_busy_timeout(h, busy_ms);
  sqlite3_db_config(h, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(h, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

  // Checks first, so that a file found bad is moved aside as it was found.
  SqlResult r = run(h, "PRAGMA quick_check");
  if (!r.ok()) return failed(r.rc, r.error);
  if (r.rows.empty() || r.rows[0] != "ok")
    return {Outcome::corrupt, "integrity check: " + (r.rows.empty() ? std::string("no answer") : r.rows[0])};

  // Schema: make the table when missing; a prefs object of another shape cannot be repaired.
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(h, "SELECT type, sql FROM sqlite_master WHERE name = 'prefs'", -1, &st, nullptr);
  if (rc != SQLITE_OK) return failed(rc, sqlite3_errmsg(h));
  rc = sqlite3_step(st);
  std::optional<std::string> shape;
  if (rc == SQLITE_ROW) {
    const char* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    const char* sql = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    shape = std::string(type ? type : "") == "table" ? columns_of(sql ? sql : "") : std::string("not a table");
  } else if (rc != SQLITE_DONE) {
    Connect c = failed(rc, sqlite3_errmsg(h));
    sqlite3_finalize(st);
    return c;
  }
  sqlite3_finalize(st);
  if (shape && *shape != kColumns) return {Outcome::corrupt, "the prefs table has another schema"};

  if (r = run(h, "PRAGMA journal_mode=WAL"); !r.ok()) return failed(r.rc, r.error);
  if (r.rows.empty() || r.rows[0] != "wal")
    log::warningf("Settings: {} cannot use WAL journal mode (got \"{}\")", file.string(),
                  r.rows.empty() ? "" : r.rows[0]);
  if (r = run(h, "PRAGMA synchronous=NORMAL"); !r.ok()) return failed(r.rc, r.error);
  // The schema's CHECK (type IN (3 constants)) makes SQLite build two ephemeral B-trees per upsert
  // (IN lists of more than two values); 1,000 writes took 50 ms instead of 1.7 ms. Our type text
  // only ever comes from type_name(), so this connection skips the check; other writers keep it.
  if (r = run(h, "PRAGMA ignore_check_constraints=ON"); !r.ok()) return failed(r.rc, r.error);
  if (!shape)
    if (r = run(h, kCreateTable); !r.ok()) return failed(r.rc, r.error);

  // A write probe: a read-only file, folder or lock shows here rather than at the first commit.
  if (r = run(h, "BEGIN IMMEDIATE"); !r.ok()) return failed(r.rc, r.error);
  if (r = run(h, "COMMIT"); !r.ok()) return failed(r.rc, r.error);

  if (load_into) {
    if (r = load(h, load_into->values, load_into->unreadable); !r.ok()) return failed(r.rc, r.error);
    if (!load_into->unreadable.empty())
      log::warningf("Settings: {} rows of {} hold a value that does not match their type and are ignored",
                    load_into->unreadable.size(), file.string());
  }

  const struct {
    sqlite3_stmt** target;
    const char* sql;
  } statements[] = {
      {&db.upsert,
       "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&db.remove, "DELETE FROM prefs WHERE key = ?1"},
      {&db.clear, "DELETE FROM prefs"},
      {&db.begin, "BEGIN IMMEDIATE"},
      {&db.commit, "COMMIT"},
      {&db.rollback, "ROLLBACK"},
  };
  for (const auto& s : statements) {
    rc = sqlite3_prepare_v3(h, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.target, nullptr);
    if (rc != SQLITE_OK) return failed(rc, sqlite3_errmsg(h));
  }
  sqlite3_busy_timeout(h, kCommitBusyMs);
  return {};
}

// ---------------------------------------------------------------------------------------------
// 4. Moving a corrupt file aside; attaching

// Renames `file` to <file>.corrupt-<unix time> (".N" added when taken) with its -wal, -shm and
// -journal files. A companion that cannot be moved is removed: left beside the fresh file, SQLite
// would replay it into it.
bool move_aside(const fs::path& file, fs::path& target, std::string& why) {
  std::error_code ec;
  const std::string base = file.string() + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  target = base;
  for (int n = 1; fs::exists(target, ec) || fs::exists(target.string() + "-wal", ec); ++n)
    target = base + "." + std::to_string(n);
  fs::rename(file, target, ec);
  if (ec) {
    why = "cannot move the corrupt file aside: " + ec.message();
    return false;
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const fs::path from = file.string() + suffix;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, target.string() + suffix, ec);
    if (ec && !fs::remove(from, ec)) {
      why = "cannot move " + from.string() + " aside";
      return false;
    }
  }
  return true;
}

// Makes the folder and connects to s.file; a corrupt file is moved aside and a fresh one made.
// With `load` the rows are read into s.values. On failure `why` says what went wrong.
bool attach(State& s, bool load, int busy_ms, std::string& why) {
  std::error_code ec;
  fs::path dir = s.file.parent_path();
  if (dir.empty()) dir = ".";
  fs::create_directories(dir, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  if (!fs::is_directory(dir, ec)) {
    why = "not a folder";
    return false;
  }
  Connect c = connect(s.file, s.db, busy_ms, load ? &s : nullptr);
  if (c.outcome == Outcome::corrupt) {
    // Keep a -wal as it is: no checkpoint into the bad file, no deletion.
    if (s.db.handle) sqlite3_db_config(s.db.handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    s.db.close();
    if (load) {
      s.values.clear();
      s.unreadable.clear();
    }
    fs::path target;
    if (!move_aside(s.file, target, why)) {
      log::errorf("Settings: {} is not a valid settings database ({}) and {}", s.file.string(), c.reason, why);
      return false;
    }
    log::errorf("Settings: {} is not a valid settings database ({}); moved it to {} and started a fresh one",
                s.file.string(), c.reason, target.string());
    c = connect(s.file, s.db, busy_ms, load ? &s : nullptr);
  }
  if (c.outcome != Outcome::ok) {
    s.db.close();
    if (load) {
      s.values.clear();
      s.unreadable.clear();
    }
    why = c.reason;
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// 5. Commit

bool has_pending(const State& s) { return !s.pending.empty() || s.clear_all || s.rewrite_all; }

size_t pending_count(const State& s) { return s.rewrite_all ? s.values.size() : s.pending.size(); }

void upsert(State& s, std::string_view key, const Value& v, int& rc, std::string& error) {
  bind_key(s.db.upsert, key);
  sqlite3_bind_text(s.db.upsert, 2, type_name(v), -1, SQLITE_STATIC);
  bind_value(s.db.upsert, 3, v);
  rc = step(s.db.handle, s.db.upsert, error);
}

// One transaction: empty the table when asked, then every queued change (or the whole map).
int write_transaction(State& s, std::string& error) {
  sqlite3* h = s.db.handle;
  int rc = step(h, s.db.begin, error);
  if (rc != SQLITE_OK) return rc;
  if (s.clear_all || s.rewrite_all) rc = step(h, s.db.clear, error);
  if (s.rewrite_all) {
    for (auto it = s.values.begin(); rc == SQLITE_OK && it != s.values.end(); ++it)
      upsert(s, it->first, it->second, rc, error);
  } else {
    for (auto it = s.pending.begin(); rc == SQLITE_OK && it != s.pending.end(); ++it) {
      if (it->second) {
        upsert(s, it->first, *it->second, rc, error);
      } else {
        bind_key(s.db.remove, it->first);
        rc = step(h, s.db.remove, error);
      }
    }
  }
  if (rc == SQLITE_OK) rc = step(h, s.db.commit, error);
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(h)) {
    std::string ignored;
    step(h, s.db.rollback, ignored);
  }
  return rc;
}

void report_failure(State& s, std::string_view why) {
  ++s.failures;
  if (s.failures == 1 || s.failures % kRepeatErrorEvery == 0)
    log::errorf("Settings: cannot save {} changes to {} ({}); they stay queued for the next commit "
                "(failed {} times in a row)", pending_count(s), s.file.string(), why, s.failures);
}

bool file_has_moved(const State& s) {
  int moved = 0;
  return sqlite3_file_control(s.db.handle, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

void commit_locked(State& s) {
  if (!has_pending(s) || s.mode == Mode::closed || s.mode == Mode::memory) return;
  if (s.mode == Mode::database && file_has_moved(s)) {
    // SQLite would go on writing to the unlinked file and lose everything at exit.
    log::errorf("Settings: {} was removed or replaced while open; making a new one with every value",
                s.file.string());
    s.db.close();
    s.mode = Mode::lost;
  }
  if (s.mode == Mode::lost) {
    s.rewrite_all = true;
    std::string why;
    if (!attach(s, /*load=*/false, kCommitBusyMs, why)) {
      report_failure(s, why);
      return;
    }
    s.mode = Mode::database;
  }
  std::string error;
  const int rc = write_transaction(s, error);
  if (rc != SQLITE_OK) {
    report_failure(s, error);
    if (is_corruption(rc)) {  // the next commit moves the bad file aside and writes the whole map
      s.db.close();
      s.mode = Mode::lost;
    }
    return;
  }
  if (s.failures > 0) log::infof("Settings: saved to {} again after {} failed commits", s.file.string(), s.failures);
  s.failures = 0;
  s.pending.clear();
  s.clear_all = s.rewrite_all = false;
}

// Commits what can be committed and forgets everything (the state of a process that never opened).
void close_locked(State& s) {
  commit_locked(s);
  if (has_pending(s)) {
    if (s.mode == Mode::database || s.mode == Mode::lost)
      log::errorf("Settings: {} changes could not be saved to {} and are lost", pending_count(s), s.file.string());
    else
      log::warningf("Settings: {} changes made without a settings database are dropped", pending_count(s));
  }
  s.reset();
}

template <class T>
T read(std::string_view key, T def) {
  const State& s = state();
  auto it = s.values.find(key);
  const T* v = it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
  return v ? *v : std::move(def);
}

void queue(State& s, std::string_view key, Value v) {
  auto it = s.values.find(key);
  if (it != s.values.end() && same(it->second, v)) return;
  if (auto u = s.unreadable.find(key); u != s.unreadable.end()) s.unreadable.erase(u);
  if (it == s.values.end()) it = s.values.emplace(std::string(key), v).first;
  else it->second = v;
  if (auto p = s.pending.find(key); p != s.pending.end()) p->second = std::move(v);
  else s.pending.emplace(std::string(key), std::move(v));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// 6. Public API

bool Settings::open(const std::filesystem::path& data_dir) {
  State& s = state();
  close_locked(s);
  s.file = data_dir / "settings.db";
  std::string why;
  if (attach(s, /*load=*/true, kOpenBusyMs, why)) {
    s.mode = Mode::database;
    return true;
  }
  s.mode = Mode::memory;
  log::errorf("Settings: cannot create or write settings in the folder {} ({}); "
              "settings are kept in memory for this run", data_dir.string(), why);
  return false;
}

void Settings::close() { close_locked(state()); }

bool Settings::is_open() {
  const Mode m = state().mode;
  return m == Mode::database || m == Mode::lost;
}

std::filesystem::path Settings::path() { return state().file; }

int Settings::get_int(std::string_view key, int def) { return read(key, def); }
float Settings::get_float(std::string_view key, float def) { return read(key, def); }
std::string Settings::get_string(std::string_view key, std::string def) { return read(key, std::move(def)); }

bool Settings::has_key(std::string_view key) { return state().values.find(key) != state().values.end(); }

void Settings::set_int(std::string_view key, int value) { queue(state(), key, value); }

void Settings::set_float(std::string_view key, float value) {
  if (std::isnan(value)) {
    log::warningf("Settings: set_float(\"{}\") was given NaN, which cannot be stored; the key is left as it was",
                  key);
    return;
  }
  queue(state(), key, value);
}

void Settings::set_string(std::string_view key, std::string_view value) { queue(state(), key, std::string(value)); }

void Settings::delete_key(std::string_view key) {
  State& s = state();
  bool stored = false;
  if (auto it = s.values.find(key); it != s.values.end()) {
    s.values.erase(it);
    stored = true;
  }
  if (auto u = s.unreadable.find(key); u != s.unreadable.end()) {
    s.unreadable.erase(u);
    stored = true;
  }
  if (!stored) return;  // absent, or its deletion is already queued
  if (auto p = s.pending.find(key); p != s.pending.end()) p->second.reset();
  else s.pending.emplace(std::string(key), std::nullopt);
}

void Settings::delete_all() {
  State& s = state();
  s.values.clear();
  s.pending.clear();
  s.unreadable.clear();
  s.clear_all = true;
}

void Settings::commit() { commit_locked(state()); }

}  // namespace engine
