// The pixel-art scale check: each picture's canvas rectangle against its atlas frame.
#include "support/PixelArtScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ui/UI.h"

namespace testing_support {

void CollectOffScale(const platform::GameObject& o, const platform::SpriteAtlas& atlas, std::vector<std::string>& out) {
    auto* image = o.GetComponent<platform::Image>();
    auto* rect = o.GetComponent<platform::RectTransform>();
    // The lookup runs only when the object has both a picture and a rectangle; a sprite the atlas
    // does not know is skipped and not reported.
    if (const platform::SpriteFrame* frame = image && rect ? atlas.Find(image->sprite) : nullptr) {
        platform::Rect r = rect->CanvasRect();
        float sx = r.Width() / static_cast<float>(frame->w), sy = r.Height() / static_cast<float>(frame->h);
        // A 12 x 12 frame drawn at 36 x 36 has scale 3 and passes; 36 x 24 (3 and 2) and 18 x 18
        // (1.5) are reported. The test against 1 also catches a collapsed rectangle, whose scale
        // of 0 is a whole number.
        if (sx < 1 || std::abs(sx - sy) > 1e-3f || std::abs(sx - std::round(sx)) > 1e-3f)
            out.push_back(o.name + " (" + image->sprite + ")");
    }
    for (int i = 0; i < o.transform().ChildCount(); ++i)
        CollectOffScale(o.transform().GetChild(i)->gameObject(), atlas, out);
}

platform::SpriteAtlas ShippedAtlas() {
    std::ifstream in(std::filesystem::path(IRONMOOR_ASSETS_DIR) / "art" / "atlas.json");
    std::stringstream text;
    text << in.rdbuf();
    platform::SpriteAtlas atlas;
    // EXPECT is needed here because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(atlas.LoadFromJson(text.str()));
    return atlas;
}

}  // namespace testing_support
