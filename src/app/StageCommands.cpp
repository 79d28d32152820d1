/*
 * Converts between stage files and share codes for the command line. Both functions read and check
 * their whole input before giving any output. Each returns the process's exit status: 0 when done,
 * or 2 after one message on standard error.
 */
#include "app/StageCommands.h"

#include <cstdio>

#include "battle/StageCode.h"
#include "battle/StageLibrary.h"

namespace app {

int ExportStageCode(const std::string& file) {
    std::string error;
    auto map = StageLibrary::ReadFile(file, error);
    if (!map) {
        std::fprintf(stderr, "ironmoor: the stage file %s %s\n", file.c_str(), error.c_str());
        return 2;
    }
    const auto code = stagerules::StageCode::Write(*map);
    if (!code) {
        std::fprintf(stderr, "ironmoor: the stage file %s has problems and no code\n", file.c_str());
        return 2;
    }
    // Only the code goes to standard output, so a shell can capture it as it stands.
    std::printf("%s\n", code->c_str());
    return 0;
}

int ImportStageCode(const std::string& code, const std::string& file) {
    stagerules::StageMap map;
    const auto error = stagerules::StageCode::Read(code, map);
    if (error != stagerules::CodeError::None) {
        std::fprintf(stderr, "ironmoor: %s (%s)\n", stagerules::StageCode::kBadCodeMessage.data(),
                     stagerules::StageCode::ErrorName(error));
        return 2;
    }
    if (!StageLibrary::WriteFile(file, map)) {
        std::fprintf(stderr, "ironmoor: cannot write the stage file %s\n", file.c_str());
        return 2;
    }
    return 0;
}

}  // namespace app
