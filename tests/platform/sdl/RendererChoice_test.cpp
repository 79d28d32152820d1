// What `--renderer auto` counts as a software rasteriser, and the frame the platform presents
// off-screen.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/SdlPlatform.h"

using platform::SdlPlatform;

namespace {
// Feeds OpenGL renderer names to the platform's check for software rasterisers and compares each
// answer with the one in the table.
struct Case {
    const char* name;
    const char* glRenderer;
    bool software;
};
class SoftwareRasterizer : public ::testing::TestWithParam<Case> {};
}  // namespace

TEST_P(SoftwareRasterizer, IsRecognisedByTheRendererName) {
    EXPECT_EQ(SdlPlatform::IsSoftwareRasterizer(GetParam().glRenderer), GetParam().software);
}

// The upper-case entry shows that case is ignored. The AMD one mentions LLVM although it is real
// hardware, so matching on "llvm" alone would be wrong. An empty name counts as hardware.
INSTANTIATE_TEST_SUITE_P(
    Names, SoftwareRasterizer,
    ::testing::Values(Case{"Llvmpipe", "llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"Softpipe", "softpipe", true},
                      Case{"Swrast", "Mesa DRI swrast", true}, Case{"SoftwareRasterizer", "Software Rasterizer", true},
                      Case{"UpperCase", "LLVMPIPE", true},
                      Case{"Intel", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                      Case{"Nvidia", "NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
                      Case{"Amd", "AMD Radeon RX 6600 (navi23, LLVM 15.0.7, DRM 3.49, 6.1.0)", false},
                      Case{"Unknown", "", false}),
    [](const auto& info) { return std::string(info.param.name); });
