// The battle scene "GameScene": the map's parent with its frame and the castle, the player's
// tank, the doors, the heads-up display and controls, the boost panel (its start button for
// now), the popups, the gift object and the enemy spawner, and the battle controller wired to
// all of them. Control names are those scripts tap (buttonStart, ButtonPause, ButtonSound,
// ButtonJoytick, ButtonMenu, ButtonFire, Joystick).
//
// Layout: the 6.72-unit map fills the height of the 1280 x 720 canvas in the middle; the
// controls and labels sit in the two side bands (280 px each).
#include "scenes/GameSceneBuilder.h"

#include <string>

#include "battle/Castle.h"
#include "battle/GamePopup.h"
#include "battle/ManagerController.h"
#include "battle/Pool.h"
#include "combat/DPadControl.h"
#include "combat/Player.h"
#include "frontend/SoundController.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UI.h"
#include "scenes/BattleTemplates.h"
#include "scenes/EnemyTemplates.h"
#include "scenes/PopupBuilder.h"

namespace scenes {

namespace {

using platform::GameObject;
using platform::Transform;
using platform::Vec2;
using platform::World;

// Steers the tank every frame while the stick is deflected.
class JoystickBinding : public platform::Component {
public:
    platform::Ref<platform::Joystick> stick;
    platform::Ref<ManagerController> battle;
    void Update() override {
        auto* s = stick.Get();
        auto* b = battle.Get();
        if (!s || !b || !s->IsMoving()) return;
        if (auto* tank = b->Player1.Get(); tank && tank->IsActiveAndEnabled()) tank->JoytickMove(*s);
    }
};

GameObject* Ui(World& world, const char* name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    auto* o = world.CreateObject(name, parent);
    o->AddComponent<platform::RectTransform>()->Place(anchor, position, size);
    return o;
}

platform::Text* Label(World& world, const char* name, Transform* parent, Vec2 anchor, Vec2 position,
                      const std::string& text, int fontSize = 28) {
    auto* t = Ui(world, name, parent, anchor, position, {240, 40})->AddComponent<platform::Text>();
    t->text = text;
    t->fontSize = fontSize;
    return t;
}

platform::Button* ButtonAt(World& world, const char* name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size,
                           const char* sprite) {
    auto* o = Ui(world, name, parent, anchor, position, size);
    o->AddComponent<platform::Image>()->sprite = sprite;
    return o->AddComponent<platform::Button>();
}

GameObject* Sprite(World& world, const char* name, Transform* parent, platform::Vec3 position, const char* sprite,
                   int order) {
    auto* o = world.CreateObject(name, parent);
    o->transform().SetPosition(position);
    auto* r = o->AddComponent<platform::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingOrder = order;
    return o;
}

void Border(World& world, Transform& map, const char* name, platform::Vec3 centre, Vec2 size) {
    auto* o = world.CreateObject(name, &map);
    o->tag = "Border";
    o->transform().SetPosition(centre);
    o->AddComponent<platform::BoxCollider2D>()->size = size;
}

void BuildSound(World& world) {
    auto* o = world.CreateObject("SoundController");
    auto* sound = o->AddComponent<SoundController>();
    sound->Clips = SoundController::DefaultClips();
    auto* jingle = world.CreateObject("AudioStartGame", &o->transform());
    auto* source = jingle->AddComponent<platform::AudioSource>();
    source->SetClip("start_tune");
    sound->AudioStartGame = source;
}

GameObject* BuildMap(World& world, ManagerController& battle) {
    auto* map = world.CreateObject("GameMap");
    battle.GameMap = map;
    auto& t = map->transform();
    Border(world, t, "BorderTop", {0, 3.24f, 0}, {6.72f, 0.24f});
    Border(world, t, "BorderBottom", {0, -3.24f, 0}, {6.72f, 0.24f});
    Border(world, t, "BorderLeft", {-3.24f, 0, 0}, {0.24f, 6.72f});
    Border(world, t, "BorderRight", {3.24f, 0, 0}, {0.24f, 6.72f});
    auto* castle = Sprite(world, "Castle", &t, {0, -2.88f, 0}, "castle", 1);
    castle->tag = "Castle";
    castle->AddComponent<platform::BoxCollider2D>()->size = {0.48f, 0.48f};
    castle->AddComponent<Castle>()->ImgDie = "castle_dead";
    return map;
}

void BuildDoors(World& world) {
    // Each door covers one half of the map and slides off it vertically.
    const Vec2 scale{224.0f / 84.0f, 112.0f / 168.0f};
    auto* lower = Sprite(world, "Door1", nullptr, {0, -1.68f, 0}, "door_left", 20);
    lower->transform().SetLocalScale({scale.x, scale.y, 1});
    auto* upper = Sprite(world, "Door2", nullptr, {0, 1.68f, 0}, "door_right", 20);
    upper->transform().SetLocalScale({scale.x, scale.y, 1});
}

void BuildHud(World& world, ManagerController& battle, Transform& canvas) {
    const Vec2 topLeft{0, 1}, topRight{1, 1}, bottomLeft{0, 0}, bottomRight{1, 0};
    battle.TxtScore = Label(world, "TxtScore", &canvas, topRight, {-140, -60}, "0");
    battle.TxtHighScore = Label(world, "TxtHighScore", &canvas, topRight, {-140, -110}, "0", 22);
    Ui(world, "HudFlag", &canvas, topRight, {-200, -170}, {40, 40})->AddComponent<platform::Image>()->sprite = "hud_flag";
    battle.StateView = Label(world, "StateView", &canvas, topRight, {-110, -170}, "1");
    Ui(world, "HudLife", &canvas, topRight, {-200, -230}, {40, 40})->AddComponent<platform::Image>()->sprite = "hud_life";
    battle.LifeView = Label(world, "LifeView", &canvas, topRight, {-110, -230}, "2");

    auto* pause = ButtonAt(world, "ButtonPause", &canvas, topLeft, {60, -60}, {80, 80}, "btn_pause");
    auto* sound = ButtonAt(world, "ButtonSound", &canvas, topLeft, {150, -60}, {80, 80}, "btn_sound_on");
    auto* joy = ButtonAt(world, "ButtonJoytick", &canvas, topLeft, {60, -150}, {80, 80}, "btn_joystick_on");
    auto* menu = ButtonAt(world, "ButtonMenu", &canvas, topLeft, {150, -150}, {80, 80}, "btn_menu");
    battle.ButtonSound = sound->gameObject().GetComponent<platform::Image>();
    platform::Ref<ManagerController> self(&battle);
    pause->AddListener([self] { if (auto* b = self.Get()) b->ButtonPauseClick(); });
    sound->AddListener([self] { if (auto* b = self.Get()) b->ButtonSoundClick(); });
    platform::Ref<platform::Button> joyRef(joy);
    joy->AddListener([self, joyRef] {
        if (auto* b = self.Get())
            if (auto* j = joyRef.Get()) b->ButtonJoytickClick(*j);
    });
    menu->AddListener([self] { if (auto* b = self.Get()) b->ButtonMenuClick(); });

    auto* stickArea = Ui(world, "ButtonJoytickObj", &canvas, bottomLeft, {140, 160}, {220, 220});
    auto* img = Ui(world, "ImgJoystick", &stickArea->transform(), {0.5f, 0.5f}, {0, 0}, {200, 200});
    img->AddComponent<platform::Image>()->sprite = "joystick_base";
    auto* stickObject = Ui(world, "Joystick", &stickArea->transform(), {0.5f, 0.5f}, {0, 0}, {220, 220});
    stickObject->AddComponent<platform::Image>()->color = platform::Color::Clear();
    auto* knob = Ui(world, "Knob", &stickObject->transform(), {0.5f, 0.5f}, {0, 0}, {90, 90});
    knob->AddComponent<platform::Image>()->sprite = "joystick_knob";
    auto* stick = stickObject->AddComponent<platform::Joystick>();
    stick->knob = knob->GetComponent<platform::RectTransform>();
    stick->onMoveStart = [self] { if (auto* b = self.Get()) b->StartMove(); };
    stick->onMoveEnd = [self] { if (auto* b = self.Get()) b->EndMove(); };
    auto* binding = stickObject->AddComponent<JoystickBinding>();
    binding->stick = stick;
    binding->battle = self;
    battle.ButtonJoytickObj = stickArea;
    battle.ImgJoystick = img;
    stickArea->SetActive(false);

    auto* fireArea = Ui(world, "ButtonFireObj", &canvas, bottomRight, {-140, 160}, {160, 160});
    auto* fireObject = Ui(world, "ButtonFire", &fireArea->transform(), {0.5f, 0.5f}, {0, 0}, {150, 150});
    fireObject->AddComponent<platform::Image>()->sprite = "btn_fire";
    auto* fire = fireObject->AddComponent<platform::HoldButton>();
    fire->onPress = [self] {
        if (auto* b = self.Get())
            if (auto* tank = b->Player1.Get(); tank && tank->IsActiveAndEnabled()) tank->Fire();
    };
    fire->onHold = [self] {
        if (auto* b = self.Get())
            if (auto* tank = b->Player1.Get(); tank && tank->IsActiveAndEnabled()) tank->Hold();
    };
    battle.ButtonFireObj = fireArea;
    fireArea->SetActive(false);

    auto* over = Label(world, "GameOverAni", &canvas, {0.5f, 0.5f}, {0, 0}, "GAME OVER", 56);
    over->color = {0.9f, 0.2f, 0.2f, 1};
    battle.GameOverAni = &over->gameObject();
    over->gameObject().SetActive(false);
}

void BuildBanner(World& world, ManagerController& battle, Transform& canvas) {
    auto* banner = Ui(world, "Banner", &canvas, {0.5f, 0.5f}, {0, 0}, {480, 100});
    banner->AddComponent<platform::Image>()->sprite = "banner";
    battle.TxtLevel = Label(world, "TxtLevel", &banner->transform(), {0.5f, 0.5f}, {0, 0}, "STAGE 1", 44);
}

void BuildBoostPanel(World& world, ManagerController& battle, Transform& canvas) {
    auto* panel = Ui(world, "PanelBoost", &canvas, {0.5f, 0.5f}, {0, -200}, {420, 140});
    panel->AddComponent<platform::Image>()->sprite = "popup_frame";
    auto* start = ButtonAt(world, "buttonStart", &panel->transform(), {0.5f, 0.5f}, {0, 0}, {220, 80}, "btn_start");
    platform::Ref<ManagerController> self(&battle);
    platform::Ref<GameObject> panelRef(panel);
    start->AddListener([self, panelRef] {
        if (auto* p = panelRef.Get()) p->SetActive(false);
        if (auto* b = self.Get()) b->CallStartGame();
    });
    battle.panelBoost = panel;
    panel->SetActive(false);
}

void BuildGameScene(World& world) {
    BuildSound(world);
    world.CreateObject("PoolManager")->AddComponent<::Pool>();

    auto* controllerObject = world.CreateObject("ManagerController");
    auto* battle = controllerObject->AddComponent<ManagerController>();
    for (int v = 1; v <= 56; ++v) battle->ImgsBlock.push_back("tile_" + std::to_string(v));
    for (int k = 0; k <= 6; ++k) battle->ImgsGift.push_back("gift_" + std::to_string(k));

    auto* map = BuildMap(world, *battle);
    auto* tank = world.Instantiate("PlayerTank");
    tank->SetActive(false);
    battle->Player1 = tank->GetComponent<Player>();
    battle->GiftPrefab = BuildGiftObject(world, &map->transform());
    battle->EnemySpawner = BuildEnemySpawner(world, nullptr);
    BuildDoors(world);

    auto* canvasObject = world.CreateObject("Canvas");
    canvasObject->AddComponent<platform::Canvas>();
    auto& canvas = canvasObject->transform();
    BuildHud(world, *battle, canvas);
    BuildBanner(world, *battle, canvas);
    BuildBoostPanel(world, *battle, canvas);
    auto* popups = BuildGamePopups(world, canvas);
    if (popups) battle->GamePopup = popups->GetComponent<GamePopup>();
}

}  // namespace

void RegisterGameScene(World& world) {
    RegisterBattleTemplates(world);
    world.RegisterScene("GameScene", BuildGameScene);
}

}  // namespace scenes
