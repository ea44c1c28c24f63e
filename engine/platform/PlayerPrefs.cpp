/*
 * Keeps key-value preferences in memory and mirrors them to a SQLite table. Each public call takes
 * an Access, which locks the one shared store; apart from opening and closing, it then goes
 * through OpenedStore, which loads the table on first use. Reads see just the in-memory map,
 * writes change the map and note the key, and saving replays the noted keys in a single
 * transaction. SQLite failures travel as SqliteError up to the open or save step, which turns them
 * into messages that Access logs after unlocking.
 */
#include "engine/platform/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/platform/Application.h"

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sqlite3.h>
#include <variant>
#include <vector>

namespace Engine {

namespace {

using Value = std::variant<std::int32_t, float, std::string>;

// sqlite3_close_v2 accepts null, and defers the close if statements are still unfinalized.
struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// A failed SQLite step, with its result code for deciding whether the file is unusable.
struct SqliteError {
    int code;
    std::string message;
};

struct Store {
    std::mutex mutex;
    // True once an open was attempted, even a failed one, so a bad file is not retried on every
    // call.
    bool opened = false;
    std::filesystem::path file;
    // Null while values are kept in memory only.
    Database db;
    std::map<std::string, Value, std::less<>> values;
    // Keys whose rows may be out of date. A key listed here but absent from values has its row
    // deleted by the next save.
    std::set<std::string, std::less<>> changedKeys;
    // Set when the whole table must be emptied before the changed keys are written.
    bool clearStored = false;
};

Store& TheStore() {
    static Store store;
    return store;
}

// Holds the store lock and logs the errors collected under it once the lock is released, so that a log
// handler may use the store.
class Access {
public:
    Access() : store(TheStore()), lock(store.mutex) {}
    ~Access() {
        // The mutex is not recursive: a log handler that read a preference while it was still held
        // would deadlock.
        lock.unlock();
        for (const std::string& error : errors)
            Log::Error(error);
    }
    Access(const Access&) = delete;
    Access& operator=(const Access&) = delete;

    // Declared before lock, because members are initialized in declaration order and lock needs
    // store.mutex.
    Store& store;
    std::vector<std::string> errors;

private:
    std::unique_lock<std::mutex> lock;
};

// Copies the message at once, since SQLite may overwrite or free its text on the next call or at
// close. Without a connection only the generic text for the code exists.
SqliteError ErrorOf(sqlite3* db, int code) {
    return {code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

void Execute(sqlite3* db, const char* sql) {
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        throw ErrorOf(db, code);
}

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK)
        throw ErrorOf(db, code);
    return Statement(statement);
}

// SQLITE_TRANSIENT makes SQLite copy the text, so it has to live only for this call.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// For statements that yield no rows; a returned row is treated as an error too.
void StepToEnd(sqlite3* db, sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    if (code != SQLITE_DONE)
        throw ErrorOf(db, code);
}

// The text is fetched before its length because fetching may convert the value, and the byte count
// must be that of the converted text. Using the count keeps embedded zero characters; NULL gives
// an empty string.
std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : "";
}

// A sound database yields one row, "ok"; otherwise the first row describes a problem. That is
// reported as SQLITE_CORRUPT so that OpenLocked moves the file aside.
void CheckIntegrity(sqlite3* db) {
    Statement check = Prepare(db, "PRAGMA quick_check");
    const int code = sqlite3_step(check.get());
    if (code != SQLITE_ROW)
        throw ErrorOf(db, code);
    const std::string verdict = ColumnText(check.get(), 0);
    if (verdict != "ok")
        throw SqliteError{SQLITE_CORRUPT, verdict};
}

// Floats are stored as REAL; SQLite keeps NaN as NULL, so NULL reads back as NaN.
std::map<std::string, Value, std::less<>> LoadValues(sqlite3* db) {
    std::map<std::string, Value, std::less<>> values;
    Statement select = Prepare(db, "SELECT key, type, value FROM prefs");
    int code;
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string key = ColumnText(select.get(), 0);
        const std::string type = ColumnText(select.get(), 1);
        if (type == "int") {
            // Read as 64 bits so that a number outside the int range is skipped, not truncated:
            // 2147483648 is not loaded, and its key reads as missing.
            const sqlite3_int64 number = sqlite3_column_int64(select.get(), 2);
            if (number >= std::numeric_limits<std::int32_t>::min() &&
                number <= std::numeric_limits<std::int32_t>::max())
                values.emplace(std::move(key), static_cast<std::int32_t>(number));
        } else if (type == "float") {
            const bool isNull = sqlite3_column_type(select.get(), 2) == SQLITE_NULL;
            values.emplace(std::move(key), isNull
                                               ? std::numeric_limits<float>::quiet_NaN()
                                               : static_cast<float>(sqlite3_column_double(select.get(), 2)));
        } else if (type == "string") {
            values.emplace(std::move(key), ColumnText(select.get(), 2));
        }
    }
    // The loop also ends on a failure; without this check a partly read table would pass as
    // complete.
    if (code != SQLITE_DONE)
        throw ErrorOf(db, code);
    return values;
}

Database OpenDatabase(const std::filesystem::path& file, std::map<std::string, Value, std::less<>>& values) {
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Owned before the code is checked, because a failed open usually still yields a handle, which
    // supplies the error message and must be closed.
    Database db(raw);
    if (code != SQLITE_OK)
        throw ErrorOf(db.get(), code);
    // SQLite reads the file lazily, so one that is not a database typically fails at these
    // statements and not at the open.
    Execute(db.get(), "PRAGMA journal_mode=WAL");
    // FULL syncs the write-ahead log at each commit; with NORMAL, recent commits could be lost in
    // a power failure.
    Execute(db.get(), "PRAGMA synchronous=FULL");
    CheckIntegrity(db.get());
    // The value column has no declared type, so SQLite keeps each value as it was bound instead of
    // converting it.
    Execute(db.get(),
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)");
    values = LoadValues(db.get());
    return db;
}

// Codes that say the file itself cannot serve as a store; others (busy, disk full, I/O) leave it alone.
bool FileIsUnusable(int code) {
    // The low byte is the primary code; extended codes add detail above it. SQLITE_CORRUPT_VTAB,
    // 267, reduces to SQLITE_CORRUPT, 11.
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    // Covers a valid database whose prefs table lacks the expected columns, since preparing the
    // SELECT then gives this generic code.
    case SQLITE_ERROR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
        return true;
    default:
        return false;
    }
}

// Tries ".corrupt", then ".corrupt.1", ".corrupt.2" and so on until a name is free, so files set
// aside earlier are not overwritten.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    std::filesystem::path aside = file.string() + ".corrupt";
    for (int n = 1; std::filesystem::exists(aside); ++n)
        aside = file.string() + ".corrupt." + std::to_string(n);
    return aside;
}

// Moves the file and its write-ahead log aside; a stale log must not be replayed into the new store.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
    const std::filesystem::path aside = AsideName(file);
    std::filesystem::rename(file, aside);
    const std::filesystem::path wal = file.string() + "-wal";
    if (std::filesystem::exists(wal))
        std::filesystem::rename(wal, aside.string() + "-wal");
    // The shared-memory file is just an index of the log that SQLite can rebuild, so it is
    // dropped, not kept.
    std::filesystem::remove(file.string() + "-shm");
    return aside;
}

// The store closes when the player loop shuts down.
[[maybe_unused]] const bool closedAtShutdown = (PlayerLoop::AddShutdownStep(&PlayerPrefs::Close), true);

// Expects a closed store, as it does not reset store.db itself. It takes the caller's Access
// because a second one on the same thread would lock the mutex again. Whatever fails, the store
// ends up opened, at worst with a null db and empty values.
void OpenLocked(Access& access, const std::filesystem::path& file) {
    Store& store = access.store;
    store.opened = true;
    store.file = file;
    store.values.clear();
    store.changedKeys.clear();
    store.clearStored = false;
    if (file.empty()) {
        access.errors.push_back("key-value store: no persistent data folder; values are kept in memory only");
        return;
    }
    // A failure here is ignored because the SQLite open that follows then fails and reports it.
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    try {
        store.db = OpenDatabase(file, store.values);
        return;
    } catch (const SqliteError& error) {
        access.errors.push_back("key-value store: cannot read " + file.string() + ": " + error.message);
        store.values.clear();
        // A busy file or a full disk may recover, so the file stays in place. If no file exists,
        // for instance because its folder could not be created, there is nothing to move.
        if (!FileIsUnusable(error.code) || !std::filesystem::exists(file, ignored)) {
            access.errors.push_back("key-value store: values are kept in memory only");
            return;
        }
    }
    try {
        // Unwinding has already closed the failed connection, so the file is no longer held open
        // when it is renamed.
        const std::filesystem::path aside = MoveAside(file);
        access.errors.push_back("key-value store: moved the unreadable file to " + aside.string() +
                                " and started empty");
        store.db = OpenDatabase(file, store.values);
    } catch (const std::filesystem::filesystem_error& error) {
        access.errors.push_back(std::string("key-value store: ") + error.what() +
                                "; values are kept in memory only");
    } catch (const SqliteError& error) {
        access.errors.push_back("key-value store: cannot create " + file.string() + ": " + error.message +
                                "; values are kept in memory only");
    }
}

// The first use picks the default file; later calls skip this until the store is closed.
Store& OpenedStore(Access& access) {
    if (!access.store.opened) {
        const std::string folder = Application::PersistentDataPath();
        OpenLocked(access,
                   folder.empty() ? std::filesystem::path() : std::filesystem::path(folder) / "prefs.sqlite");
    }
    return access.store;
}

// Needs an open db. It leaves the pending marks alone, so the caller can clear them on success or
// keep them for another try.
void WriteChanges(Store& store) {
    sqlite3* db = store.db.get();
    // IMMEDIATE takes the write lock now, so a busy database fails before anything is changed. It
    // stands outside the try because there is no transaction to roll back yet.
    Execute(db, "BEGIN IMMEDIATE");
    try {
        // Must come before the changed keys: after DeleteAll and then SetInt("a", 1), emptying the
        // table last would lose "a".
        if (store.clearStored)
            Execute(db, "DELETE FROM prefs");
        Statement upsert =
            Prepare(db, "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                        "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
        Statement erase = Prepare(db, "DELETE FROM prefs WHERE key = ?1");
        for (const std::string& key : store.changedKeys) {
            // A changed key missing from the map was deleted. If it was never saved, the DELETE
            // matches no row and still completes.
            const auto found = store.values.find(key);
            sqlite3_stmt* statement = found == store.values.end() ? erase.get() : upsert.get();
            // The two statements are reused for all keys, and SQLite refuses new bindings on a
            // statement that has been stepped but not reset.
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
            BindText(statement, 1, key);
            if (found != store.values.end()) {
                if (const auto* number = std::get_if<std::int32_t>(&found->second)) {
                    BindText(statement, 2, "int");
                    sqlite3_bind_int64(statement, 3, *number);
                } else if (const auto* real = std::get_if<float>(&found->second)) {
                    BindText(statement, 2, "float");
                    // A double holds any finite float exactly, so the cast back on load restores
                    // the same number.
                    sqlite3_bind_double(statement, 3, static_cast<double>(*real));
                } else {
                    BindText(statement, 2, "string");
                    BindText(statement, 3, std::get<std::string>(found->second));
                }
            }
            StepToEnd(db, statement);
        }
        Execute(db, "COMMIT");
    } catch (const SqliteError&) {
        // The result is ignored: SQLite may already have rolled back by itself, and the first
        // error is the one to report.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

bool SaveLocked(Access& access) {
    Store& store = OpenedStore(access);
    // With nothing pending a save succeeds, even when no file is open.
    if (store.changedKeys.empty() && !store.clearStored)
        return true;
    if (!store.db) {
        access.errors.push_back("key-value store: not saved, no store file is open");
        return false;
    }
    try {
        WriteChanges(store);
    } catch (const SqliteError& error) {
        access.errors.push_back("key-value store: save failed: " + error.message);
        return false;
    }
    // Reached only after the commit, so a failed save keeps its changes pending.
    store.changedKeys.clear();
    store.clearStored = false;
    return true;
}

void CloseLocked(Access& access) {
    // Without this check, SaveLocked would open the store just to close it again.
    if (!access.store.opened)
        return;
    // A failed save is logged but does not stop the close; the unsaved changes are then discarded.
    SaveLocked(access);
    Store& store = access.store;
    store.db.reset();
    store.values.clear();
    store.changedKeys.clear();
    store.clearStored = false;
    // The next use opens the default file, even if Open had named another.
    store.opened = false;
}

// Returns a copy, since the lock is released when the call ends.
template <typename T> T Get(std::string_view key, T defaultValue) {
    Access access;
    const Store& store = OpenedStore(access);
    const auto found = store.values.find(key);
    if (found == store.values.end())
        return defaultValue;
    // No conversion takes place: after SetInt stores 3, GetFloat gives its default and not 3.0.
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : defaultValue;
}

void Set(std::string_view key, Value value) {
    Access access;
    Store& store = OpenedStore(access);
    store.values.insert_or_assign(std::string(key), std::move(value));
    // Noted even when the value is unchanged, so the next save rewrites the row.
    store.changedKeys.emplace(key);
}

} // namespace

void PlayerPrefs::Open(const std::filesystem::path& file) {
    // One lock spans both steps, so no other thread can open the default file between them.
    Access access;
    CloseLocked(access);
    OpenLocked(access, file);
}

void PlayerPrefs::Close() {
    Access access;
    CloseLocked(access);
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return Get(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    Set(key, value);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Get(key, defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    // Converted so that T is std::string, the type held in Value; a string_view is not one of its
    // alternatives.
    return Get(key, std::string(defaultValue));
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Access access;
    return OpenedStore(access).values.contains(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Access access;
    Store& store = OpenedStore(access);
    const auto found = store.values.find(key);
    // A missing key is not marked, so the deletion leaves nothing to save.
    if (found == store.values.end())
        return;
    store.values.erase(found);
    store.changedKeys.emplace(key);
}

void PlayerPrefs::DeleteAll() {
    Access access;
    Store& store = OpenedStore(access);
    store.values.clear();
    // Earlier marks are moot once the whole table is to be emptied; later Set calls add their own.
    store.changedKeys.clear();
    store.clearStored = true;
}

bool PlayerPrefs::Save() {
    Access access;
    return SaveLocked(access);
}

} // namespace Engine
