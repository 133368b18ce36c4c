// Stored settings on SQLite.
//
// Sections:
//   1. Values, maps and the runtime's state
//   2. SQLite helpers
//   3. Connecting: folder, pragmas, integrity and schema checks, loading, prepared statements;
//      reading a file that may not be written
//   4. Moving a corrupt file aside; attaching (links refused, connect, and on corruption move
//      aside and retry; a read-only file read read-only)
//   5. Commit: one transaction of the queued changes; recovery when the file is removed; opening
//      again a file that was locked at open, its rows merged under the run's changes
//   6. Public API
//
// Records (versioned documents under names) live in their own table and follow every rule of the
// keys: in memory first, queued, written in the frame's one transaction.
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
//   - What is stored is read whenever it can be: a read-only file or folder, or another program's
//     lock, never makes the run start from defaults when the rows can be read.
//   - SQLite never opens a link: settings.db and its companions are checked (and a link moved
//     aside) before every connection.

#include "engine/store/Settings.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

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
  sqlite3_stmt* record_upsert = nullptr;
  sqlite3_stmt* record_remove = nullptr;
  sqlite3_stmt* record_clear = nullptr;

  Db() = default;
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  ~Db() { close(); }

  void close() {
    for (sqlite3_stmt** s : {&upsert, &remove, &clear, &begin, &commit, &rollback, &record_upsert, &record_remove, &record_clear}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    sqlite3_close_v2(handle);  // checkpoints the WAL into the file and removes it
    handle = nullptr;
  }
};

enum class Mode {
  closed,     // never opened, or closed: values live in memory, nothing is saved
  database,   // a database is open
  memory,     // open() failed: values live in memory for this run
  read_only,  // the stored rows were read from a file we may not write: changes live in memory
  waiting,    // another program's lock kept us from reading: commits try to open it again
  lost,       // the file was removed or went bad while open: each commit tries to make it again
};

using Record = Settings::Record;
using RecordMap = std::map<std::string, Record, std::less<>>;

struct State {
  Mode mode = Mode::closed;
  fs::path file;
  Db db;
  StringMap<Value> values;
  StringMap<std::optional<Value>> pending;
  StringSet unreadable;     // keys of rows whose value did not match their type (not in `values`)
  RecordMap records;
  StringMap<std::optional<Record>> pending_records;
  StringSet unreadable_records;  // names of record rows that could not be read (left in the file)
  bool clear_all = false;   // delete_all() since the last commit: empty the table first
  bool rewrite_all = false; // the file is new after a loss: write the whole map
  int failures = 0;         // consecutive failed commits
  bool said_busy = false;   // open() already said the file is locked: the first failed commit is quiet
  int retry_in = 0;         // waiting: commits left until the next try to open the file
  int busy_skip = 0;        // after a commit found the file locked: commits left to skip

  void reset() {
    mode = Mode::closed;
    file.clear();
    db.close();
    values.clear();
    pending.clear();
    unreadable.clear();
    records.clear();
    pending_records.clear();
    unreadable_records.clear();
    clear_all = rewrite_all = said_busy = false;
    failures = retry_in = busy_skip = 0;
  }
};

constinit PerRuntime<State> state_value;

State& state() {
  return *state_value;
}

// ---------------------------------------------------------------------------------------------
// 2. SQLite helpers

// Waiting for another writer while opening (startup): short, as a lock that stays is read past
// or waited for by later commits rather than by the first frame.
constexpr int kOpenBusyMs = 250;
constexpr int kCommitBusyMs = 20;    // waiting for another writer in a frame's commit
constexpr int kCloseBusyMs = 1000;   // the last commit, at quit, may wait longer for a lock to go
constexpr int kRepeatErrorEvery = 600;  // a commit failing every frame is logged about every 10 s
constexpr int kRetryOpenEvery = 30;     // a locked file: a try about every half second of frames

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN "
    "('int','float','string')), value NOT NULL)";
// The column list of kCreateTable with blanks removed and letters lowered (see columns_of).
constexpr std::string_view kColumns =
    "(keytextprimarykey,typetextnotnullcheck(typein('int','float','string')),valuenotnull)";
constexpr const char* kCreateRecords =
    "CREATE TABLE IF NOT EXISTS records(name TEXT PRIMARY KEY, version INTEGER NOT NULL, data TEXT NOT NULL)";
constexpr std::string_view kRecordColumns = "(nametextprimarykey,versionintegernotnull,datatextnotnull)";

bool is_corruption(int rc) {
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// Another connection holds a lock we need.
bool is_busy(int rc) {
  rc &= 0xff;
  return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// The file or folder may not be written (or SQLite cannot make its -shm beside the file).
bool is_read_only(int rc) {
  rc &= 0xff;
  return rc == SQLITE_READONLY || rc == SQLITE_CANTOPEN || rc == SQLITE_PERM;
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

enum class Outcome {
  ok,
  locked,      // open and read, but another program holds the write lock: commits wait for it
  busy,        // another program's lock keeps us from reading the file at all
  read_only,   // the file cannot be written (from attach(): its rows were read read-only)
  unwritable,  // nothing can be read or made
  corrupt,
};

struct Connect {
  Outcome outcome = Outcome::ok;
  std::string reason;
};

Connect failed(int rc, std::string reason) {
  const Outcome o = is_corruption(rc) ? Outcome::corrupt
                    : is_busy(rc)     ? Outcome::busy
                    : is_read_only(rc) ? Outcome::read_only
                                       : Outcome::unwritable;
  return {o, std::move(reason)};
}

// The rows of a file, as read.
struct Loaded {
  StringMap<Value> values;
  StringSet unreadable;
  RecordMap records;
  StringSet unreadable_records;
};

// Reads every row of the records table; rows that do not fit go to `unreadable_records`.
SqlResult load_records(sqlite3* db, Loaded& into) {
  SqlResult r;
  sqlite3_stmt* st = nullptr;
  r.rc = sqlite3_prepare_v2(db, "SELECT name, version, data FROM records", -1, &st, nullptr);
  while (r.rc == SQLITE_OK) {
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) {
      if (rc != SQLITE_DONE) r.rc = rc;
      break;
    }
    const char* n = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    std::string name(n ? n : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    const sqlite3_int64 version = sqlite3_column_int64(st, 1);
    if (sqlite3_column_type(st, 1) == SQLITE_INTEGER && sqlite3_column_type(st, 2) == SQLITE_TEXT &&
        version >= INT32_MIN && version <= INT32_MAX) {
      const char* d = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
      into.records.insert_or_assign(
          std::move(name), Record{static_cast<int>(version), std::string(d ? d : "", static_cast<size_t>(sqlite3_column_bytes(st, 2)))});
    } else {
      into.unreadable_records.insert(std::move(name));
    }
  }
  if (!r.ok()) r.error = sqlite3_errmsg(db);
  sqlite3_finalize(st);
  return r;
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
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return true;  // missing or unreadable: let SQLite make it or report it (never moved aside)
  bool ok = true;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {  // empty: SQLite makes a new database
    char head[sizeof kMagic] = {};
    ok = ::pread(fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head) &&
         std::memcmp(head, kMagic, sizeof head) == 0;
  }
  ::close(fd);
  return ok;
}

// The shape of the prefs object ("not a table", or its columns as columns_of gives them), nullopt
// when there is none; `c` is set when the query fails.
std::optional<std::string> table_shape(sqlite3* h, const char* table, Connect& c) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(h, "SELECT type, sql FROM sqlite_master WHERE name = ?1", -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    c = failed(rc, sqlite3_errmsg(h));
    return std::nullopt;
  }
  sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
  rc = sqlite3_step(st);
  std::optional<std::string> shape;
  if (rc == SQLITE_ROW) {
    const char* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    const char* sql = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    shape = std::string(type ? type : "") == "table" ? columns_of(sql ? sql : "") : std::string("not a table");
  } else if (rc != SQLITE_DONE) {
    c = failed(rc, sqlite3_errmsg(h));
  }
  sqlite3_finalize(st);
  return shape;
}

std::optional<std::string> prefs_shape(sqlite3* h, Connect& c) { return table_shape(h, "prefs", c); }

void warn_unreadable(const Loaded& into, const fs::path& file) {
  if (!into.unreadable.empty())
    log::warningf("Settings: {} rows of {} hold a value that does not match their type and are ignored",
                  into.unreadable.size(), file.string());
  if (!into.unreadable_records.empty())
    log::warningf("Settings: {} records of {} cannot be read (version or data of another type) and are set aside",
                  into.unreadable_records.size(), file.string());
}

// A records table of another shape is renamed aside (its rows kept for a look) and a fresh one
// made; the keys are not touched.
Connect prepare_records_table(sqlite3* h, const fs::path& file) {
  Connect query;
  const std::optional<std::string> shape = table_shape(h, "records", query);
  if (query.outcome != Outcome::ok) return query;
  if (shape && *shape != kRecordColumns) {
    std::string aside = "records_set_aside_" + std::to_string(static_cast<long long>(std::time(nullptr)));
    for (int n = 1;; ++n) {
      Connect taken_query;
      if (!table_shape(h, aside.c_str(), taken_query)) break;
      aside = "records_set_aside_" + std::to_string(static_cast<long long>(std::time(nullptr))) + "_" + std::to_string(n);
    }
    // `aside` is made of fixed text and digits only.
    const std::string sql = (*shape == "not a table" ? "DROP VIEW IF EXISTS records" : "ALTER TABLE records RENAME TO " + aside);
    if (SqlResult r = run(h, sql.c_str()); !r.ok()) return failed(r.rc, r.error);
    log::errorf("Settings: the records table of {} has another shape; {} and started a fresh one", file.string(),
                *shape == "not a table" ? std::string("removed it") : "renamed it " + aside);
  }
  if (SqlResult r = run(h, kCreateRecords); !r.ok()) return failed(r.rc, r.error);
  return {};
}

// Opens `file` into `db`, checks and repairs it, and with `load_into` reads its rows.
Connect connect(const fs::path& file, Db& db, int busy_ms, Loaded* load_into) {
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
  // SQLite falls back to a read-only open when the file may not be written.
  if (sqlite3_db_readonly(h, "main") == 1) return {Outcome::read_only, "the file may not be written"};

  // Checks first, so that a file found bad is moved aside as it was found.
  SqlResult r = run(h, "PRAGMA quick_check");
  if (!r.ok()) return failed(r.rc, r.error);
  if (r.rows.empty() || r.rows[0] != "ok")
    return {Outcome::corrupt, "integrity check: " + (r.rows.empty() ? std::string("no answer") : r.rows[0])};

  // Schema: make the table when missing; a prefs object of another shape cannot be repaired.
  Connect query;
  const std::optional<std::string> shape = prefs_shape(h, query);
  if (query.outcome != Outcome::ok) return query;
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
  if (Connect rec = prepare_records_table(h, file); rec.outcome != Outcome::ok) return rec;

  // A write probe: a read-only file, folder or lock shows here rather than at the first commit.
  // Another program's write lock does not stop reading (WAL): the rows are read, and commits
  // wait for the lock.
  Connect outcome;
  if (r = run(h, "BEGIN IMMEDIATE"); !r.ok()) {
    if (!is_busy(r.rc)) return failed(r.rc, r.error);
    outcome = {Outcome::locked, r.error};
  } else if (r = run(h, "COMMIT"); !r.ok()) {
    return failed(r.rc, r.error);
  }

  if (load_into) {
    if (r = load(h, load_into->values, load_into->unreadable); !r.ok()) return failed(r.rc, r.error);
    if (r = load_records(h, *load_into); !r.ok()) return failed(r.rc, r.error);
    warn_unreadable(*load_into, file);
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
      {&db.record_upsert,
       "INSERT INTO records(name, version, data) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(name) DO UPDATE SET version = excluded.version, data = excluded.data"},
      {&db.record_remove, "DELETE FROM records WHERE name = ?1"},
      {&db.record_clear, "DELETE FROM records"},
  };
  for (const auto& s : statements) {
    rc = sqlite3_prepare_v3(h, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.target, nullptr);
    if (rc != SQLITE_OK) return failed(rc, sqlite3_errmsg(h));
  }
  sqlite3_busy_timeout(h, kCommitBusyMs);
  return outcome;
}

// "file:" URI of a path: every byte but letters, digits and "/._-~" percent-encoded.
std::string file_uri(const fs::path& file, const char* query) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || std::strchr("/._-~", c)) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + query;
}

// Reads the rows of a file that may not be written. SQLite needs to make a -shm file beside a
// WAL database even to read it; when the folder does not allow that either, the file is read as
// immutable (no -wal to replay: a clean close removed it).
Connect read_only_rows(const fs::path& file, Db& db, int busy_ms, Loaded& into) {
  Connect c{Outcome::unwritable, "cannot be opened"};
  for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"}) {
    db.close();
    into = {};
    int rc = sqlite3_open_v2(file_uri(file, query).c_str(), &db.handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
      c = failed(rc, db.handle ? sqlite3_errmsg(db.handle) : sqlite3_errstr(rc));
      continue;
    }
    sqlite3* h = db.handle;
    sqlite3_busy_timeout(h, busy_ms);
    sqlite3_db_config(h, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(h, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    SqlResult r = run(h, "PRAGMA quick_check");
    if (!r.ok()) {
      c = failed(r.rc, r.error);
      if (c.outcome == Outcome::corrupt) break;
      continue;
    }
    if (r.rows.empty() || r.rows[0] != "ok") {
      c = {Outcome::corrupt, "integrity check: " + (r.rows.empty() ? std::string("no answer") : r.rows[0])};
      break;
    }
    Connect query_failure;
    const std::optional<std::string> shape = prefs_shape(h, query_failure);
    if (query_failure.outcome != Outcome::ok) {
      c = query_failure;
      continue;
    }
    if (shape && *shape != kColumns) {
      c = {Outcome::corrupt, "the prefs table has another schema"};
      break;
    }
    if (shape) {
      if (r = load(h, into.values, into.unreadable); !r.ok()) {
        c = failed(r.rc, r.error);
        continue;
      }
    }
    if (const std::optional<std::string> records = table_shape(h, "records", query_failure);
        records && *records == kRecordColumns) {
      if (r = load_records(h, into); !r.ok()) {
        c = failed(r.rc, r.error);
        continue;
      }
    }
    warn_unreadable(into, file);
    db.close();
    return {Outcome::read_only, {}};
  }
  db.close();
  into = {};
  // Nothing here is moved aside: a read-only folder keeps its file as it is.
  if (c.outcome == Outcome::read_only || c.outcome == Outcome::corrupt) c.outcome = Outcome::unwritable;
  return c;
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
  auto taken = [&](const fs::path& p) { return fs::exists(fs::symlink_status(p, ec)); };
  for (int n = 1; taken(target) || taken(target.string() + "-wal"); ++n)
    target = base + "." + std::to_string(n);
  fs::rename(file, target, ec);
  if (ec) {
    why = "cannot move the corrupt file aside: " + ec.message();
    return false;
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const fs::path from = file.string() + suffix;
    if (!taken(from)) continue;
    fs::rename(from, target.string() + suffix, ec);
    if (ec && !fs::remove(from, ec)) {
      why = "cannot move " + from.string() + " aside";
      return false;
    }
  }
  return true;
}

// A settings.db, -wal, -shm or -journal that is a symbolic link is moved aside (SQLite would
// follow it and read or write its target). False when one cannot be moved.
bool refuse_links(const fs::path& file, std::string& why) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    const fs::path p = file.string() + suffix;
    if (!files::move_link_aside(p)) {
      why = p.string() + " is a symbolic link that cannot be moved aside";
      return false;
    }
  }
  return true;
}

bool is_plain_file(const fs::path& file) {
  std::error_code ec;
  return fs::is_regular_file(fs::symlink_status(file, ec));
}

// Makes the folder and connects to s.file; a corrupt file is moved aside and a fresh one made.
// With `into` the rows are read: also from a file that may not be written (Outcome::read_only,
// s.db then closed). ok and locked leave s.db open; on any other outcome `why` says what is wrong.
Outcome attach(State& s, Loaded* into, int busy_ms, std::string& why) {
  std::error_code ec;
  fs::path dir = s.file.parent_path();
  if (dir.empty()) dir = ".";
  if (!fs::is_directory(dir, ec)) {
    fs::create_directories(dir, ec);
    if (ec) {
      why = ec.message();
      return Outcome::unwritable;
    }
    if (!fs::is_directory(dir, ec)) {
      why = "not a folder";
      return Outcome::unwritable;
    }
  }
  if (!refuse_links(s.file, why)) return Outcome::unwritable;
  Connect c = connect(s.file, s.db, busy_ms, into);
  if (c.outcome == Outcome::corrupt) {
    // Keep a -wal as it is: no checkpoint into the bad file, no deletion.
    if (s.db.handle) sqlite3_db_config(s.db.handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    s.db.close();
    if (into) *into = {};
    fs::path target;
    if (!move_aside(s.file, target, why)) {
      log::errorf("Settings: {} is not a valid settings database ({}) and {}", s.file.string(), c.reason, why);
      return Outcome::unwritable;
    }
    log::errorf("Settings: {} is not a valid settings database ({}); moved it to {} and started a fresh one",
                s.file.string(), c.reason, target.string());
    c = connect(s.file, s.db, busy_ms, into);
  }
  if (c.outcome == Outcome::ok || c.outcome == Outcome::locked) {
    why = c.reason;
    return c.outcome;
  }
  s.db.close();
  if (into) *into = {};
  why = c.reason;
  if (c.outcome == Outcome::read_only && into && is_plain_file(s.file)) {
    const Connect ro = read_only_rows(s.file, s.db, busy_ms, *into);
    if (ro.outcome == Outcome::read_only) return Outcome::read_only;
    why += "; reading it: " + ro.reason;
  }
  return c.outcome == Outcome::busy ? Outcome::busy : Outcome::unwritable;
}

// ---------------------------------------------------------------------------------------------
// 5. Commit

bool has_pending(const State& s) {
  return !s.pending.empty() || !s.pending_records.empty() || s.clear_all || s.rewrite_all;
}

size_t pending_count(const State& s) {
  return s.rewrite_all ? s.values.size() + s.records.size() : s.pending.size() + s.pending_records.size();
}

void upsert_record(State& s, std::string_view name, const Record& r, int& rc, std::string& error) {
  bind_key(s.db.record_upsert, name);
  sqlite3_bind_int(s.db.record_upsert, 2, r.version);
  sqlite3_bind_text64(s.db.record_upsert, 3, r.data.data(), r.data.size(), SQLITE_STATIC, SQLITE_UTF8);
  rc = step(s.db.handle, s.db.record_upsert, error);
}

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
  if (rc == SQLITE_OK && (s.clear_all || s.rewrite_all)) rc = step(h, s.db.record_clear, error);
  if (s.rewrite_all) {
    for (auto it = s.values.begin(); rc == SQLITE_OK && it != s.values.end(); ++it)
      upsert(s, it->first, it->second, rc, error);
    for (auto it = s.records.begin(); rc == SQLITE_OK && it != s.records.end(); ++it)
      upsert_record(s, it->first, it->second, rc, error);
  } else {
    for (auto it = s.pending_records.begin(); rc == SQLITE_OK && it != s.pending_records.end(); ++it) {
      if (it->second) {
        upsert_record(s, it->first, *it->second, rc, error);
      } else {
        bind_key(s.db.record_remove, it->first);
        rc = step(h, s.db.record_remove, error);
      }
    }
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

void report_failure(State& s, std::string_view why, int rc = SQLITE_ERROR) {
  ++s.failures;
  const bool said = s.failures == 1 && s.said_busy && is_busy(rc);  // open() said so already
  if ((s.failures == 1 && !said) || s.failures % kRepeatErrorEvery == 0)
    log::errorf("Settings: cannot save {} changes to {} ({}); they stay queued for the next commit "
                "(failed {} times in a row)", pending_count(s), s.file.string(), why, s.failures);
}

bool file_has_moved(const State& s) {
  int moved = 0;
  return sqlite3_file_control(s.db.handle, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

// Stored rows read late (the file was locked at open) go under the changes of this run: a key set
// or deleted since open keeps its new state, and after delete_all() nothing stored comes back.
void merge_late_rows(State& s, Loaded& rows) {
  if (s.clear_all) return;
  for (auto& [key, value] : rows.values)
    if (s.pending.find(key) == s.pending.end()) s.values.emplace(key, std::move(value));
  for (const std::string& key : rows.unreadable)
    if (s.pending.find(key) == s.pending.end()) s.unreadable.insert(key);
  for (auto& [name, record] : rows.records)
    if (s.pending_records.find(name) == s.pending_records.end()) s.records.emplace(name, std::move(record));
  for (const std::string& name : rows.unreadable_records)
    if (s.pending_records.find(name) == s.pending_records.end()) s.unreadable_records.insert(name);
}

// Waiting for a locked file: every kRetryOpenEvery commits (or now, with `force`) tries to open it,
// waiting `busy_ms` for the lock. True once it is open and the stored rows are merged in.
bool retry_open(State& s, bool force, int busy_ms = kCommitBusyMs) {
  if (!force && --s.retry_in > 0) return false;
  s.retry_in = kRetryOpenEvery;
  Loaded rows;
  std::string why;
  const Outcome o = attach(s, &rows, busy_ms, why);
  if (o == Outcome::busy) return false;
  if (o != Outcome::ok && o != Outcome::locked && o != Outcome::read_only) {
    report_failure(s, why);
    return false;
  }
  const size_t stored = rows.values.size();
  merge_late_rows(s, rows);
  if (o == Outcome::read_only) {
    s.mode = Mode::read_only;
    log::errorf("Settings: {} could be read after all ({} values) but may not be written ({}); this run's "
                "changes are kept in memory only", s.file.string(), stored, why);
    return false;
  }
  log::infof("Settings: {} could be opened after all; read {} stored values under {} changes of this run",
             s.file.string(), stored, pending_count(s));
  s.mode = Mode::database;
  s.said_busy = o == Outcome::locked;
  return true;
}

void commit_locked(State& s) {
  if (s.mode == Mode::waiting && !retry_open(s, /*force=*/false)) return;
  if (!has_pending(s) || s.mode == Mode::closed || s.mode == Mode::memory || s.mode == Mode::read_only) return;
  // A lock that stays would cost every frame its wait: after one, try again about every half second.
  if (s.busy_skip > 0 && --s.busy_skip > 0) return;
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
    const Outcome o = attach(s, nullptr, kCommitBusyMs, why);
    if (o != Outcome::ok && o != Outcome::locked) {
      report_failure(s, why);
      return;
    }
    s.mode = Mode::database;
  }
  std::string error;
  const int rc = write_transaction(s, error);
  if (rc != SQLITE_OK) {
    report_failure(s, error, rc);
    if (is_busy(rc)) s.busy_skip = kRetryOpenEvery;
    if (is_corruption(rc)) {  // the next commit moves the bad file aside and writes the whole map
      s.db.close();
      s.mode = Mode::lost;
    }
    return;
  }
  if (s.failures > 0) log::infof("Settings: saved to {} again after {} failed commits", s.file.string(), s.failures);
  s.failures = 0;
  s.said_busy = false;
  s.pending.clear();
  s.pending_records.clear();
  s.clear_all = s.rewrite_all = false;
}

// Commits what can be committed and forgets everything (the state of a process that never opened).
void close_locked(State& s) {
  // The run's last chance to save: a lock may take up to a second to go.
  if (s.mode == Mode::waiting) retry_open(s, /*force=*/true, kCloseBusyMs);
  if (s.mode == Mode::database && has_pending(s)) sqlite3_busy_timeout(s.db.handle, kCloseBusyMs);
  s.busy_skip = 0;
  commit_locked(s);
  if (has_pending(s)) {
    if (s.mode == Mode::database || s.mode == Mode::lost || s.mode == Mode::waiting)
      log::errorf("Settings: {} changes could not be saved to {} and are lost", pending_count(s), s.file.string());
    else if (s.mode == Mode::memory)
      log::warningf("Settings: {} changes made without a settings database are dropped", pending_count(s));
    // read_only: open() said that changes are kept in memory only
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
  Loaded rows;
  const Outcome o = attach(s, &rows, kOpenBusyMs, why);
  s.values = std::move(rows.values);
  s.unreadable = std::move(rows.unreadable);
  s.records = std::move(rows.records);
  s.unreadable_records = std::move(rows.unreadable_records);
  switch (o) {
    case Outcome::ok:
      s.mode = Mode::database;
      return true;
    case Outcome::locked:
      s.mode = Mode::database;
      s.said_busy = true;
      log::warningf("Settings: {} is locked by another program ({}); the stored values are read, and this "
                    "run's changes are saved once it lets go", s.file.string(), why);
      return true;
    case Outcome::read_only:
      s.mode = Mode::read_only;
      log::errorf("Settings: {} may not be written ({}); the stored values are read, and this run's changes "
                  "are kept in memory only", s.file.string(), why);
      return true;
    case Outcome::busy:
      s.mode = Mode::waiting;
      s.retry_in = kRetryOpenEvery;
      log::warningf("Settings: {} is locked by another program and cannot be read yet ({}); trying again "
                    "while the game runs, and this run's changes are saved once it opens", s.file.string(), why);
      return true;
    default:
      break;
  }
  s.mode = Mode::memory;
  log::errorf("Settings: cannot create or write settings in the folder {} ({}); "
              "settings are kept in memory for this run", data_dir.string(), why);
  return false;
}

void Settings::close() { close_locked(state()); }

bool Settings::is_open() {
  const Mode m = state().mode;
  return m == Mode::database || m == Mode::lost || m == Mode::read_only || m == Mode::waiting;
}

bool Settings::is_read_only() { return state().mode == Mode::read_only; }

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
  // Absent, or its deletion is already queued. While waiting for a locked file the stored rows
  // are not known yet: the deletion is queued all the same.
  if (!stored && s.mode != Mode::waiting) return;
  if (auto p = s.pending.find(key); p != s.pending.end()) p->second.reset();
  else s.pending.emplace(std::string(key), std::nullopt);
}

void Settings::delete_all() {
  State& s = state();
  s.values.clear();
  s.pending.clear();
  s.unreadable.clear();
  s.records.clear();
  s.pending_records.clear();
  s.unreadable_records.clear();
  s.clear_all = true;
}

void Settings::commit() { commit_locked(state()); }

std::optional<Settings::Record> Settings::get_record(std::string_view name) {
  const State& s = state();
  auto it = s.records.find(name);
  if (it == s.records.end()) return std::nullopt;
  return it->second;
}

void Settings::set_record(std::string_view name, int version, std::string_view data) {
  State& s = state();
  auto it = s.records.find(name);
  if (it != s.records.end() && it->second.version == version && it->second.data == data) return;
  if (auto u = s.unreadable_records.find(name); u != s.unreadable_records.end()) s.unreadable_records.erase(u);
  Record r{version, std::string(data)};
  if (it == s.records.end()) s.records.emplace(std::string(name), r);
  else it->second = r;
  if (auto p = s.pending_records.find(name); p != s.pending_records.end()) p->second = std::move(r);
  else s.pending_records.emplace(std::string(name), std::move(r));
}

void Settings::delete_record(std::string_view name) {
  State& s = state();
  bool stored = false;
  if (auto it = s.records.find(name); it != s.records.end()) {
    s.records.erase(it);
    stored = true;
  }
  if (auto u = s.unreadable_records.find(name); u != s.unreadable_records.end()) {
    s.unreadable_records.erase(u);
    stored = true;
  }
  if (!stored && s.mode != Mode::waiting) return;
  if (auto p = s.pending_records.find(name); p != s.pending_records.end()) p->second.reset();
  else s.pending_records.emplace(std::string(name), std::nullopt);
}

std::vector<std::string> Settings::record_names() {
  std::vector<std::string> names;
  for (const auto& [name, record] : state().records) names.push_back(name);
  return names;
}

}  // namespace engine
