// Enemy templates. Sizes, in world units (a cell is 0.12, a tank stands on 2 x 2 cells):
// - body 0.22 square, tagged "Enemy": a hair under the tank's two cells, so tanks in
//   neighbouring lanes (0.24 apart) and the walls of a two-cell corridor never touch it;
// - front sensor 0.20 square centred 0.24 ahead (0.14 .. 0.34): the two-by-two cells of the
//   next step, kept clear of the cells beside the lane; tagged "Untagged" so bullets ignore it.
//   It is a child, so it turns with the tank; it shares the tank's body, so it never reports
//   its own tank.
// Kinds: 0 plain, 1 fast, 2 quick-firing with fast shells, 3 armoured ("Enemy4": a carrier of
// this kind takes four hits), 4 the heavy of the late waves. Points rise with strength.
#include "scenes/EnemyTemplates.h"

#include <functional>
#include <memory>

#include "battle/Gift.h"
#include "battle/Vocabulary.h"
#include "combat/Enemy.h"
#include "combat/Enemy1.h"
#include "combat/EnemyCollition.h"
#include "combat/EnemyManager.h"
#include "combat/WeightedEnemy.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UI.h"

namespace scenes {

namespace {

using platform::GameObject;
using platform::World;

constexpr float kBody = 0.22f;
constexpr float kSensor = 0.20f;
constexpr float kSensorAhead = 0.24f;

struct EnemyKind {
    const char* name;
    std::function<Enemy*(GameObject&)> add;
    float moveSpeed;
    float attackSpeed;
    float bulletSpeed;
    int score;
};

template <class T>
Enemy* Add(GameObject& o) {
    return o.AddComponent<T>();
}

const std::vector<EnemyKind>& Kinds() {
    static const std::vector<EnemyKind> kinds{
        {"Enemy1", Add<Enemy1>, 0.21f, 2.0f, 1.5f, 100}, {"Enemy2", Add<Enemy2>, 0.15f, 2.0f, 1.5f, 200},
        {"Enemy3", Add<Enemy3>, 0.21f, 1.5f, 2.5f, 300}, {"Enemy4", Add<Enemy4>, 0.27f, 1.8f, 2.0f, 400},
        {"Enemy5", Add<Enemy4>, 0.18f, 1.0f, 3.0f, 500},
    };
    return kinds;
}

GameObject* BuildEnemy(World& world, const EnemyKind& kind) {
    auto* o = world.CreateObject(kind.name);
    o->tag = battlefield::tag::Enemy;
    o->AddComponent<platform::Rigidbody2D>();
    o->AddComponent<platform::BoxCollider2D>()->size = {kBody, kBody};
    auto* renderer = o->AddComponent<platform::SpriteRenderer>();
    renderer->sprite = std::string(kind.name) + "-1";
    renderer->sortingOrder = 1;
    auto* look = o->AddComponent<platform::Animator>();
    look->Play(std::string(kind.name) + "-1");

    auto* enemy = kind.add(*o);
    enemy->EnemyName = kind.name;
    enemy->MoveSpeed = kind.moveSpeed;
    enemy->AttackSpeed = kind.attackSpeed;
    enemy->BulletSpeed = kind.bulletSpeed;
    enemy->EScore = kind.score;
    enemy->_ani = look;

    auto* sensor = world.CreateObject("FrontSensor", &o->transform());
    sensor->transform().SetLocalPosition({0, kSensorAhead, 0});
    sensor->AddComponent<platform::BoxCollider2D>()->size = {kSensor, kSensor};
    sensor->AddComponent<EnemyCollition>()->enemy = enemy;
    return o;
}

}  // namespace

std::vector<std::string> EnemyTemplateNames() {
    std::vector<std::string> names;
    for (const auto& kind : Kinds()) names.emplace_back(kind.name);
    return names;
}

void RegisterEnemyTemplates(World& world) {
    for (const auto& kind : Kinds())
        world.RegisterTemplate(kind.name, [&kind](World& w) { return BuildEnemy(w, kind); });
}

GameObject* BuildEnemySpawner(World& world, platform::Transform* parent) {
    auto* o = world.CreateObject("EnemyManager", parent);
    o->AddComponent<EnemyManager>()->EnemysPrefab = EnemyTemplateNames();
    o->SetActive(false);
    return o;
}

platform::Text* BuildEnemyCounter(World& world, platform::Transform& canvas, GameObject* spawner, float x, float y) {
    const platform::Vec2 topRight{1, 1};
    auto* icon = world.CreateObject("HudEnemy", &canvas);
    icon->AddComponent<platform::RectTransform>()->Place(topRight, {x, y}, {40, 40});
    icon->AddComponent<platform::Image>()->sprite = "hud_enemy";
    auto* label = world.CreateObject("TextNumberEnemy", &canvas);
    label->AddComponent<platform::RectTransform>()->Place(topRight, {x + 90, y}, {240, 40});
    auto* text = label->AddComponent<platform::Text>();
    text->text = "x20";
    if (spawner)
        if (auto* manager = spawner->GetComponent<EnemyManager>()) manager->TextNumberEnemy = text;
    return text;
}

GameObject* BuildGiftObject(World& world, platform::Transform* parent) {
    auto* o = world.CreateObject("Gift", parent);
    o->tag = battlefield::tag::Gift;
    auto* renderer = o->AddComponent<platform::SpriteRenderer>();
    renderer->sprite = "gift_0";
    renderer->sortingOrder = 3;
    o->AddComponent<platform::BoxCollider2D>()->size = {0.24f, 0.24f};
    o->AddComponent<Gift>();
    o->SetActive(false);
    return o;
}

}  // namespace scenes
