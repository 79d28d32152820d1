// The art atlas document sits beside the game's art and may be edited by hand: any bytes are
// read as an atlas and an animation library, or refused, never a crash. A refused document
// leaves the atlas as it was.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/render/AnimationLibrary.h"
#include "platform/render/SpriteAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    platform::SpriteAtlas atlas;
    atlas.Add("kept", {});
    if (!atlas.LoadFromJson(json) && !atlas.Find("kept")) __builtin_trap();
    platform::AnimationLibrary animations;
    animations.LoadFromJson(json);
    for (const auto& state : animations.States())
        if (!animations.Find(state)) __builtin_trap();
    return 0;
}
