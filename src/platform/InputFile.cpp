/*
 * Loads a whole file into a string under a byte limit. The file is opened first and then checked
 * through its descriptor, so the checks and the reads concern the same file even if the path is
 * replaced meanwhile. On every failure the output is left empty.
 */
#include "platform/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

InputFileStatus ReadInputFile(const std::filesystem::path& file, size_t maxBytes, std::string& out) {
    out.clear();
    // Without O_NONBLOCK, opening a pipe that has no writer would wait here, before the type
    // check.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return InputFileStatus::Unreadable;
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return InputFileStatus::Unreadable;
    if (!S_ISREG(info.st_mode)) return InputFileStatus::NotRegular;
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes) return InputFileStatus::TooLarge;

    // One byte beyond the limit is asked for, so a file that grew since fstat is noticed.
    out.resize(static_cast<size_t>(info.st_size) + 1);
    size_t got = 0;
    for (;;) {
        // A full buffer must grow before the next read, since asking for 0 bytes returns 0 and
        // would pass for the end of the file. With a reported size of 0 the buffer goes 1, 3, 7
        // and so on, capped at maxBytes + 1.
        if (got == out.size()) {
            if (out.size() > maxBytes) {
                out.clear();
                return InputFileStatus::TooLarge;
            }
            out.resize(std::min(maxBytes + 1, out.size() * 2 + 1));
        }
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.clear();
            return InputFileStatus::Unreadable;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    if (got > maxBytes) {
        out.clear();
        return InputFileStatus::TooLarge;
    }
    out.resize(got);
    return InputFileStatus::Ok;
}

std::string DescribeInputFileStatus(InputFileStatus status, size_t maxBytes) {
    switch (status) {
        case InputFileStatus::Ok: return "is read";
        case InputFileStatus::NotRegular: return "is not a regular file";
        case InputFileStatus::TooLarge: return "is larger than " + std::to_string(maxBytes) + " bytes";
        case InputFileStatus::Unreadable: break;
    }
    return "cannot be read";
}

}  // namespace platform
