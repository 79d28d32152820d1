// Checks that pixel art is drawn at one whole-number scale, against the shipped sprite atlas.
//
// Guarantees: CollectOffScale walks the whole subtree, shown or not, so a popup or a locked slot
// that is hidden at the time of the check is still checked. Assumes: IRONMOOR_ASSETS_DIR names
// the game's assets folder.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/render/SpriteAtlas.h"

namespace testing_support {

// Names of the pictures under o (shown or not) that the atlas would draw at anything but one
// whole-number scale on both axes: pixel art must not be stretched unevenly.
void CollectOffScale(const platform::GameObject& o, const platform::SpriteAtlas& atlas, std::vector<std::string>& out);

// The atlas the game ships; a failed load fails the calling test.
platform::SpriteAtlas ShippedAtlas();

}  // namespace testing_support
