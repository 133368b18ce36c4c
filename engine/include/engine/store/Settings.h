#pragma once
// Stored settings: the runtime's persistent key-value store (32-bit ints, 32-bit floats and
// strings under case-sensitive string keys), kept in <data-dir>/settings.db (SQLite, WAL).
//
// Reads and writes act on an in-memory map at once; writes are also queued, and commit() (called
// by the engine at the end of every frame) writes the queue in one transaction. A change is
// durable once the commit() after it has returned: a SIGKILL of the process then loses nothing.
// Nothing here throws; problems are written to the log as error lines and the game goes on.
// One store per runtime, not thread-safe: call it from the main thread. Dropping the runtime
// closes its database without the last commit (call close() first).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Settings {
 public:
  Settings() = delete;

  // Opens or creates <data_dir>/settings.db, creating the folder if missing; closes a store that
  // is already open first, and reads every stored row. A file that is not a valid settings
  // database is renamed settings.db.corrupt-<unix time> (with its -wal/-shm files), an error line
  // is written, and a fresh database is made. A settings.db, -wal, -shm or -journal that is a
  // symbolic link is moved aside (settings.db.link-<n>, one warning) and never followed.
  // Returns true when the stored rows are (or will be) read:
  //   - a file or folder that may not be written is read read-only; this run's changes are kept
  //     in memory only (one error line; is_read_only() true);
  //   - a file another program holds a write lock on is read, and commits save once it lets go;
  //   - a file locked so that it cannot be read (waited for 250 ms) is opened again by later
  //     commits, about every half second with a short wait; once it opens its rows are read under
  //     this run's changes (a key set or deleted since open keeps its new state) and every change
  //     is saved. Until then reads give their defaults. One warning line for either lock.
  // Returns false, with an error line naming the folder, when nothing can be read or made there:
  // the store then works in memory only for this run.
  static bool open(const std::filesystem::path& data_dir);
  // Commits (waiting up to a second for another program's lock to go), closes the database and
  // empties the in-memory map. Safe to call when nothing is open.
  static void close();
  // True after an open() that returned true, until close().
  static bool is_open();
  // True when the file was opened read-only: stored values are read, changes are not saved.
  static bool is_read_only();
  // The settings.db named by the last open() (also when it failed); empty after close().
  static std::filesystem::path path();

  // Reads from the in-memory map (no disk access). A missing key, or a key stored with another
  // type, gives `def`.
  static int get_int(std::string_view key, int def = 0);
  static float get_float(std::string_view key, float def = 0.f);
  static std::string get_string(std::string_view key, std::string def = {});
  static bool has_key(std::string_view key);

  // Change the map at once and queue the change for the next commit(). Setting a key replaces its
  // value and type. A NaN float cannot be stored: set_float logs a warning and leaves the key as is.
  static void set_int(std::string_view key, int value);
  static void set_float(std::string_view key, float value);
  static void set_string(std::string_view key, std::string_view value);
  static void delete_key(std::string_view key);
  // Deletes every key and every record.
  static void delete_all();

  // Records: versioned text documents under names (a whole room's state, say), in their own table
  // of the same file, `records(name TEXT PRIMARY KEY, version INTEGER NOT NULL, data TEXT NOT
  // NULL)`. They are kept in memory and committed like the keys, in the same transaction, so a
  // frame's keys and records are stored together or not at all. A row whose version is not a
  // whole number or whose data is not text is left in the file unread (one warning at open) until
  // a record of that name is set or deleted; a records table of another shape is renamed
  // `records_set_aside_<unix time>` with one error line and a fresh one made (the keys stay).
  struct Record {
    int version = 0;
    std::string data;
  };
  static std::optional<Record> get_record(std::string_view name);
  // Replaces the record `name` (setting the same version and data again queues nothing).
  static void set_record(std::string_view name, int version, std::string_view data);
  static void delete_record(std::string_view name);
  // Names of every readable record, sorted.
  static std::vector<std::string> record_names();

  // Writes every change queued since the last successful commit in one transaction; returns at
  // once when nothing is queued. On failure (disk full, file locked, file removed) logs an error
  // and keeps the changes queued for the next commit; after a lock (20 ms waited) the next try is
  // about 30 commits later. Without a database (failed open) or with a
  // read-only one it does nothing: values live in memory for this run.
  static void commit();
};

}  // namespace engine
