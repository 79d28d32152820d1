// The art atlas's picture, checked from its header before it is decoded: an atlas.png that claims
// 16384 x 16384 (a gigabyte of pixels) is refused with one warning and the sprites draw as
// placeholders; the shipped-size test art loads as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Log.h"
#include "platform/Picture.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/sdl/HeadlessFixture.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"

namespace testing_support {
namespace {

class AtlasPicture : public EngineFixture {
protected:
    // Starts the headless platform on `assets`, capturing what it logs.
    void Open(const std::filesystem::path& assets) {
        platform::SdlPlatform::Options options;
        options.headless = true;
        options.assetsDir = assets;
        options.windowWidth = 64;
        options.windowHeight = 36;
        sdl = platform::SdlPlatform::Create(world, options);
        ASSERT_TRUE(sdl);
    }
    ~AtlasPicture() override { sdl.reset(); }

    platform::LogCapture log;
    std::unique_ptr<platform::SdlPlatform> sdl;
};

TEST_F(AtlasPicture, OneClaimingSixteenThousandPixelsSquareIsRefusedFromItsHeaderWithOneWarning) {
    ScratchDir assets("ironmoor_atlas_");
    std::filesystem::create_directories(assets.Path() / "art");
    std::filesystem::copy_file(TestArtDir() / "art/atlas.json", assets.Path() / "art/atlas.json");
    // A real PNG's signature and header, its size changed to 16384 x 16384 (the CRC is not read).
    platform::Picture one;
    one.width = one.height = 1;
    one.rgba = {1, 2, 3, 255};
    std::vector<uint8_t> png = platform::EncodePng(one);
    for (size_t at : {16u, 20u}) png[at] = 0, png[at + 1] = 0, png[at + 2] = 0x40, png[at + 3] = 0;
    std::ofstream(assets.Path() / "art/atlas.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    Open(assets.Path());
    const std::string refused = "Art: the atlas picture " + (assets.Path() / "art/atlas.png").string() +
                                " is refused: PNG is 16384 x 16384 pixels, past the limit of 4096 x 4096 for the "
                                "art atlas; sprites draw as placeholders";
    EXPECT_EQ(log.Count(refused), 1);
    int warnings = 0;
    for (const auto& line : log.Lines()) warnings += line.level != platform::LogLevel::Info;
    EXPECT_EQ(warnings, 1);
}

TEST_F(AtlasPicture, TheTestArtLoadsWithoutAWord) {
    Open(TestArtDir());
    for (const auto& line : log.Lines()) EXPECT_EQ(line.level, platform::LogLevel::Info) << line.text;
}

}  // namespace
}  // namespace testing_support
