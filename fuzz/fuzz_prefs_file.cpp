// Fuzzes the settings store's file: arbitrary bytes as prefs.db (and, when the input asks, as
// the write-ahead log beside it) are opened, read, written and reopened, as a damaged disk or a
// foreign tool may leave them. Nothing may crash; the store always opens; a write is read back
// at once and after reopening; and the player's file is never lost: a file the store would not
// take is moved aside whole, byte for byte, as prefs.db.damaged.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Log.h"
#include "platform/Prefs.h"

namespace {

namespace fs = std::filesystem;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// One scratch folder for the run, emptied before each input.
const fs::path& Folder() {
    static const fs::path folder = [] {
        platform::SetLogToStderr(false);
        std::string name = (fs::temp_directory_path() / "ironmoor-fuzz-prefs-XXXXXX").string();
        Check(::mkdtemp(name.data()) != nullptr);
        return fs::path(name);
    }();
    return folder;
}

void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    // The choices come from the input's end, so its start is the file as it would lie on disk.
    const bool withLog = input.ConsumeBool();
    const size_t keyLength = input.ConsumeIntegralInRange<size_t>(0, 16);
    const size_t logLength = withLog ? input.ConsumeIntegralInRange<size_t>(0, 4096) : 0;
    const size_t tail = std::min(input.remaining_bytes(), keyLength + logLength);
    const std::string file = input.ConsumeBytesAsString(input.remaining_bytes() - tail);
    const std::string key = input.ConsumeBytesAsString(keyLength);
    const std::string log = input.ConsumeRemainingBytesAsString();

    const fs::path& folder = Folder();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
    const fs::path db = folder / "prefs.db";
    Write(db, file);
    if (withLog) Write(folder / "prefs.db-wal", log);

    bool saved = false;
    {
        auto prefs = platform::Prefs::Open(db);
        Check(prefs != nullptr);
        prefs->GetInt(key, 1);
        prefs->GetFloat(key, 1.0f);
        prefs->GetString(key, "default");
        prefs->SetString("fuzz", key);
        Check(prefs->GetString("fuzz") == key);
        prefs->SetInt(key, 7);
        Check(prefs->GetInt(key) == 7);
        prefs->Flush();
        saved = !prefs->File().empty() && !prefs->ReadOnly();
        if (fs::exists(folder / "prefs.db.damaged", ec)) Check(Read(folder / "prefs.db.damaged") == file);
    }
    // What the first opening saved is there at the next.
    auto again = platform::Prefs::Open(db);
    Check(again != nullptr);
    if (saved) Check(again->GetInt(key, -1) == 7);
    return 0;
}
