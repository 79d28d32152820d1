// Fuzzes the preference store's value decoding: arbitrary kinds and value bytes, of any SQLite
// storage class, are written straight into the store with raw SQL (as a damaged disk or a
// foreign tool might leave them), then read back with every getter. Nothing may crash, and a
// getter answers either the one value the bytes encode for its type or its default.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <bit>
#include <cstring>
#include <memory>
#include <string>

#include "platform/Log.h"
#include "platform/Prefs.h"

namespace {

// One store for the whole run, in memory and kept open: rows are planted through the store's
// own connection, so an input costs no file system work and no reopening.
platform::Prefs& Store() {
    static const std::unique_ptr<platform::Prefs> store = [] {
        platform::SetLogToStderr(false);
        return platform::Prefs::OpenInMemory();
    }();
    return *store;
}

void BindArbitrary(sqlite3_stmt* stmt, int index, FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange<int>(0, 4)) {
        case 0:
            sqlite3_bind_int64(
                stmt, index, input.ConsumeIntegralInRange<int64_t>(-2, 5) * (input.ConsumeBool() ? 1 : 1'000'000'007));
            break;
        case 1: sqlite3_bind_double(stmt, index, input.ConsumeFloatingPoint<double>()); break;
        case 2: {
            const std::string text = input.ConsumeRandomLengthString(64);
            sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
        case 3: {
            const std::string bytes = input.ConsumeRandomLengthString(64);
            sqlite3_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: sqlite3_bind_null(stmt, index); break;
    }
}

// What the store may answer for a row holding (kind, value), following its documented encoding.
struct Row {
    bool isIntegerKind = false;
    bool isNullKind = false;
    int64_t kind = 0;
    bool isBlob = false;
    bool isText = false;
    std::string bytes;
};

Row ReadBack(sqlite3* db, const std::string& key) {
    Row row;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        row.isIntegerKind = sqlite3_column_type(stmt, 0) == SQLITE_INTEGER;
        row.isNullKind = sqlite3_column_type(stmt, 0) == SQLITE_NULL;
        row.kind = sqlite3_column_int64(stmt, 0);
        row.isBlob = sqlite3_column_type(stmt, 1) == SQLITE_BLOB;
        row.isText = sqlite3_column_type(stmt, 1) == SQLITE_TEXT;
        const void* data = sqlite3_column_blob(stmt, 1);
        if (data) row.bytes.assign(static_cast<const char*>(data), static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
    }
    sqlite3_finalize(stmt);
    return row;
}

uint32_t LittleEndian32(const std::string& b) {
    return uint32_t(uint8_t(b[0])) | uint32_t(uint8_t(b[1])) << 8 | uint32_t(uint8_t(b[2])) << 16 |
           uint32_t(uint8_t(b[3])) << 24;
}

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string key = input.ConsumeRandomLengthString(16);

    platform::Prefs& prefs = Store();
    sqlite3* db = prefs.RawConnection();
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
    sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    BindArbitrary(insert, 2, input);
    BindArbitrary(insert, 3, input);
    sqlite3_step(insert);
    sqlite3_finalize(insert);
    const Row row = ReadBack(db, key);

    const int asInt = prefs.GetInt(key, -7);
    const float asFloat = prefs.GetFloat(key, -7.0f);
    const std::string asString = prefs.GetString(key, "default");
    prefs.HasKey(key);

    const bool fourBytes = row.isBlob && row.bytes.size() == 4;
    if (row.isIntegerKind && row.kind == 1 && fourBytes)
        Check(asInt == static_cast<int>(LittleEndian32(row.bytes)));
    else
        Check(asInt == -7);
    if (row.isIntegerKind && row.kind == 2 && fourBytes)
        Check(std::bit_cast<uint32_t>(asFloat) == LittleEndian32(row.bytes));
    else
        Check(asFloat == -7.0f);
    // A string row is a blob of kind 3, or text (what the sqlite3 tool writes) of kind 3 or none.
    const bool stringKind = row.isIntegerKind && row.kind == 3;
    if ((stringKind && row.isBlob) || (row.isText && (stringKind || row.isNullKind)))
        Check(asString == row.bytes);
    else
        Check(asString == "default");

    prefs.DeleteAll();
    return 0;
}
