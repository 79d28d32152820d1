// DataFolder: XDG resolution, name checks and atomic whole-file I/O.
//
// Guarantees: WriteFileAtomically writes a uniquely named temporary file beside the target,
// fsyncs it, renames it over the target and fsyncs the folder, so the target is either the old
// or the new content after a crash; the temporary file is removed on every failure path.
// Assumes: POSIX rename semantics (Linux); names are UTF-8 or plain bytes, never interpreted.
#include "platform/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/Log.h"

namespace platform {
namespace {

std::filesystem::path HomeFolder() {
    // An empty HOME counts as unset.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // Services started without a login environment have no HOME; the password database knows.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // The call also returns 0 when the user has no entry, so found has to be tested as well. The
    // path is copied out before the buffer it points into goes away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

// A single write may take fewer bytes than asked: if 4096 of 10000 are accepted, the loop goes on
// with the other 5904. A call interrupted by a signal is simply repeated.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A rename is a change to the folder, so the folder needs its own fsync to make it last. Failure
// is ignored, as the new file is already in place by then. A bare file name has an empty parent,
// hence ".".
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::filesystem::path DataFolder::DefaultPath() {
    // The XDG base directory rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "ironmoor";
    const std::filesystem::path home = HomeFolder();
    // Joining onto an empty path would give a relative ".local/share/ironmoor" under the working
    // directory.
    if (home.empty()) return {};
    return home / ".local" / "share" / "ironmoor";
}

std::optional<DataFolder> DataFolder::Open(const std::filesystem::path& explicitDir) {
    const std::filesystem::path root = explicitDir.empty() ? DefaultPath() : explicitDir;
    if (root.empty()) {
        LogError("Data folder unavailable: neither XDG_DATA_HOME nor a home folder is known");
        return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    if (ec || !std::filesystem::is_directory(root, ec)) {
        LogError("Data folder unavailable at " + root.string() + " (" + ec.message() + ")");
        return std::nullopt;
    }
    return DataFolder(root);
}

DataFolder::DataFolder(std::filesystem::path root) : _root(std::move(root)) {}

bool DataFolder::IsSafeRelativeName(std::string_view name) {
    // Joining an absolute path replaces the left side, so a leading slash would discard the root
    // in Join. A NUL would cut the name short once it is passed on as a C string.
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // The bound includes size() so that a trailing slash is caught: "Apps/" leaves start at 5,
    // equal to the size, and the empty last part is refused. "Apps/17.png" yields "Apps" and
    // "17.png", then start is 12 and the loop ends.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> DataFolder::Join(std::string_view relativeName) const {
    if (!IsSafeRelativeName(relativeName)) return std::nullopt;
    return _root / std::filesystem::path(std::string(relativeName));
}

bool DataFolder::WriteFile(std::string_view relativeName, std::span<const uint8_t> bytes) const {
    const auto file = Join(relativeName);
    return file && WriteFileAtomically(*file, bytes);
}

bool DataFolder::WriteFile(std::string_view relativeName, std::string_view text) const {
    return WriteFile(relativeName, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::optional<std::vector<uint8_t>> DataFolder::ReadFile(std::string_view relativeName) const {
    const auto file = Join(relativeName);
    if (!file) return std::nullopt;
    return ReadWholeFile(*file);
}

bool DataFolder::WriteFileAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
    static std::atomic<uint64_t> counter{0};
    std::error_code ec;
    const std::filesystem::path folder = file.parent_path();
    // The error is not examined: if the folder is missing, opening the temporary file fails below.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);

    std::filesystem::path temp = file;
    // For example "a.json" becomes "a.json.tmp-4242-0". The process id separates processes and the
    // counter separates calls within one. Staying in the target's folder matters because rename
    // cannot cross file systems.
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The content must reach the disk before the rename; otherwise a crash could leave the
    // target's name on incomplete data.
    bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even when writing failed.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

std::optional<std::vector<uint8_t>> DataFolder::ReadWholeFile(const std::filesystem::path& file) {
    std::error_code ec;
    // Turns away folders and other special files before a stream is opened on them.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file gives an empty vector, which callers can tell apart from nullopt.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace platform
