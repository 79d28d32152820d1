// The templates the battle spawns from the pool — "Block", "Bullet", "Buzz", "Buzz2",
// "InitTank" — and the player's tank, "PlayerTank".
#pragma once

namespace platform {
class World;
}

namespace scenes {

void RegisterBattleTemplates(platform::World& world);

}  // namespace scenes
