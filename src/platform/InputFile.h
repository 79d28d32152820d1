// InputFile: reading a whole file that comes from outside the game (a script, a stage map, the
// art atlas, a cache, a schedule) with a size limit.
//
// Guarantees: only regular files are read; a folder, a pipe or a device is refused at once and
// never blocks the caller (the file is opened non-blocking and checked before any read). A file
// larger than the limit is refused before it is read, and one that grows past it while being read
// is refused too, so memory stays within the limit whatever the file does. The text is read into
// one buffer of its own size: no stream copies.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

enum class InputFileStatus { Ok, Unreadable, NotRegular, TooLarge };

// Reads the whole of `file` into `out` when it is a regular file of at most `maxBytes`.
InputFileStatus ReadInputFile(const std::filesystem::path& file, size_t maxBytes, std::string& out);

// A short English reason for a status other than Ok ("is not a regular file", "is larger than
// 16777216 bytes", "cannot be read"), to follow the file's name in a message.
std::string DescribeInputFileStatus(InputFileStatus status, size_t maxBytes);

}  // namespace platform
