// The preference store of the browser build: the same class and promise as the desktop's, kept in
// the page's localStorage instead of a database file.
//
// localStorage writes are synchronous: when Set returns, the browser holds the value and it is
// there after a reload or after the tab is closed, which is the desktop store's promise. Each key
// is one localStorage entry named after the store's file, so two stores never share keys; its
// value is the kind's digit and the bytes in hexadecimal, so any string (NUL bytes included)
// round-trips. Reads are served from a copy loaded at open.
#include <emscripten.h>

#include <cstring>
#include <map>

#include "platform/Compat.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace platform {

// The store's own state: the desktop build keeps its statements here, this one keeps the values.
struct Prefs::Statements {
    std::string prefix;  // "" for a store in memory only
    std::map<std::string, std::pair<Kind, std::string>, std::less<>> values;
};

namespace {

// clang-format off
EM_JS(int, ironmoor_storage_set, (const char* key, const char* value), {
    try { localStorage.setItem(UTF8ToString(key), UTF8ToString(value)); return 1; } catch (e) { return 0; }
});
EM_JS(void, ironmoor_storage_remove, (const char* key), {
    try { localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
});
// Every entry whose name starts with the prefix, as "name\nvalue\n" lines (names hold no newline:
// they are written hex-encoded), in a buffer the caller frees.
EM_JS(char*, ironmoor_storage_list, (const char* prefix), {
    var p = UTF8ToString(prefix), out = "";
    try {
        for (var i = 0; i < localStorage.length; ++i) {
            var k = localStorage.key(i);
            if (k !== null && k.startsWith(p)) out += k.substring(p.length) + "\n" + localStorage.getItem(k) + "\n";
        }
    } catch (e) {}
    var size = lengthBytesUTF8(out) + 1, buffer = _malloc(size);
    stringToUTF8(out, buffer, size);
    return buffer;
});
// clang-format on

std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool Unhex(std::string_view text, std::string& out) {
    if (text.size() % 2) return false;
    auto nibble = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

}  // namespace

std::unique_ptr<Prefs> Prefs::Open(const std::filesystem::path& file) {
    std::unique_ptr<Prefs> prefs(new Prefs(nullptr, file));
    prefs->_statements->prefix = "ironmoor:" + file.string() + ":";
    char* listed = ironmoor_storage_list(prefs->_statements->prefix.c_str());
    std::string_view rest(listed);
    while (!rest.empty()) {
        const size_t a = rest.find('\n');
        const size_t b = a == std::string_view::npos ? a : rest.find('\n', a + 1);
        if (b == std::string_view::npos) break;
        std::string key, bytes;
        const std::string_view name = rest.substr(0, a), value = rest.substr(a + 1, b - a - 1);
        rest.remove_prefix(b + 1);
        if (value.empty() || value[0] < '1' || value[0] > '3' || !Unhex(name, key) || !Unhex(value.substr(1), bytes)) {
            LogWarning("Preference store: ignoring an unreadable entry");
            continue;
        }
        prefs->_statements->values[key] = {static_cast<Kind>(value[0] - '0'), bytes};
    }
    std::free(listed);
    return prefs;
}

std::unique_ptr<Prefs> Prefs::OpenInMemory() { return std::unique_ptr<Prefs>(new Prefs(nullptr, {})); }

Prefs::Prefs(sqlite3* db, std::filesystem::path file)
    : _db(db), _file(std::move(file)), _statements(std::make_unique<Statements>()) {}

// The desktop store's database handle stays null here.
Prefs::~Prefs() { (void)_db; }

bool Prefs::Prepare() { return true; }

void Prefs::NoteUnsavedChange() {
    if (!_readOnly || _warnedReadOnly) return;
    _warnedReadOnly = true;
    LogError("Preference store: the browser's storage refuses writes; changes last for this visit only");
}

void Prefs::Report(std::string_view what) {
    _throttle.Write(LogLevel::Error, what, "Preference store: " + std::string(what) + " failed");
}

bool Prefs::ReadValue(std::string_view key, Kind kind, std::string& bytes) {
    auto it = _statements->values.find(key);
    if (it == _statements->values.end() || it->second.first != kind) return false;
    bytes = it->second.second;
    return true;
}

void Prefs::WriteValue(std::string_view key, Kind kind, const void* data, size_t size) {
    std::string bytes(static_cast<const char*>(data), size);
    if (!_statements->prefix.empty()) {
        const std::string name = _statements->prefix + Hex(key);
        const std::string value = std::to_string(static_cast<int>(kind)) + Hex(bytes);
        // Storage full or blocked (a private window, a policy): the store goes on in memory.
        if (!ironmoor_storage_set(name.c_str(), value.c_str())) _readOnly = true;
        NoteUnsavedChange();
    }
    _statements->values[std::string(key)] = {kind, std::move(bytes)};
}

bool Prefs::HasKey(std::string_view key) { return _statements->values.find(key) != _statements->values.end(); }

void Prefs::DeleteKey(std::string_view key) {
    auto it = _statements->values.find(key);
    if (it == _statements->values.end()) return;
    if (!_statements->prefix.empty()) ironmoor_storage_remove((_statements->prefix + Hex(key)).c_str());
    _statements->values.erase(it);
}

void Prefs::DeleteAll() {
    if (!_statements->prefix.empty())
        for (auto& [key, value] : _statements->values)
            ironmoor_storage_remove((_statements->prefix + Hex(key)).c_str());
    _statements->values.clear();
}

// Every write is already in the browser's storage when it returns.
void Prefs::Flush() {}

}  // namespace platform
