#include "host/backends/sqlite/SqlitePrefStore.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <atomic>
#include <limits>
#include <mutex>

#include "host/DataDir.h"
#include "host/Errors.h"
#include "host/Log.h"

namespace host {
namespace {

constexpr const char* KIND_INT = "int";
constexpr const char* KIND_FLOAT = "float";
constexpr const char* KIND_STRING = "string";

// How long a statement waits for another connection's lock (the `prefs` command run while the
// game is open) before it fails, in milliseconds. Both sides hold locks for microseconds.
constexpr int BUSY_TIMEOUT_MS = 2000;

// Borrows a prepared statement for one use and resets it at the end of the scope, so the
// statement can be stepped again and releases its read lock.
class Statement {
 public:
  explicit Statement(sqlite3_stmt* statement) : statement_(statement) {}
  ~Statement() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Texts are bound without a copy: they outlive the step, which happens in the same scope.
  Statement& Bind(int index, const std::string& text) {
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    return *this;
  }
  Statement& Bind(int index, const char* text) {
    sqlite3_bind_text(statement_, index, text, -1, SQLITE_STATIC);
    return *this;
  }
  Statement& Bind(int index, int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
    return *this;
  }
  Statement& Bind(int index, double value) {
    sqlite3_bind_double(statement_, index, value);
    return *this;
  }
  int Step() { return sqlite3_step(statement_); }
  sqlite3_stmt* operator->() const { return statement_; }
  sqlite3_stmt* Get() const { return statement_; }

 private:
  sqlite3_stmt* statement_;
};

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text == nullptr
             ? std::string()
             : std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// A row (key, kind, value) as listed: numbers in their shortest exact text.
PrefEntry ReadEntry(sqlite3_stmt* statement) {
  PrefEntry entry{ColumnText(statement, 0), ColumnText(statement, 1), {}};
  if (entry.kind == KIND_INT) {
    entry.value = std::to_string(sqlite3_column_int64(statement, 2));
  } else if (entry.kind == KIND_FLOAT) {
    entry.value = fmt::format("{}", static_cast<float>(sqlite3_column_double(statement, 2)));
  } else {
    entry.value = ColumnText(statement, 2);
  }
  return entry;
}

}  // namespace

struct SqlitePrefStore::Impl {
  std::filesystem::path file;
  sqlite3* db = nullptr;
  // One connection serves every thread; the mutex keeps its statements to one user at a time.
  std::mutex mutex;
  std::atomic<uint64_t> failures{0};  // read without the mutex
  sqlite3_stmt* get = nullptr;        // value of (key, kind)
  sqlite3_stmt* entry = nullptr;      // kind and value of key
  sqlite3_stmt* set = nullptr;        // upsert of (key, kind, value)
  sqlite3_stmt* has = nullptr;        // presence of key
  sqlite3_stmt* remove = nullptr;     // one key
  sqlite3_stmt* removeAll = nullptr;  // every key
  sqlite3_stmt* list = nullptr;       // every row, by key

  ~Impl() {
    for (sqlite3_stmt* statement : {get, entry, set, has, remove, removeAll, list}) {
      sqlite3_finalize(statement);
    }
    // The last connection to close checkpoints the log into the database and removes it.
    sqlite3_close_v2(db);
  }

  std::string Message() const { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

  [[noreturn]] void FailOpen(const std::string& reason) const {
    throw Error("cannot open the preference store " + file.string() + ": " + reason);
  }

  // Runs a statement of set-up; returns the first column of its first row (PRAGMAs answer
  // there).
  std::string Run(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) FailOpen(Message());
    std::string answer;
    int rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
      answer = ColumnText(raw, 0);
      while (rc == SQLITE_ROW) rc = sqlite3_step(raw);
    }
    const std::string error = rc == SQLITE_DONE ? std::string() : Message();
    sqlite3_finalize(raw);
    if (!error.empty()) FailOpen(error);
    return answer;
  }

  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
      FailOpen(Message());
    }
    return statement;
  }

  void LogFailure(const char* what, const std::string& key) {
    ++failures;
    Log::Error(
        fmt::format("prefs: cannot {} \"{}\" in {}: {}", what, key, file.string(), Message()));
  }

  // Runs a statement that changes the table; a failure is logged, never thrown: losing one
  // preference write must not take the game down.
  void Change(Statement& statement, const char* what, const std::string& key) {
    if (statement.Step() != SQLITE_DONE) LogFailure(what, key);
  }
};

SqlitePrefStore::SqlitePrefStore(const std::filesystem::path& file, PrefDurability durability)
    : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  s.file = file;
  try {
    if (file.has_parent_path()) EnsurePrivateDirectory(file.parent_path());
  } catch (const Error& e) {
    s.FailOpen(e.what());
  }
  // The mutex above serialises all use, so SQLite's own per-connection mutex is not needed.
  if (sqlite3_open_v2(file.c_str(), &s.db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    s.FailOpen(s.Message());
  }
  sqlite3_extended_result_codes(s.db, 1);
  sqlite3_busy_timeout(s.db, BUSY_TIMEOUT_MS);
  // Durability: in WAL mode a commit appends the transaction to the log with write(2) before
  // the setter returns, so it is in the kernel's page cache: a process killed at any later
  // instant (SIGKILL, a crash, the system killing the app) loses nothing, and a reopen replays
  // the log. synchronous=NORMAL leaves out only the fsync of every commit, which guards against
  // a power loss or a kernel crash; that fsync costs milliseconds on flash storage, far over a
  // write's budget, and after a power loss the database is still consistent (the newest writes
  // at worst are missing). Flush() checkpoints, which syncs, for the moments that must survive
  // even that. Hence WAL + NORMAL, not FULL.
  // A throw-away store syncs nothing: synchronous=OFF before anything is written, and the
  // rollback journal in memory (switching to WAL alone syncs a journal, the log's first
  // frame and the folder).
  if (durability == PrefDurability::ThrowAway) {
    s.Run("PRAGMA synchronous=OFF");
    if (const std::string mode = s.Run("PRAGMA journal_mode=MEMORY"); mode != "memory") {
      s.FailOpen("cannot keep the journal in memory (journal mode stays \"" + mode + "\")");
    }
  } else {
    if (const std::string mode = s.Run("PRAGMA journal_mode=WAL"); mode != "wal") {
      s.FailOpen("cannot switch to write-ahead logging (journal mode stays \"" + mode + "\")");
    }
    s.Run("PRAGMA synchronous=NORMAL");
  }
  s.Run(
      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL)");
  s.get = s.Prepare("SELECT value FROM prefs WHERE key = ?1 AND kind = ?2");
  s.entry = s.Prepare("SELECT key, kind, value FROM prefs WHERE key = ?1");
  s.set = s.Prepare(
      "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
  s.has = s.Prepare("SELECT 1 FROM prefs WHERE key = ?1");
  s.remove = s.Prepare("DELETE FROM prefs WHERE key = ?1");
  s.removeAll = s.Prepare("DELETE FROM prefs");
  s.list = s.Prepare("SELECT key, kind, value FROM prefs ORDER BY key");
}

SqlitePrefStore::~SqlitePrefStore() = default;

const std::filesystem::path& SqlitePrefStore::File() const {
  return impl_->file;
}

uint64_t SqlitePrefStore::Failures() const {
  return impl_->failures.load();
}

int32_t SqlitePrefStore::GetInt(const std::string& key, int32_t defaultValue) {
  std::lock_guard lock(impl_->mutex);
  Statement statement(impl_->get);
  const int rc = statement.Bind(1, key).Bind(2, KIND_INT).Step();
  if (rc == SQLITE_ROW) {
    // Saturated: a value edited in by hand may not fit.
    const int64_t value = sqlite3_column_int64(statement.Get(), 0);
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
  }
  if (rc != SQLITE_DONE) impl_->LogFailure("read", key);
  return defaultValue;
}

float SqlitePrefStore::GetFloat(const std::string& key, float defaultValue) {
  std::lock_guard lock(impl_->mutex);
  Statement statement(impl_->get);
  const int rc = statement.Bind(1, key).Bind(2, KIND_FLOAT).Step();
  if (rc == SQLITE_ROW) return static_cast<float>(sqlite3_column_double(statement.Get(), 0));
  if (rc != SQLITE_DONE) impl_->LogFailure("read", key);
  return defaultValue;
}

std::string SqlitePrefStore::GetString(const std::string& key, const std::string& defaultValue) {
  std::lock_guard lock(impl_->mutex);
  Statement statement(impl_->get);
  const int rc = statement.Bind(1, key).Bind(2, KIND_STRING).Step();
  if (rc == SQLITE_ROW) return ColumnText(statement.Get(), 0);
  if (rc != SQLITE_DONE) impl_->LogFailure("read", key);
  return defaultValue;
}

void SqlitePrefStore::SetInt(const std::string& key, int32_t value) {
  std::lock_guard lock(impl_->mutex);
  Statement statement(impl_->set);
  statement.Bind(1, key).Bind(2, KIND_INT).Bind(3, static_cast<int64_t>(value));
  impl_->Change(statement, "write", key);
}

void SqlitePrefStore::SetFloat(const std::string& key, float value) {
  std::lock_guard lock(impl_->mutex);
  Statement statement(impl_->set);
  // Kept as a double, which holds every float exactly. (SQLite stores NaN as NULL, which the
  // table refuses: such a write fails and is logged.)
  statement.Bind(1, key).Bind(2, KIND_FLOAT).Bind(3, static_cast<double>(value));
  impl_->Change(statement, "write", key);
}

void SqlitePrefStore::SetString(const std::string& key, const std::string& value) {
  std::lock_guard lock(impl_->mutex);
  Statement statement(impl_->set);
  statement.Bind(1, key).Bind(2, KIND_STRING).Bind(3, value);
  impl_->Change(statement, "write", key);
}

bool SqlitePrefStore::HasKey(const std::string& key) {
  std::lock_guard lock(impl_->mutex);
  Statement statement(impl_->has);
  const int rc = statement.Bind(1, key).Step();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->LogFailure("read", key);
  return rc == SQLITE_ROW;
}

void SqlitePrefStore::DeleteKey(const std::string& key) {
  std::lock_guard lock(impl_->mutex);
  Statement statement(impl_->remove);
  statement.Bind(1, key);
  impl_->Change(statement, "delete", key);
}

void SqlitePrefStore::DeleteAll() {
  std::lock_guard lock(impl_->mutex);
  Statement statement(impl_->removeAll);
  impl_->Change(statement, "delete", "*");
}

void SqlitePrefStore::Flush() {
  std::lock_guard lock(impl_->mutex);
  // A passive checkpoint never waits: it syncs the log, copies what no reader still needs
  // into the database file and syncs that. (Should another connection be reading at this very
  // instant, what it still needs stays in the log, synced all the same.)
  if (sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) !=
      SQLITE_OK) {
    ++impl_->failures;
    Log::Error(fmt::format("prefs: cannot flush {}: {}", impl_->file.string(), impl_->Message()));
  }
}

std::vector<PrefEntry> SqlitePrefStore::List() {
  std::lock_guard lock(impl_->mutex);
  Statement statement(impl_->list);
  std::vector<PrefEntry> entries;
  int rc;
  while ((rc = statement.Step()) == SQLITE_ROW) entries.push_back(ReadEntry(statement.Get()));
  if (rc != SQLITE_DONE) impl_->LogFailure("list", "*");
  return entries;
}

std::optional<PrefEntry> SqlitePrefStore::Entry(const std::string& key) {
  std::lock_guard lock(impl_->mutex);
  Statement statement(impl_->entry);
  const int rc = statement.Bind(1, key).Step();
  if (rc == SQLITE_ROW) return ReadEntry(statement.Get());
  if (rc != SQLITE_DONE) impl_->LogFailure("read", key);
  return std::nullopt;
}

}  // namespace host
