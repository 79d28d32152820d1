// The gift drop: a gift-carrying enemy was hit. There is one gift object; a drop while a gift
// still lies on the map moves and retypes it (its lifetime is not restarted, see Gift).
#include "battle/Gift.h"
#include "battle/ManagerController.h"
#include "frontend/SoundController.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/World.h"

void ManagerController::CreateGift() {
    if (auto* sound = SoundController::Intance.Get()) sound->PlayerSoundEffect(sound->SoundHienItem);
    auto* object = GiftPrefab.Get();
    if (!object) return;
    object->SetActive(true);
    platform::Vec3 at = GetGiftPos();
    at.z = 0;
    object->transform().SetPosition(at);
    int kind = Gift::KindForDraw(world().Rng().Range(0, 700));
    if (auto* gift = object->GetComponent<Gift>()) gift->SetType(kind);
}
