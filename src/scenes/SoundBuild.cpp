/*
 * Creates one object for the sound controller and a child holding the start tune's audio source,
 * then links that source to the controller, which needs both its clips and this reference.
 */
#include "scenes/SoundBuild.h"

#include "frontend/SoundController.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"

namespace scenes {

void BuildSoundController(platform::World& world) {
    auto* o = world.CreateObject("SoundController");
    auto* sound = o->AddComponent<SoundController>();
    sound->Clips = SoundController::DefaultClips();
    auto* jingle = world.CreateObject("AudioStartGame", &o->transform());
    auto* source = jingle->AddComponent<platform::AudioSource>();
    source->SetClip("start_tune");
    sound->AudioStartGame = source;
}

}  // namespace scenes
