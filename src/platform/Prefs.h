// Prefs: the game's typed key-value preference store (32-bit int, 32-bit float, string).
//
// Guarantees: every Set is committed before it returns, so a process that is killed right after
// a Set (SIGKILL, a crash) finds the value at the next start; Flush additionally checkpoints the
// write-ahead log into the database file and syncs it, so flushed values also survive a power
// loss. A key holding another type than the one asked for reads as the default. Keys are
// case-sensitive. A damaged store file is moved aside and a fresh store started, with a warning;
// every damaged file is kept ("prefs.db.damaged", then "prefs.db.damaged.2", ...), none is ever
// overwritten or deleted. A store the process may read but not write (a write-protected file or
// folder) is read into memory: its values are there, changes last for the run, and the first
// change logs one error saying they will not be saved. A write that fails (a full disk, the
// process's file-size limit) keeps its value in memory: the run reads it back and goes on, a
// later successful write saves the values held so far, and each kind of failure logs one error
// line a minute (LogThrottle), not one a write.
// Assumes: one owner thread; one process has the file open at a time: the store keeps the file
// locked while it is open, and a second process opening the same file gets an in-memory store
// with an error in the log.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class Prefs {
public:
    // Opens (or creates, with its folders) the store at `file`. Never returns null: a damaged file
    // is moved aside and started afresh; a file that cannot be opened at all (no permission, no
    // space) leaves an in-memory store for this run, with an error in the log.
    static std::unique_ptr<Prefs> Open(const std::filesystem::path& file);
    // Opens a store that lives in memory only; for tests and tools.
    static std::unique_ptr<Prefs> OpenInMemory();

    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Reads an integer; `def` when absent or of another type.
    int GetInt(std::string_view key, int def = 0);
    // Reads a float; `def` when absent or of another type.
    float GetFloat(std::string_view key, float def = 0);
    // Reads a string; `def` when absent or of another type. A string stored as SQLite text by
    // hand (the sqlite3 tool) reads too.
    std::string GetString(std::string_view key, std::string_view def = "");
    // Writes an integer, replacing any value of any type under the key.
    void SetInt(std::string_view key, int value);
    // Writes a float, replacing any value of any type under the key.
    void SetFloat(std::string_view key, float value);
    // Writes a string, replacing any value of any type under the key.
    void SetString(std::string_view key, std::string_view value);
    // True when the key holds a value of any type.
    bool HasKey(std::string_view key);
    // Removes the key; nothing happens when it is absent.
    void DeleteKey(std::string_view key);
    // Removes every key.
    void DeleteAll();
    // Moves everything written so far into the database file itself and syncs it to disk.
    void Flush();

    // The file behind the store; empty for an in-memory store.
    const std::filesystem::path& File() const { return _file; }
    // True when the store was read from a file that cannot be written: nothing is saved.
    bool ReadOnly() const { return _readOnly; }
    // The store's own connection, for fuzzers and tests that plant rows no setter would write.
    sqlite3* RawConnection() { return _db; }
    // The clock that paces the failure lines; for tests.
    void SetLogClock(LogThrottle::Clock clock) { _throttle = LogThrottle(std::move(clock)); }
    // Changes whose write failed and that live in memory only, for now.
    size_t UnsavedChanges() const { return _unsaved.size(); }

private:
    enum class Kind : int { Int = 1, Float = 2, String = 3 };
    struct Statements;

    Prefs(sqlite3* db, std::filesystem::path file);
    bool Prepare();
    bool ReadValue(std::string_view key, Kind kind, std::string& bytes);
    void WriteValue(std::string_view key, Kind kind, const void* data, size_t size);
    // One statement's write; false when it failed (and was reported).
    bool StoreValue(std::string_view key, Kind kind, const void* data, size_t size);
    bool RemoveValue(std::string_view key);
    // Writes what an earlier failure left in memory, after a write has gone through again.
    void SaveUnsaved();
    void Report(std::string_view what);
    void NoteUnsavedChange();

    // A value kept in memory because its write failed; nullopt is a key deleted in memory.
    using Unsaved = std::optional<std::pair<Kind, std::string>>;

    sqlite3* _db = nullptr;
    std::filesystem::path _file;
    std::unique_ptr<Statements> _statements;
    bool _readOnly = false;
    bool _warnedReadOnly = false;
    std::map<std::string, Unsaved, std::less<>> _unsaved;
    // A DeleteAll whose write failed: keys the memory does not hold read as absent.
    bool _unsavedDeleteAll = false;
    LogThrottle _throttle;
};

}  // namespace platform
