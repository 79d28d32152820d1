// The gallery: every sprite and animation gets a tile, and a tap on a sound tile plays it.
#include <gtest/gtest.h>

#include <fstream>

#include "HeadlessFixture.h"
#include "platform/Resources.h"
#include "platform/audio/AudioSource.h"
#include "platform/sdl/GalleryScene.h"
#include "platform/sdl/SdlText.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"

using namespace platform;

namespace {
// Builds the gallery scene on a headless platform and checks its tiles. One fixture assembles a
// temporary asset folder from the test art and a tiny silent sound, then taps that sound's tile
// and watches the speaker. The other fixture loads the shipped assets and measures the sound tiles
// and their names. In both, the world's asset root is set before the scene is registered and
// loaded.
std::filesystem::path GalleryAssets() {
    auto dir = std::filesystem::temp_directory_path() / "ironmoor_gallery_assets";
    // Clears what an interrupted run may have left, since copying onto existing files would fail.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "sounds");
    std::filesystem::copy(testing_support::TestArtDir() / "art", dir / "art");
    std::ofstream out(dir / "sounds" / "click.wav", std::ios::binary);
    const unsigned char header[44] =
        {
            'R', 'I', 'F', 'F', 36 + 200, 0, 0,   0,   'W', 'A',  'V',  'E', 'f', 'm',  't',
            ' ', 16,  0,   0,   0,        1, 0,   1,   0,   0x40, 0x1f, 0,   0,   0x80, 0x3e,
            0,   0,   2,   0,   16,       0, 'd', 'a', 't', 'a',  200,  0,   0,   0};  // 8 kHz mono, 100 samples
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    out << std::string(200, '\0');
    return dir;
}
}  // namespace

class GallerySceneTest : public testing_support::HeadlessFixture {
protected:
    // The folder is built while the base class's arguments are evaluated, so it is complete before
    // the platform is created from it.
    GallerySceneTest() : HeadlessFixture(1280, 720, GalleryAssets()) {
        world.Assets().SetRoot(std::filesystem::temp_directory_path() / "ironmoor_gallery_assets");
    }
    // Deletes whatever folder the asset root names, with all its contents, so a test on this
    // fixture must not point the root anywhere else.
    ~GallerySceneTest() override { std::filesystem::remove_all(world.Assets().Root()); }
};

TEST_F(GallerySceneTest, ShowsEverySpriteAndAnimationAndPlaysATappedSound) {
    ASSERT_TRUE(sdl);
    RegisterGalleryScene(world);
    world.LoadSceneNow(kGallerySceneName);
    for (const char* name : {"GallerySprite_brick", "GallerySprite_steel", "GallerySprite_tank", "GallerySprite_dot",
                             "GalleryAnim_blink", "GalleryButton", "GalleryJoystick", "GalleryScroll", "GalleryHold"})
        EXPECT_NE(world.Find(name), nullptr) << name;
    Frames(1);
    auto* speaker = world.Find("GallerySpeaker")->GetComponent<AudioSource>();
    EXPECT_FALSE(speaker->IsPlaying());
    // The tap goes through the event system by object name, so it exercises the tile's own
    // handling rather than calling the speaker directly.
    ASSERT_TRUE(world.Service<EventSystem>()->TapObject("GallerySound_click"));
    Frames(1);
    EXPECT_EQ(speaker->clip, "click");
    EXPECT_TRUE(speaker->IsPlaying());  // silent, for the clip's 12.5 ms
    // The clip is shorter than one frame of 1/60 s, about 16.7 ms, so one more frame is enough to
    // end it.
    Frames(1);
    EXPECT_FALSE(speaker->IsPlaying());
}

// The shipped sounds' names on their tiles: no two tiles overlap and every name fits its tile.
class GallerySoundTiles : public testing_support::HeadlessFixture {
protected:
    GallerySoundTiles() : HeadlessFixture(1280, 720, IRONMOOR_ASSETS_DIR) {
        world.Assets().SetRoot(IRONMOOR_ASSETS_DIR);
    }
};

TEST_F(GallerySoundTiles, NamesFitTheirTilesAndTilesDoNotOverlap) {
    ASSERT_TRUE(sdl);
    RegisterGalleryScene(world);
    world.LoadSceneNow(kGallerySceneName);
    Frames(1);
    std::vector<std::pair<std::string, Rect>> tiles;
    for (auto* o : world.FindObjectsOfType<Button>())
        if (o->gameObject().name.rfind("GallerySound_", 0) == 0)
            tiles.push_back({o->gameObject().name, o->gameObject().GetComponent<RectTransform>()->CanvasRect()});
    // Without a minimum number of tiles the loops below could pass by checking nothing.
    ASSERT_GE(tiles.size(), 5u);
    // Gets no renderer because it is only used to measure text here, not to draw it.
    SdlText text(nullptr, SdlText::DefaultRegularFont(), SdlText::DefaultBoldFont());
    for (size_t i = 0; i < tiles.size(); ++i) {
        auto& [name, r] = tiles[i];
        auto* label = world.Find(name)->FindChild("Label")->GetComponent<Text>();
        Vec2 size = text.Measure(label->text, label->fontSize, label->bold);
        EXPECT_LE(size.x, r.Width()) << label->text;
        // Starts after i, so each pair is compared once and no tile is compared with itself.
        for (size_t j = i + 1; j < tiles.size(); ++j) {
            auto& o = tiles[j].second;
            // Two tiles are apart if one ends where the other begins, or earlier, on either axis.
            // Shared edges are allowed: an xMax of 100 beside an xMin of 100 passes.
            bool apart = r.xMax <= o.xMin || o.xMax <= r.xMin || r.yMax <= o.yMin || o.yMax <= r.yMin;
            EXPECT_TRUE(apart) << name << " and " << tiles[j].first;
        }
    }
}
