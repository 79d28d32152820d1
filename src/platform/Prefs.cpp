// Prefs on SQLite: one WITHOUT ROWID table prefs(key, kind, value).
//
// Guarantees: `kind` says how `value` (always a blob) is read: Int and Float are four bytes,
// little-endian (two's complement, IEEE-754 binary32), String is the bytes as given (or a TEXT
// value of kind String or of no kind: what the sqlite3 tool writes by hand). Anything
// else found in a row (another kind, another size, a non-blob value, a row written by a foreign
// tool) reads as "absent" for the getter that asked, so no stored bytes can make a read fail.
// Each Set is one autocommitted statement in WAL mode with synchronous=NORMAL: the commit is in
// the WAL file, handed to the kernel, before Set returns, which is what survives a killed process;
// syncing on every Set (synchronous=FULL) would cost milliseconds a write, so the sync to disk is
// left to Flush (a checkpoint, which syncs) and to SQLite's automatic checkpoints.
// The connection holds its lock for as long as it is open (locking_mode=EXCLUSIVE): the WAL
// index then lives in the process's memory and a read costs no system call (under a microsecond
// instead of several).
// Keys and values are always bound as parameters. Statements are prepared once at open.
// Assumes: the store is small (settings, a cached document or two), so a full integrity check at
// open is cheap.
#include "platform/Prefs.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

#include "platform/Compat.h"
#include "platform/Log.h"

namespace platform {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER,"
    " value BLOB"
    ") WITHOUT ROWID";

constexpr const char* kGetSql = "SELECT kind, value FROM prefs WHERE key = ?1";
constexpr const char* kSetSql =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

// The whole check, not quick_check, which does not see rows out of key order: in such a file a
// write goes through and the next read does not find it. One problem is enough to know.
constexpr const char* kIntegrityCheck = "PRAGMA integrity_check(1)";

// Damaged copies kept aside beyond this many are not made: the store is then used in memory.
constexpr int kMaxDamagedCopies = 1000;

enum class OpenOutcome { Ok, Damaged, ReadOnly, Failed };

bool IsDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a statement that yields at most one text row (PRAGMA answers); returns the result code.
int RunSingle(sqlite3* db, const char* sql, std::string* firstColumn) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW && firstColumn) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        *firstColumn = text ? reinterpret_cast<const char*>(text) : "";
    }
    if (rc == SQLITE_ROW) rc = SQLITE_DONE;
    const int finalRc = sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? finalRc : rc;
}

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    // A null pointer would bind SQL NULL; the empty key is a key like any other.
    sqlite3_bind_text(stmt, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Resets a cached statement when a call is done with it, whatever path it leaves by.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : _stmt(stmt) {}
    ~StatementUse() {
        sqlite3_reset(_stmt);
        sqlite3_clear_bindings(_stmt);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* _stmt;
};

}  // namespace

struct Prefs::Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;

    ~Statements() {
        for (sqlite3_stmt* stmt : {get, set, has, remove, removeAll}) sqlite3_finalize(stmt);
    }
};

namespace {

// Closes a connection without the checkpoint SQLite makes at the last close of a file in WAL
// mode, which would write the log's frames into a file about to be moved aside.
void CloseUntouched(sqlite3* db) {
    if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db);
}

// True when the file has no prefs table yet, or one the store's statements can use (a key that
// is unique, a kind and a value); judged by preparing them, which reads the schema only.
bool ShapeIsOurs(sqlite3* db) {
    if (sqlite3_table_column_metadata(db, "main", "prefs", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        return true;
    for (const char* sql : {kGetSql, kSetSql}) {
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK) return false;
    }
    return true;
}

struct OpenResult {
    OpenOutcome outcome = OpenOutcome::Failed;
    sqlite3* db = nullptr;
    std::string message;
};

OpenResult TryOpen(const std::string& name, bool inMemory) {
    OpenResult result;
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | (inMemory ? SQLITE_OPEN_MEMORY : 0);
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    auto fail = [&](int code) {
        result.outcome = IsDamageCode(code) ? OpenOutcome::Damaged : OpenOutcome::Failed;
        result.message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        CloseUntouched(db);
        return result;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 500);
    // SQLite quietly opens a write-protected file for reading only; the store then cannot run
    // its journal, so the caller reads it another way.
    if (!inMemory && sqlite3_db_readonly(db, "main") == 1) {
        result.outcome = OpenOutcome::ReadOnly;
        result.message = "the file is read-only";
        sqlite3_close_v2(db);
        return result;
    }

    std::string answer;
    if ((rc = RunSingle(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr)) != SQLITE_OK) return fail(rc);
    // A file we may not write: the journal cannot be set up (nor a WAL left behind replayed).
    if (!inMemory && ((rc = RunSingle(db, "PRAGMA schema_version", nullptr)) & 0xff) == SQLITE_READONLY) {
        result.outcome = OpenOutcome::ReadOnly;
        result.message = sqlite3_errmsg(db);
        sqlite3_close_v2(db);
        return result;
    }
    // Everything that judges the file reads only, and comes before the first write (switching to
    // WAL rewrites the header): a file found damaged is moved aside exactly as it was.
    if ((rc = RunSingle(db, kIntegrityCheck, &answer)) != SQLITE_OK) return fail(rc);
    if (answer != "ok" || !ShapeIsOurs(db)) {
        result.outcome = OpenOutcome::Damaged;
        result.message = answer != "ok" ? answer : "its prefs table is not the store's";
        CloseUntouched(db);
        return result;
    }
    if ((rc = RunSingle(db, "PRAGMA journal_mode=WAL", nullptr)) != SQLITE_OK) return fail(rc);
    if ((rc = RunSingle(db, "PRAGMA synchronous=NORMAL", nullptr)) != SQLITE_OK) return fail(rc);
    if ((rc = RunSingle(db, kSchema, nullptr)) != SQLITE_OK) return fail(rc);
    result.outcome = OpenOutcome::Ok;
    result.db = db;
    return result;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path out = file;
    out += suffix;
    return out;
}

// Renames `from` to `to` only when nothing is at `to` yet (Linux renameat2 RENAME_NOREPLACE; a
// hard link and an unlink elsewhere), so a copy kept aside is never replaced.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, bool& taken) {
    taken = false;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) {
        taken = true;
        return false;
    }
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (::link(from.c_str(), to.c_str()) != 0) {
        taken = errno == EEXIST;
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

// Renames the damaged file (and its WAL, whose frames must not be replayed into the fresh store)
// out of the way under the first free name of "prefs.db.damaged", "prefs.db.damaged.2", ...;
// returns that name, or nullopt when the file could not be moved (it is then left as it is:
// a damaged store is the player's data and is never deleted).
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file) {
    for (int number = 1; number <= kMaxDamagedCopies; ++number) {
        const std::filesystem::path aside =
            WithSuffix(file, number == 1 ? ".damaged" : ".damaged." + std::to_string(number));
        std::error_code ec;
        // A WAL of an earlier damaged copy keeps its number taken too.
        if (std::filesystem::exists(WithSuffix(aside, "-wal"), ec)) continue;
        bool taken = false;
        if (!RenameNoReplace(file, aside, taken)) {
            if (taken) continue;
            return std::nullopt;
        }
        if (std::filesystem::exists(WithSuffix(file, "-wal"), ec)) {
            bool walTaken = false;
            RenameNoReplace(WithSuffix(file, "-wal"), WithSuffix(aside, "-wal"), walTaken);
        }
        std::filesystem::remove(WithSuffix(file, "-shm"), ec);
        return aside;
    }
    return std::nullopt;
}

// Copies a store we may only read into a fresh in-memory database; null when it cannot be read
// or is not one of ours.
sqlite3* ReadIntoMemory(const std::filesystem::path& file, std::string& message) {
    // immutable: no lock, no journal, nothing written beside the file (its folder may be
    // read-only too). A WAL left by a crash cannot be replayed without writing, so its last
    // changes are not seen.
    const std::string uri = "file:" + file.string() + "?mode=ro&immutable=1";
    sqlite3* source = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::string check;
    if (rc == SQLITE_OK) rc = RunSingle(source, kIntegrityCheck, &check);
    if (rc != SQLITE_OK || check != "ok") {
        message = rc != SQLITE_OK ? (source ? sqlite3_errmsg(source) : sqlite3_errstr(rc)) : check;
        sqlite3_close_v2(source);
        return nullptr;
    }
    sqlite3* memory = nullptr;
    rc = sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(memory, "main", source, "main");
        rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(memory);
        if (backup) sqlite3_backup_finish(backup);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) message = memory ? sqlite3_errmsg(memory) : sqlite3_errstr(rc);
    sqlite3_close_v2(source);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(memory);
        return nullptr;
    }
    sqlite3_extended_result_codes(memory, 1);
    return memory;
}

}  // namespace

std::unique_ptr<Prefs> Prefs::Open(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

    // The journal needs to write the file and files beside it: a store in a folder we may not
    // write is read only, even where the file itself would let SQLite open it for writing.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const bool exists = ::access(file.c_str(), F_OK) == 0;
    OpenResult opened;
    if (exists && (::access(file.c_str(), W_OK) != 0 || ::access(folder.c_str(), W_OK) != 0)) {
        opened.outcome = OpenOutcome::ReadOnly;
        opened.message = "the file or its folder is read-only";
    } else {
        opened = TryOpen(file.string(), false);
    }
    if (opened.outcome == OpenOutcome::Ok) {
        std::unique_ptr<Prefs> prefs(new Prefs(opened.db, file));
        if (prefs->Prepare()) return prefs;
        // The file is a database, but not one of ours (a table of another shape).
        opened.outcome = OpenOutcome::Damaged;
        opened.message = sqlite3_errmsg(opened.db);
    }
    if (opened.outcome == OpenOutcome::ReadOnly) {
        std::string message;
        if (sqlite3* memory = ReadIntoMemory(file, message)) {
            std::unique_ptr<Prefs> prefs(new Prefs(memory, file));
            prefs->_readOnly = true;
            if (prefs->Prepare()) return prefs;
            message = sqlite3_errmsg(memory);
        }
        // Not readable as a store either: it is kept as it is, for the player or a tool to mend.
        opened.outcome = OpenOutcome::Failed;
        opened.message += ", and unreadable: " + message;
    }
    if (opened.outcome == OpenOutcome::Damaged) {
        const auto aside = MoveAside(file);
        if (!aside) {
            opened.outcome = OpenOutcome::Failed;
            opened.message = "damaged, and it cannot be moved aside";
        } else {
            LogWarning("Preference store damaged, moved aside to " + aside->string() + "; starting fresh");
            opened = TryOpen(file.string(), false);
            if (opened.outcome == OpenOutcome::Ok) {
                std::unique_ptr<Prefs> prefs(new Prefs(opened.db, file));
                if (prefs->Prepare()) return prefs;
                opened.message = sqlite3_errmsg(opened.db);
            }
        }
    }
    LogError("Preference store unavailable at " + file.string() + " (" + opened.message +
             "); keeping preferences in memory for this run");
    return OpenInMemory();
}

std::unique_ptr<Prefs> Prefs::OpenInMemory() {
    OpenResult opened = TryOpen(":memory:", true);
    std::unique_ptr<Prefs> prefs(new Prefs(opened.db, {}));
    prefs->Prepare();
    return prefs;
}

Prefs::Prefs(sqlite3* db, std::filesystem::path file) : _db(db), _file(std::move(file)) {}

Prefs::~Prefs() {
    _statements.reset();
    sqlite3_close_v2(_db);
}

bool Prefs::Prepare() {
    auto statements = std::make_unique<Statements>();
    auto prepare = [this](const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
    };
    const bool ok = _db && prepare(kGetSql, &statements->get) && prepare(kSetSql, &statements->set) &&
                    prepare("SELECT 1 FROM prefs WHERE key = ?1", &statements->has) &&
                    prepare("DELETE FROM prefs WHERE key = ?1", &statements->remove) &&
                    prepare("DELETE FROM prefs", &statements->removeAll);
    if (ok) _statements = std::move(statements);
    return ok;
}

void Prefs::NoteUnsavedChange() {
    if (!_readOnly || _warnedReadOnly) return;
    _warnedReadOnly = true;
    LogError("Preference store at " + _file.string() +
             " is read-only: changes are kept for this run only and will not be saved");
}

void Prefs::Report(std::string_view what) {
    // One line a minute for each operation and cause: a full disk must not log every write.
    const int code = _db ? sqlite3_extended_errcode(_db) : 0;
    _throttle.Write(LogLevel::Error, std::string(what) + ":" + std::to_string(code),
                    "Preference store: " + std::string(what) +
                        " failed: " + (_db ? sqlite3_errmsg(_db) : "no database") +
                        (_file.empty() ? "" : "; the game goes on with the values in memory, unsaved"));
}

bool Prefs::ReadValue(std::string_view key, Kind kind, std::string& bytes) {
    if (!_statements) return false;
    if (auto it = _unsaved.find(key); it != _unsaved.end()) {
        if (!it->second || it->second->first != kind) return false;
        bytes = it->second->second;
        return true;
    }
    if (_unsavedDeleteAll) return false;
    sqlite3_stmt* stmt = _statements->get;
    StatementUse use(stmt);
    BindKey(stmt, key);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) Report("read");
        return false;
    }
    // A string written with the sqlite3 tool ("UPDATE prefs SET value='...'", or a row without
    // a kind) is TEXT; it reads as the string it plainly is.
    if (kind == Kind::String && sqlite3_column_type(stmt, 1) == SQLITE_TEXT &&
        (sqlite3_column_type(stmt, 0) == SQLITE_NULL || sqlite3_column_int64(stmt, 0) == static_cast<int>(kind))) {
        const unsigned char* text = sqlite3_column_text(stmt, 1);
        bytes.assign(text ? reinterpret_cast<const char*>(text) : "",
                     static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
        return true;
    }
    if (sqlite3_column_type(stmt, 0) != SQLITE_INTEGER || sqlite3_column_int64(stmt, 0) != static_cast<int>(kind))
        return false;
    if (sqlite3_column_type(stmt, 1) != SQLITE_BLOB) return false;
    const void* data = sqlite3_column_blob(stmt, 1);
    const int size = sqlite3_column_bytes(stmt, 1);
    bytes.assign(data ? static_cast<const char*>(data) : "", data ? static_cast<size_t>(size) : 0);
    return true;
}

bool Prefs::StoreValue(std::string_view key, Kind kind, const void* data, size_t size) {
    sqlite3_stmt* stmt = _statements->set;
    StatementUse use(stmt);
    BindKey(stmt, key);
    sqlite3_bind_int(stmt, 2, static_cast<int>(kind));
    if (size == 0)
        sqlite3_bind_zeroblob(stmt, 3, 0);
    else
        sqlite3_bind_blob64(stmt, 3, data, size, SQLITE_STATIC);
    if (sqlite3_step(stmt) == SQLITE_DONE) return true;
    Report("write");
    return false;
}

bool Prefs::RemoveValue(std::string_view key) {
    sqlite3_stmt* stmt = _statements->remove;
    StatementUse use(stmt);
    BindKey(stmt, key);
    if (sqlite3_step(stmt) == SQLITE_DONE) return true;
    Report("delete");
    return false;
}

void Prefs::SaveUnsaved() {
    if (_unsavedDeleteAll) {
        sqlite3_stmt* stmt = _statements->removeAll;
        StatementUse use(stmt);
        if (sqlite3_step(stmt) != SQLITE_DONE) return;
        _unsavedDeleteAll = false;
    }
    for (auto it = _unsaved.begin(); it != _unsaved.end();) {
        const bool saved =
            it->second ? StoreValue(it->first, it->second->first, it->second->second.data(), it->second->second.size())
                       : RemoveValue(it->first);
        if (!saved) return;
        it = _unsaved.erase(it);
    }
}

void Prefs::WriteValue(std::string_view key, Kind kind, const void* data, size_t size) {
    if (!_statements) return;
    if (StoreValue(key, kind, data, size)) {
        if (auto it = _unsaved.find(key); it != _unsaved.end()) _unsaved.erase(it);
        if (!_unsaved.empty() || _unsavedDeleteAll) SaveUnsaved();
    } else {
        _unsaved.insert_or_assign(std::string(key),
                                  Unsaved(std::in_place, kind, std::string(static_cast<const char*>(data), size)));
    }
    NoteUnsavedChange();
}

bool Prefs::HasKey(std::string_view key) {
    if (!_statements) return false;
    if (auto it = _unsaved.find(key); it != _unsaved.end()) return it->second.has_value();
    if (_unsavedDeleteAll) return false;
    sqlite3_stmt* stmt = _statements->has;
    StatementUse use(stmt);
    BindKey(stmt, key);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Report("lookup");
    return rc == SQLITE_ROW;
}

void Prefs::DeleteKey(std::string_view key) {
    if (!_statements) return;
    if (RemoveValue(key)) {
        if (auto it = _unsaved.find(key); it != _unsaved.end()) _unsaved.erase(it);
    } else {
        _unsaved.insert_or_assign(std::string(key), Unsaved());
    }
    NoteUnsavedChange();
}

void Prefs::DeleteAll() {
    if (!_statements) return;
    _unsaved.clear();
    sqlite3_stmt* stmt = _statements->removeAll;
    StatementUse use(stmt);
    _unsavedDeleteAll = sqlite3_step(stmt) != SQLITE_DONE;
    if (_unsavedDeleteAll) Report("delete all");
    NoteUnsavedChange();
}

void Prefs::Flush() {
    if (!_db || _file.empty() || _readOnly) return;
    const int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) Report("flush");
}

}  // namespace platform
