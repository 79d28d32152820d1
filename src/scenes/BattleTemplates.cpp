// Sizes, in world units (a cell is 0.12):
// - tank: body collider 0.36, the probe square; it overlaps half a cell into its neighbours, so
//   the contact list sees the bricks the tank stands against;
// - bullet: 0.06 wide and 0.12 long, reaching 0.09 behind its centre: at 8 units/s a physics
//   step moves 0.16, and the long box keeps the bullet from stepping over a one-cell brick or
//   over an enemy bullet coming head on (0.24 of overlap window against 0.19 of closing speed);
//   it stays clear of a brick right behind the tank that fires it;
// - blast area: 0.22 across the flight (the two cells in front of the tank, not the outer ones)
//   and 0.10 along it, centred on the bullet, so the first row of bricks it met is always
//   covered.
#include "scenes/BattleTemplates.h"

#include "battle/Battlefield.h"
#include "battle/Block.h"
#include "battle/BuzzAnimation.h"
#include "battle/InitTank.h"
#include "battle/Vocabulary.h"
#include "combat/Bullet.h"
#include "combat/BulletCollider.h"
#include "combat/Player.h"
#include "combat/TankCollition.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"

namespace scenes {

namespace {

using platform::GameObject;
using platform::World;

platform::SpriteRenderer* AddSprite(GameObject& o, const char* sprite, int order) {
    auto* r = o.AddComponent<platform::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingOrder = order;
    return r;
}

platform::BoxCollider2D* AddBox(GameObject& o, platform::Vec2 size, platform::Vec2 offset = {0, 0}) {
    auto* box = o.AddComponent<platform::BoxCollider2D>();
    box->size = size;
    box->offset = offset;
    return box;
}

GameObject* BuildBlock(World& world) {
    auto* o = world.CreateObject("Block");
    AddSprite(*o, "tile_9", 0)->isStatic = true;
    AddBox(*o, {battlefield::kCellSize, battlefield::kCellSize});
    o->AddComponent<Block>();
    return o;
}

GameObject* BuildBullet(World& world) {
    auto* o = world.CreateObject("Bullet");
    o->tag = battlefield::tag::PlayerBullet;
    AddSprite(*o, "bullet", 1);
    AddBox(*o, {0.06f, 0.12f}, {0, -0.03f});
    o->AddComponent<platform::Rigidbody2D>();
    auto* blast = world.CreateObject("Blast", &o->transform());
    blast->tag = o->tag;
    AddBox(*blast, {0.22f, 0.10f});
    auto* bullet = o->AddComponent<Bullet>();
    blast->AddComponent<BulletCollider>()->Bullet = bullet;
    bullet->Child = blast;
    blast->SetActive(false);
    return o;
}

GameObject* BuildEffect(World& world, const char* name, const char* sprite, const char* state, int order) {
    auto* o = world.CreateObject(name);
    AddSprite(*o, sprite, order);
    o->AddComponent<platform::Animator>()->Play(state);
    return o;
}

GameObject* BuildPlayerTank(World& world) {
    auto* o = world.CreateObject("Player1");
    o->tag = battlefield::tag::Player;
    o->AddComponent<platform::Rigidbody2D>();
    AddBox(*o, {0.36f, 0.36f});
    auto* body = world.CreateObject("Body", &o->transform());
    AddSprite(*body, "player_l1_0", 1);
    auto* look = body->AddComponent<platform::Animator>();
    look->Play("Tank1-1");
    auto* shield = world.CreateObject("Protect", &o->transform());
    AddSprite(*shield, "protect_0", 3);
    shield->AddComponent<platform::Animator>()->Play("Protect");
    shield->SetActive(false);
    auto* player = o->AddComponent<Player>();
    player->_ani = look;
    player->_protect = shield;
    o->AddComponent<TankCollition>();
    return o;
}

}  // namespace

void RegisterBattleTemplates(World& world) {
    world.RegisterTemplate("Block", BuildBlock);
    world.RegisterTemplate("Bullet", BuildBullet);
    world.RegisterTemplate("Buzz", [](World& w) {
        auto* o = BuildEffect(w, "Buzz", "buzz_0", "Buzz", 4);
        o->AddComponent<BuzzAnimation>();
        return o;
    });
    world.RegisterTemplate("Buzz2", [](World& w) {
        auto* o = BuildEffect(w, "Buzz2", "buzz2_0", "Buzz2", 4);
        o->AddComponent<BuzzAnimation>()->FallbackTime = 0.6f;
        return o;
    });
    world.RegisterTemplate("InitTank", [](World& w) {
        auto* o = BuildEffect(w, "InitTank", "inittank_0", "InitTank", 3);
        o->AddComponent<InitTank>();
        return o;
    });
    world.RegisterTemplate("PlayerTank", BuildPlayerTank);
}

}  // namespace scenes
