// The battle scene "GameScene": the map's parent with its frame and the castle, the player's
// tank, the doors, the heads-up display and controls, the boost panel, the popups, the gift
// object and the enemy spawner, and the battle controller wired to all of them. Control names
// are those scripts tap (buttonStart, buttonRandom, ButtonPause, ButtonSound, ButtonJoytick,
// ButtonMenu, ButtonFire, Joystick).
//
// Layout: the 6.72-unit map is 672 px square in the middle of the 1280 x 720 canvas; the
// controls sit in the left band and the heads-up display in the right one (304 px each). The
// HUD reads as one column: a caption over each score, then a row per count with its icon on
// the left and the number left-aligned beside it, so that "x20" and "1" start at one edge.
// Portrait (720 x 1280): the map fills the width less 24 px a side, 384 px above the bottom edge
// (ScreenLayout's portrait camera); the band above it holds the four round buttons and the
// score on one row and the counts on the next, the band below it the stick on the left and the
// fire button on the right, where the thumbs rest. Controls are 96 px there and more (44 CSS px
// on a 360-pixel-wide phone), text 24 px and more.
// Guarantees: the objects and fields the battle writes (TxtScore, TxtHighScore, StateView,
// LifeView, TxtLevel, GameOverAni, the doors "Door1"/"Door2") exist under those names; the
// doors, shut, cover the map exactly.
#include "scenes/GameSceneBuilder.h"

#include <iterator>
#include <string>
#include <vector>

#include "battle/Battlefield.h"
#include "battle/Castle.h"
#include "battle/GamePopup.h"
#include "battle/ItemBoost.h"
#include "battle/ManagerController.h"
#include "battle/PanelBoost.h"
#include "battle/Pool.h"
#include "battle/Vocabulary.h"
#include "combat/DPadControl.h"
#include "combat/Player.h"
#include "frontend/SoundController.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/InputShown.h"
#include "platform/ui/PortraitLayout.h"
#include "platform/ui/UI.h"
#include "scenes/BattleTemplates.h"
#include "scenes/EnemyTemplates.h"
#include "scenes/PopupBuilder.h"
#include "scenes/SoundBuild.h"
#include "scenes/UiBuild.h"

namespace scenes {

namespace {

// Steers the tank every frame while the stick is deflected.
class JoystickBinding : public platform::Component {
public:
    platform::Ref<platform::Joystick> stick;
    platform::Ref<ManagerController> battle;
    void Update() override {
        auto* s = stick.Get();
        auto* b = battle.Get();
        if (!s || !b || !s->IsMoving()) return;
        if (auto* tank = AsPlayer(b->Player1.Get()); tank && tank->IsActiveAndEnabled()) tank->JoytickMove(*s);
    }
};

platform::Button* ButtonAt(World& world, const char* name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size,
                           const char* sprite) {
    auto* image = CreateUiImage(world, name, parent, anchor, position, size, sprite);
    return image->gameObject().AddComponent<platform::Button>();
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
    o->tag = battlefield::tag::Border;
    o->transform().SetPosition(centre);
    o->AddComponent<platform::BoxCollider2D>()->size = size;
}

GameObject* BuildMap(World& world, ManagerController& battle) {
    auto* map = world.CreateObject("GameMap");
    battle.GameMap = map;
    auto& t = map->transform();
    using namespace battlefield;
    Border(world, t, "BorderTop", {0, kFrameCentre, 0}, {kMapSide, kFrameWidth});
    Border(world, t, "BorderBottom", {0, -kFrameCentre, 0}, {kMapSide, kFrameWidth});
    Border(world, t, "BorderLeft", {-kFrameCentre, 0, 0}, {kFrameWidth, kMapSide});
    Border(world, t, "BorderRight", {kFrameCentre, 0, 0}, {kFrameWidth, kMapSide});
    auto* castle = Sprite(world, "Castle", &t, {kCastleCentre.x, kCastleCentre.y, 0}, "castle", 1);
    castle->tag = battlefield::tag::Castle;
    castle->AddComponent<platform::BoxCollider2D>()->size = {kCastleSide, kCastleSide};
    castle->AddComponent<Castle>()->ImgDie = "castle_dead";
    return map;
}

void BuildDoors(World& world) {
    // Each door is one 168 x 84 half of the shut door; at 4/3 it is 6.72 x 3.36, the map's width
    // and half its height, so the pair meets on the map's middle line and covers it all.
    constexpr float kScale = 4.0f / 3.0f;
    constexpr float kHalfHeight = 84 * platform::kWorldUnitsPerPixel * kScale;
    auto* upper = Sprite(world, "Door2", nullptr, {0, kHalfHeight / 2, 0}, "door_top", 20);
    upper->transform().SetLocalScale({kScale, kScale, 1});
    auto* lower = Sprite(world, "Door1", nullptr, {0, -kHalfHeight / 2, 0}, "door_bottom", 20);
    lower->transform().SetLocalScale({kScale, kScale, 1});
}

// The HUD column of the right band, measured from the canvas's top-right corner.
constexpr float kHudCentre = -152;
constexpr float kHudIcon = -190;
constexpr float kHudValue = -158;
constexpr platform::Color kCaption{0.88f, 0.60f, 0.17f, 1};

// The portrait top band, measured from the canvas's top-left and top-right corners.
constexpr float kTopRow = -62, kCountRow = -170;
constexpr Vec2 kTopLeft{0, 1}, kTopRight{1, 1};

platform::Text* Caption(World& world, const char* name, Transform& canvas, float y, const char* text) {
    auto* t = CreateUiLabel(world, name, &canvas, {1, 1}, {kHudCentre, y}, {240, 24}, text, 18);
    t->color = kCaption;
    t->bold = true;
    return t;
}

// A count of the HUD: the icon, and the number left-aligned just right of it.
platform::Text* HudCount(World& world, const char* name, const char* iconName, const char* icon, Transform& canvas,
                         float y, const char* text) {
    CreateUiImage(world, iconName, &canvas, {1, 1}, {kHudIcon, y}, {40, 40}, icon);
    auto* o = CreateUiObject(world, name, &canvas, {1, 1}, {kHudValue, y}, {150, 40}, {0, 0.5f});
    auto* t = o->AddComponent<platform::Text>();
    t->text = text;
    t->alignment = platform::Text::Align::Left;
    return t;
}

// A count's icon and number on the portrait count row, the icon centred at x.
void PortraitCount(GameObject& icon, GameObject& value, float x) {
    InPortrait(icon).Place(kTopLeft, {x, kCountRow}, {48, 48});
    InPortrait(value).Place(kTopLeft, {x + 36, kCountRow}, {140, 48});
}

void BuildScores(World& world, ManagerController& battle, Transform& canvas) {
    Caption(world, "CaptionScore", canvas, -40, "SCORE");
    battle.TxtScore = CreateUiLabel(world, "TxtScore", &canvas, {1, 1}, {kHudCentre, -70}, {240, 40}, "0", 32);
    Caption(world, "CaptionHighScore", canvas, -116, "HI");
    battle.TxtHighScore = CreateUiLabel(world, "TxtHighScore", &canvas, {1, 1}, {kHudCentre, -144}, {240, 40}, "0", 26);

    // The spawner's own counter, lined up with the other counts.
    auto* enemies = BuildEnemyCounter(world, canvas, battle.EnemySpawner.Get(), kHudIcon, -214);
    enemies->alignment = platform::Text::Align::Left;
    enemies->gameObject().GetComponent<platform::RectTransform>()->Place({1, 1}, {kHudValue, -214}, {150, 40},
                                                                         {0, 0.5f});
    battle.LifeView = HudCount(world, "LifeView", "HudLife", "hud_life", canvas, -268, "2");
    battle.StateView = HudCount(world, "StateView", "HudFlag", "hud_flag", canvas, -322, "1");

    // Portrait: SCORE and HI side by side at the right of the top row, the counts below.
    auto find = [&](const char* name) -> GameObject& { return *canvas.gameObject().FindChild(name); };
    InPortrait(find("CaptionScore")).Place(kTopRight, {-200, -34}, {180, 30}).Font(24);
    InPortrait(battle.TxtScore.Get()->gameObject()).Place(kTopRight, {-200, -76}, {180, 44});
    InPortrait(find("CaptionHighScore")).Place(kTopRight, {-70, -34}, {120, 30}).Font(24);
    InPortrait(battle.TxtHighScore.Get()->gameObject()).Place(kTopRight, {-70, -76}, {120, 44}).Font(32);
    PortraitCount(find("HudEnemy"), enemies->gameObject(), 60);
    PortraitCount(find("HudLife"), battle.LifeView.Get()->gameObject(), 290);
    PortraitCount(find("HudFlag"), battle.StateView.Get()->gameObject(), 520);
    // Compact: the same column, its captions large enough to read.
    for (const char* name : {"CaptionScore", "CaptionHighScore"}) InCompact(find(name)).Size({240, 30}).Font(24);
}

// Panels over everything outside the map's square, so the battlefield has a visible edge and
// the doors vanish under the frame as they slide off. They take no touches.
struct SurroundPiece {
    const char* name;
    platform::Rect rect;
    bool edge;
};

// The pieces round a map square at (left, bottom) on a canvas of that size.
std::vector<SurroundPiece> SurroundPieces(float mapLeft, float mapBottom, Vec2 canvasSize) {
    constexpr float kMapSize = 672, kEdgeWidth = 3;
    const float right = mapLeft + kMapSize, top = mapBottom + kMapSize;
    return {
        {"SurroundLeft", {0, 0, mapLeft, canvasSize.y}, false},
        {"SurroundRight", {right, 0, canvasSize.x, canvasSize.y}, false},
        {"SurroundTop", {mapLeft, top, right, canvasSize.y}, false},
        {"SurroundBottom", {mapLeft, 0, right, mapBottom}, false},
        {"EdgeLeft", {mapLeft - kEdgeWidth, mapBottom - kEdgeWidth, mapLeft, top + kEdgeWidth}, true},
        {"EdgeRight", {right, mapBottom - kEdgeWidth, right + kEdgeWidth, top + kEdgeWidth}, true},
        {"EdgeTop", {mapLeft, top, right, top + kEdgeWidth}, true},
        {"EdgeBottom", {mapLeft, mapBottom - kEdgeWidth, right, mapBottom}, true},
    };
}

void BuildSurround(World& world, Transform& canvas) {
    constexpr platform::Color kPanel{0.14f, 0.125f, 0.11f, 1};
    constexpr platform::Color kEdge{0.20f, 0.23f, 0.26f, 1};
    const auto pieces = SurroundPieces(304, 24, {1280, 720});
    const auto upright = SurroundPieces(24, 384, {720, 1280});
    for (size_t i = 0; i < pieces.size(); ++i) {
        const SurroundPiece& piece = pieces[i];
        auto* image = CreateUiImage(world, piece.name, &canvas, {0, 0}, piece.rect.Center(),
                                    {piece.rect.Width(), piece.rect.Height()}, "");
        image->color = piece.edge ? kEdge : kPanel;
        image->raycastTarget = false;
        const platform::Rect& r = upright[i].rect;
        InPortrait(image->gameObject()).Place({0, 0}, r.Center(), {r.Width(), r.Height()});
    }
}

// How far the map's centre sits above the canvas's on a portrait screen.
constexpr float kPortraitMapRaise = 80;

void BuildHud(World& world, ManagerController& battle, Transform& canvas) {
    const Vec2 topLeft{0, 1}, bottomLeft{0, 0}, bottomRight{1, 0};
    BuildScores(world, battle, canvas);

    // Pictures at whole-number scales (a 24-pixel button at 3, the stick's 48 and 20 at 4, the
    // fire button at 6), centred in their bands.
    const Vec2 button{72, 72};
    auto* pause = ButtonAt(world, "ButtonPause", &canvas, topLeft, {107, -60}, button, "btn_pause");
    auto* sound = ButtonAt(world, "ButtonSound", &canvas, topLeft, {197, -60}, button, "btn_sound_on");
    auto* joy = ButtonAt(world, "ButtonJoytick", &canvas, topLeft, {107, -150}, button, "btn_joystick_on");
    auto* menu = ButtonAt(world, "ButtonMenu", &canvas, topLeft, {197, -150}, button, "btn_menu");
    // Upright, a row along the top at x4.
    float x = 64;
    for (auto* b : {pause, sound, joy, menu}) {
        InPortrait(b->gameObject()).Place(kTopLeft, {x, kTopRow}, {96, 96});
        x += 108;
    }
    // Compact, the same two rows of the left band at x4.
    const Vec2 compact[] = {{96, -64}, {208, -64}, {96, -176}, {208, -176}};
    for (int i = 0; auto* b : {pause, sound, joy, menu})
        InCompact(b->gameObject()).Place(topLeft, compact[i++], {96, 96});
    battle.ButtonSound = sound->gameObject().GetComponent<platform::Image>();
    platform::Ref<ManagerController> self(&battle);
    pause->AddListener([self] {
        if (auto* b = self.Get()) b->ButtonPauseClick();
    });
    sound->AddListener([self] {
        if (auto* b = self.Get()) b->ButtonSoundClick();
    });
    platform::Ref<platform::Button> joyRef(joy);
    joy->AddListener([self, joyRef] {
        if (auto* b = self.Get())
            if (auto* j = joyRef.Get()) b->ButtonJoytickClick(*j);
    });
    menu->AddListener([self] {
        if (auto* b = self.Get()) b->ButtonMenuClick();
    });

    auto* stickArea = CreateUiObject(world, "ButtonJoytickObj", &canvas, bottomLeft, {152, 160}, {220, 220});
    auto* img = CreateUiObject(world, "ImgJoystick", &stickArea->transform(), {0.5f, 0.5f}, {0, 0}, {192, 192});
    AddUiImage(*img, "joystick_base");
    auto* stickObject = CreateUiObject(world, "Joystick", &stickArea->transform(), {0.5f, 0.5f}, {0, 0}, {220, 220});
    AddUiImage(*stickObject, "")->color = platform::Color::Clear();
    auto* knob = CreateUiObject(world, "Knob", &stickObject->transform(), {0.5f, 0.5f}, {0, 0}, {80, 80});
    // The knob is the stick's picture, not a control of its own: a press on it is the stick's
    // (beneath it), and the place it is moved to by keys changes nothing a pointer could hit.
    AddUiImage(*knob, "joystick_knob")->raycastTarget = false;
    auto* stick = stickObject->AddComponent<platform::Joystick>();
    stick->knob = knob->GetComponent<platform::RectTransform>();
    stick->onMoveStart = [self] {
        if (auto* b = self.Get()) b->StartMove();
    };
    stick->onMoveEnd = [self] {
        if (auto* b = self.Get()) b->EndMove();
    };
    auto* binding = stickObject->AddComponent<JoystickBinding>();
    binding->stick = stick;
    binding->battle = self;
    // The touch controls step aside while keys or a pad drive (and come back at a touch).
    stickArea->AddComponent<platform::CanvasGroup>();
    stickArea->AddComponent<platform::PointerOnlyGroup>();
    // Upright, low on the left where the thumb rests, at x5.
    InPortrait(*stickArea).Place(bottomLeft, {180, 190}, {280, 280});
    InPortrait(*img).Size({240, 240});
    InPortrait(*stickObject).Size({280, 280});
    InPortrait(*knob).Size({100, 100});
    battle.ButtonJoytickObj = stickArea;
    battle.ImgJoystick = img;
    stickArea->SetActive(false);

    auto* fireArea = CreateUiObject(world, "ButtonFireObj", &canvas, bottomRight, {kHudCentre, 160}, {160, 160});
    auto* fireObject = CreateUiObject(world, "ButtonFire", &fireArea->transform(), {0.5f, 0.5f}, {0, 0}, {144, 144});
    AddUiImage(*fireObject, "btn_fire");
    auto* fire = fireObject->AddComponent<platform::HoldButton>();
    fire->onPress = [self] {
        if (auto* b = self.Get())
            if (auto* tank = AsPlayer(b->Player1.Get()); tank && tank->IsActiveAndEnabled()) tank->Fire();
    };
    fire->onHold = [self] {
        if (auto* b = self.Get())
            if (auto* tank = AsPlayer(b->Player1.Get()); tank && tank->IsActiveAndEnabled()) tank->Hold();
    };
    fireArea->AddComponent<platform::CanvasGroup>();
    fireArea->AddComponent<platform::PointerOnlyGroup>();
    // Upright, low on the right, at x7.
    InPortrait(*fireArea).Place(bottomRight, {-170, 190}, {200, 200});
    InPortrait(*fireObject).Size({168, 168});
    battle.ButtonFireObj = fireArea;
    fireArea->SetActive(false);

    // The drawn title (55 x 10) at a whole-number scale, over the middle of the map.
    auto* over = CreateUiObject(world, "GameOverAni", &canvas, {0.5f, 0.5f}, {0, 0}, {330, 60});
    AddUiImage(*over, "popup_title_gameover")->raycastTarget = false;
    // The map's middle lies 80 px above the canvas's in portrait.
    InPortrait(*over).Place({0.5f, 0.5f}, {0, kPortraitMapRaise});
    battle.GameOverAni = over;
    over->SetActive(false);
}

void BuildBanner(World& world, ManagerController& battle, Transform& canvas) {
    // Above the boost panel, in the upper half of the shut doors.
    auto* banner = CreateUiObject(world, "Banner", &canvas, {0.5f, 0.5f}, {0, 140}, {480, 100});
    AddUiImage(*banner, "banner");
    battle.TxtLevel =
        CreateUiLabel(world, "TxtLevel", &banner->transform(), {0.5f, 0.5f}, {0, 0}, {240, 40}, "STAGE 1", 44);
    InPortrait(*banner).Place({0.5f, 0.5f}, {0, 140 + kPortraitMapRaise});
}

// The boost items: which gift each grants. Five kinds that all help from the first second of
// play (a frozen wave or a cleared map would be spent before the first enemy arrives).
constexpr int kBoostGifts[] = {0, 1, 2, 3, 4};

void BuildBoostPanel(World& world, ManagerController& battle, Transform& canvas) {
    // The frame (96 x 72) at x4, the item frames (20 x 20), gifts (14 x 14), checks (10 x 10),
    // the arrow (12 x 12) and the round buttons (24 x 24) at x3, below the stage banner.
    auto* panel = CreateUiObject(world, "PanelBoost", &canvas, {0.5f, 0.5f}, {0, -172}, {384, 288});
    // Upright the panel grows by a quarter (its buttons to 90 px), still within the map.
    InPortrait(*panel).Place({0.5f, 0.5f}, {0, -172 + kPortraitMapRaise + 40}).Scale(1.25f);
    // Compact alike, raised clear of the map's lower edge.
    InCompact(*panel).Place({0.5f, 0.5f}, {0, -150}).Scale(1.25f);
    AddUiImage(*panel, "popup_frame");
    auto* boost = panel->AddComponent<PanelBoost>();
    panel->AddComponent<platform::InputLayer>();
    auto* title =
        CreateUiLabel(world, "BoostTitle", &panel->transform(), {0.5f, 0.5f}, {0, 102}, {320, 32}, "BOOSTS", 24);
    title->bold = true;
    title->color = {0.88f, 0.60f, 0.17f, 1};

    constexpr float kItemStep = 66, kItemY = 26;
    const float first = -kItemStep * (std::size(kBoostGifts) - 1) / 2.0f;
    for (size_t i = 0; i < std::size(kBoostGifts); ++i) {
        const int gift = kBoostGifts[i];
        auto* frame = CreateUiImage(world, "ItemBoost" + std::to_string(i), &panel->transform(), {0.5f, 0.5f},
                                    {first + kItemStep * i, kItemY}, {60, 60}, "boost_item_frame");
        auto* item = frame->gameObject().AddComponent<ItemBoost>();
        item->idBoost = gift;
        item->imageFrame = frame;
        item->spriteActive = "boost_item_won";
        CreateUiImage(world, "BoostGift", &frame->transform(), {0.5f, 0.5f}, {0, 0}, {42, 42},
                      "gift_" + std::to_string(gift))
            ->raycastTarget = false;
        auto* check = CreateUiImage(world, "BoostCheck", &frame->transform(), {1, 0}, {-6, 6}, {30, 30}, "boost_check");
        check->raycastTarget = false;
        check->gameObject().SetActive(false);
        item->itemCheck = &check->gameObject();
        boost->itemBoost.push_back(item);
    }

    auto* arrow =
        CreateUiImage(world, "BoostArrow", &panel->transform(), {0.5f, 0.5f}, {0, 0}, {36, 36}, "boost_arrow");
    arrow->raycastTarget = false;
    arrow->gameObject().AddComponent<platform::Animator>();
    arrow->gameObject().SetActive(false);
    boost->arrow = &arrow->gameObject();
    boost->offsetArrow = {0, 50, 0};

    auto* random =
        ButtonAt(world, "buttonRandom", &panel->transform(), {0.5f, 0.5f}, {-70, -62}, {72, 72}, "btn_random");
    auto* start = ButtonAt(world, "buttonStart", &panel->transform(), {0.5f, 0.5f}, {70, -62}, {72, 72}, "btn_start");
    boost->textCount =
        CreateUiLabel(world, "BoostCount", &panel->transform(), {0.5f, 0.5f}, {-70, -114}, {140, 28}, "(2/2)", 22);
    CreateUiLabel(world, "BoostStartCaption", &panel->transform(), {0.5f, 0.5f}, {70, -114}, {140, 28}, "START", 22);
    boost->buttonRandom = random;
    boost->buttonStart = start;
    start->preferFocus = true;
    battle.panelBoost = panel;
    panel->SetActive(false);
}

void BuildGameScene(World& world) {
    BuildSoundController(world);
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
    // The battle screen gives the keys to the tank; the boost panel and the popups over it are
    // layers of their own that the keys navigate.
    canvasObject->AddComponent<platform::InputLayer>()->keys = platform::InputLayerKeys::Play;
    auto& canvas = canvasObject->transform();
    BuildSurround(world, canvas);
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
