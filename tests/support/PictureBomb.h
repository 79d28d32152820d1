// The picture bomb of the promotion's tests: a real PNG of 65 kB (tests/data/pictures) that
// decodes to 4096 x 4096 pixels, 64 MB, and the reason a download of it is refused.
#pragma once

#include <filesystem>
#include <string>

#include "platform/DataFolder.h"

namespace testing_support {

inline std::string PictureBomb() {
    const auto bytes = platform::DataFolder::ReadWholeFile(std::filesystem::path(IRONMOOR_SOURCE_DIR) /
                                                           "tests/data/pictures/claims-4096x4096.png");
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}
inline constexpr const char* kPictureBombRefusal =
    "PNG is 4096 x 4096 pixels, past the limit of 4 megapixels for downloaded pictures";

}  // namespace testing_support
