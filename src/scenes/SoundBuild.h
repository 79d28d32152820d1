// The sound controller object both scenes build (it keeps only the first one for the process).
#pragma once

namespace platform {
class World;
}

namespace scenes {

// Builds the "SoundController" object with its clips and the start tune's source.
void BuildSoundController(platform::World& world);

}  // namespace scenes
