// The front-end scene "State": the stage picker, the state menu in its top-right corner, and the
// start screen laid over both as an overlay (a canvas group the start screen hides).
//
// Layout (1280 x 720 canvas): a title at the top; in the middle a 900 x 420 scroll view whose
// content holds ten pages side by side; the page on show holds the grid of ten stage buttons
// (two rows of five); the previous/next page buttons flank the view; the page indicator's ten
// dots sit below it, the promotion's strip below them, and the bottom edge is left to the banner.
// The hint of keys or pad buttons sits under the title.
// Portrait (720 x 1280): the title button and the state menu share the top row, the title and
// the hint come under it, the view is 660 x 760 with the stages in two columns of five, the page
// buttons flank the dots under it; the start screen's ground keeps its gate in the middle and
// loses its ends, its buttons and texts grow to 96 px and 24 px and more.
// Compact (a small page on its side, 1280 x 720): the controls and texts of both screens grow as
// upright; the picker's top row holds the title button, BUILD, MY STAGES, a smaller title and the
// state menu, and the stages keep their landscape grid, their records in larger type.
// The picker (LevelContainer) and the swipe pager (HorizontalScroll) share the page buttons;
// PickerPagerSync keeps the two on the same page and carries the stage grid to the page on
// show, so a swipe moves the stages with the finger and a snap refills them.
#include "scenes/StateSceneBuilder.h"

#include <string>

#include "frontend/FixCanvas.h"
#include "frontend/HorizontalScroll.h"
#include "frontend/ItemLevel.h"
#include "frontend/LevelContainer.h"
#include "frontend/SettingsPopup.h"
#include "frontend/ShowButtonEffect.h"
#include "frontend/SoundController.h"
#include "frontend/StartScreenController.h"
#include "frontend/StateMenu.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/InputShown.h"
#include "platform/ui/PortraitLayout.h"
#include "platform/ui/UI.h"
#include "scenes/PromotionBuild.h"
#include "scenes/SettingsBuilder.h"
#include "scenes/SoundBuild.h"
#include "scenes/UiBuild.h"
#include "settings/DataManager.h"
#include "social/ButtonShare.h"

namespace scenes {

namespace {

constexpr Vec2 kViewSize{900, 420};
constexpr Vec2 kPortraitViewSize{660, 760};
// Pixel art at whole-number scale: the 24-pixel stage faces at x5, the 30-pixel marker round
// them at x5 (the face's inner panel is 14 pixels), the padlock tag (a locked face) at x2.
constexpr Vec2 kItemSize{120, 120};
constexpr Vec2 kMarkerSize{150, 150};
constexpr Vec2 kLockTagSize{48, 48};
constexpr Vec2 kFacePanelSize{70, 70};
constexpr int kPages = 10;

// Keeps the picker and the pager on one page; whichever moved since the last frame leads.
class PickerPagerSync : public platform::Component {
public:
    platform::Ref<LevelContainer> picker;
    platform::Ref<HorizontalScroll> pager;
    platform::Ref<GameObject> grid;
    platform::Ref<platform::RectTransform> content;

    void LateUpdate() override {
        auto* c = picker.Get();
        auto* p = pager.Get();
        if (!c || !p) return;
        // Pages resized with the screen's shape: the content goes to the same page's new place.
        if (auto* area = content.Get(); area && area->sizeDelta.x != _contentWidth) {
            _contentWidth = area->sizeDelta.x;
            if (_synced >= 0) p->SetPage();
        }
        if (c->indexPage != _synced) {
            p->_currentPage = c->indexPage;
            p->SetPage();
        } else if (p->_currentPage != _synced) {
            c->indexPage = p->_currentPage;
        } else {
            return;
        }
        _synced = c->indexPage;
        // The picker's rules for the shared buttons are complete on every page; the pager's
        // leave one button as it was on the end pages.
        c->LoadPage(c->indexPage);
        MoveGrid(_synced);
    }

private:
    void MoveGrid(int page) {
        auto* g = grid.Get();
        auto* area = content.Get();
        if (!g || !area || page < 0 || page >= area->transform().ChildCount()) return;
        g->transform().SetParent(area->transform().GetChild(page), false);
    }
    int _synced = -1;
    float _contentWidth = 0;
};

platform::Ref<ItemLevel> BuildItem(World& world, Transform& grid, int slot) {
    int row = slot / 5, col = slot % 5;
    Vec2 at{-320.0f + 160.0f * static_cast<float>(col), 90.0f - 180.0f * static_cast<float>(row)};
    auto* o = CreateUiObject(world, "ItemLevel" + std::to_string(slot + 1), &grid, {0.5f, 0.5f}, at, kItemSize);
    // Upright: two columns of five, in the same reading order.
    InPortrait(*o).Place({0.5f, 0.5f}, {-160.0f + 320.0f * static_cast<float>(slot % 2),
                                        300.0f - 150.0f * static_cast<float>(slot / 2)});
    auto* item = o->AddComponent<ItemLevel>();
    item->imageLevel = AddUiImage(*o, "level_unlocked");
    item->buttonLevel = o->AddComponent<platform::Button>();
    // The locked face of the art carries a padlock in its middle, where the number stands; a
    // locked stage wears the plain face, dimmed, and the padlock goes on a tag in its corner.
    item->spriteLock = "level_unlocked";

    auto* marker = CreateUiObject(world, "CurrentLevel", &o->transform(), {0.5f, 0.5f}, {0, 0}, kMarkerSize);
    AddUiImage(*marker, "level_current")->raycastTarget = false;
    item->objectCurrentLevel = marker;

    // At 32, "100" still fits inside the face's panel.
    auto* label = CreateUiLabel(world, "TxtLevel", &o->transform(), {0.5f, 0.5f}, {0, 0}, {110, 60}, "", 32);
    label->bold = true;
    item->TxtLevel = label;
    // The record under the number, inside the face's panel: the stars, then the best score.
    auto* stars = CreateUiLabel(world, "TxtStars", &o->transform(), {0.5f, 0.5f}, {0, -30}, {110, 24}, "", 20);
    stars->raycastTarget = false;
    InPortraitAndCompact(stars->gameObject()).Size({110, 28}).Font(24);
    item->TxtStars = stars;
    auto* best = CreateUiLabel(world, "TxtBest", &o->transform(), {0.5f, 0.5f}, {0, 32}, {110, 22}, "", 16);
    best->raycastTarget = false;
    InPortraitAndCompact(best->gameObject()).Place({0.5f, 0.5f}, {0, 30}, {112, 28}).Font(24);
    item->TxtBest = best;

    auto* lock = CreateUiObject(world, "Lock", &o->transform(), {0.5f, 0.5f}, {0, 0}, kItemSize);
    // A veil over the face's inner panel: the stage reads as out of reach while its number
    // stays legible (the panel is square, the face's rim is not).
    auto* shade = CreateUiImage(world, "Veil", &lock->transform(), {0.5f, 0.5f}, {0, 0}, kFacePanelSize, "");
    shade->color = {0, 0, 0, 0.45f};
    shade->raycastTarget = false;
    CreateUiImage(world, "LockTag", &lock->transform(), {1, 1}, {-4, -4}, kLockTagSize, "level_locked")->raycastTarget =
        false;
    item->objectLock = lock;
    return item;
}

platform::Button* PageButton(World& world, const char* name, Transform& canvas, float x, const char* sprite) {
    auto* image = CreateUiImage(world, name, &canvas, {0.5f, 0.5f}, {x, 10}, {96, 96}, sprite);
    InPortrait(image->gameObject()).Place({0.5f, 0.5f}, {x > 0 ? 290.0f : -290.0f, -430});
    return image->gameObject().AddComponent<platform::Button>();
}

// A round 24 x 24 button at x3 whose listener calls into a component of the scene.
template <class T>
platform::Button* MenuButton(World& world, const char* name, Transform& parent, Vec2 at, const char* sprite, T& target,
                             void (T::*operation)()) {
    auto* image = CreateUiImage(world, name, &parent, {0.5f, 0.5f}, at, {72, 72}, sprite);
    InPortraitAndCompact(image->gameObject()).Place({0.5f, 0.5f}, {at.x * 1.3f, at.y}, {96, 96});
    auto* button = image->gameObject().AddComponent<platform::Button>();
    platform::Ref<T> self(&target);
    button->AddListener([self, operation] {
        if (auto* t = self.Get()) (t->*operation)();
    });
    return button;
}

// The state menu along the top-right edge of the picker: sound switch, rate (the gifts' star),
// settings, and share (a "send" arrow; only phone builds show it). Returns the settings button.
platform::Button* BuildStateMenu(World& world, Transform& canvas) {
    auto* bar = CreateUiObject(world, "StateMenu", &canvas, {1, 1}, {-150, -70}, {260, 80});
    InPortraitAndCompact(*bar).Place({1, 1}, {-180, -70}, {340, 100});
    auto* menu = bar->AddComponent<StateMenu>();
    auto* sound = MenuButton(world, "ButtonSound", bar->transform(), {80, 0}, "btn_sound_on", *menu,
                             &StateMenu::OnButtonSoundClick);
    menu->ImgSound = sound->gameObject().GetComponent<platform::Image>();
    // The star of the gifts (14 x 14 at x5) stands for rating the game.
    auto* rate =
        MenuButton(world, "ButtonRate", bar->transform(), {0, 0}, "gift_1", *menu, &StateMenu::OnButtonRateClick);
    rate->gameObject().GetComponent<platform::RectTransform>()->sizeDelta = {70, 70};
    auto* open = CreateUiObject(world, "ButtonSettings", &bar->transform(), {0.5f, 0.5f}, {-150, 0}, {192, 48});
    AddUiImage(*open, "btn_wide");
    auto* openButton = open->AddComponent<platform::Button>();
    openButton->pressedSprite = "btn_wide_pressed";
    auto* caption = CreateUiLabel(world, "Text", &open->transform(), {0.5f, 0.5f}, {0, 0}, {180, 40}, "SETTINGS", 20);
    caption->bold = true;
    InPortraitAndCompact(*open).Place({0.5f, 0.5f}, {-280, 0}, {200, 96});
    InPortraitAndCompact(caption->gameObject()).Size({188, 80}).Font(26);
    auto* share =
        CreateUiImage(world, "ButtonShare", &bar->transform(), {0.5f, 0.5f}, {-290, 0}, {72, 72}, "btn_next_page");
    InPortraitAndCompact(share->gameObject()).Place({0.5f, 0.5f}, {-104, 0}, {96, 96});
    share->gameObject().AddComponent<platform::Button>();
    share->gameObject().AddComponent<ButtonShare>();
    return openButton;
}

// The ways into the player's own stages, beside the title button: the editor on a new stage, and
// the saved ones. The scenes are opened by name (the front end knows nothing of the editor).
void BuildStageMakerEntries(World& world, Transform& canvas) {
    struct Entry {
        const char* name;
        const char* caption;
        float x, width;
        const char* scene;
        float portraitX, compactX, compactWidth;
    } entries[] = {{"buttonBuild", "BUILD", 190, 128, "Editor", 200, 208, 160},
                   {"buttonMyStages", "MY STAGES", 330, 128, "MyStages", 500, 384, 176}};
    for (const Entry& e : entries) {
        // The wide button's 64 x 16 pixels at x2.
        auto* o = CreateUiObject(world, e.name, &canvas, {0, 1}, {e.x, -70}, {e.width, 32});
        AddUiImage(*o, "btn_wide");
        auto* button = o->AddComponent<platform::Button>();
        button->pressedSprite = "btn_wide_pressed";
        auto* caption =
            CreateUiLabel(world, "Text", &o->transform(), {0.5f, 0.5f}, {0, 0}, {e.width, 30}, e.caption, 18);
        caption->bold = true;
        // Upright, under the pages' dots and over the banner, at a thumb's size.
        InPortrait(*o).Place({0, 0}, {e.portraitX, 150}, {260, 96});
        InPortrait(caption->gameObject()).Size({250, 80}).Font(28);
        // Compact, in the top row at the same size as its round buttons' height.
        InCompact(*o).Place({0, 1}, {e.compactX, -70}, {e.compactWidth, 96});
        InCompact(caption->gameObject()).Size({e.compactWidth - 12, 80}).Font(24);
        platform::World* w = &world;
        std::string scene = e.scene;
        button->AddListener([w, scene] {
            SoundController::PlayEffect(SoundEffect::Button);
            w->LoadScene(scene);
        });
    }
}

// The title screen's ground: rows of 8 x 8 tiles at x5 (40 px) along the bottom, the castle
// in a gap of the wall, and the tanks of the game lined up on either side of it.
void BuildTitleGround(World& world, Transform& screen) {
    // The ground keeps the landscape screen's width, centred, so a narrower screen keeps the gate
    // and the castle in its middle and loses the ends.
    auto* ground = CreateUiObject(world, "Ground", &screen, {0.5f, 0}, {0, 0}, {1280, 400}, {0.5f, 0});
    auto& panel = ground->transform();
    constexpr float kTile = 40;
    constexpr int kColumns = 32;
    auto tile = [&](int col, int row, const char* sprite) {
        Vec2 at{kTile * (static_cast<float>(col) + 0.5f), kTile * (static_cast<float>(row) + 0.5f)};
        CreateUiImage(world, "Tile", &panel, {0, 0}, at, {kTile, kTile}, sprite)->raycastTarget = false;
    };
    for (int c = 0; c < kColumns; ++c) {
        tile(c, 0, c % 4 == 0 ? "steel_block" : "brick_block");
        bool gate = c >= 14 && c <= 17;
        if (!gate) tile(c, 1, (c % 7 == 3) ? "steel_block" : "brick_block");
        if (c < 3 || c > 29) tile(c, 2, "tree_block");
        if ((c >= 4 && c <= 6) || c == 28 || c == 29) tile(c, 2, (c % 2) ? "water_block" : "water_block_2");
    }
    // Two steel bunkers flank the Start button, as on a stage's map.
    for (int c : {3, 4, 27, 28})
        for (int r : {8, 9}) tile(c, r, (c + r) % 3 == 0 ? "brick_block" : "steel_block");
    for (int c : {2, 5, 26, 29}) tile(c, 8, "tree_block");
    CreateUiImage(world, "Castle", &panel, {0.5f, 0}, {0, 80}, {80, 80}, "castle")->raycastTarget = false;
    struct Tank {
        float x;
        const char* sprite;
    } tanks[] = {{-300, "player_l4_0"}, {-200, "player_l1_0"}, {170, "Enemy1_1_0"},
                 {260, "Enemy2_1_0"},   {350, "Enemy3_1_0"},   {440, "Enemy4_1_0"}};
    for (auto& t : tanks)
        CreateUiImage(world, "Tank", &panel, {0.5f, 0}, {t.x, 110}, {60, 60}, t.sprite)->raycastTarget = false;
}

// The start screen: an overlay (canvas group) over the picker with the game's name, the Start
// button, the quit button in the corner and the large promotion panel (PromotionBuild.cpp).
StartScreenController* BuildStartScreen(World& world, Transform& canvas) {
    auto* overlay = world.CreateObject("StartScreen", &canvas);
    overlay->AddComponent<platform::RectTransform>()->Stretch();
    overlay->AddComponent<platform::Image>()->color = {0.06f, 0.07f, 0.06f, 1};
    auto* group = overlay->AddComponent<platform::CanvasGroup>();
    auto* screen = overlay->AddComponent<StartScreenController>();
    screen->canvasGroup = group;

    auto* panelObject = world.CreateObject("Panel", &overlay->transform());
    auto* panelRect = panelObject->AddComponent<platform::RectTransform>();
    panelRect->Stretch();
    panelObject->AddComponent<FixCanvas>()->rect = panelRect;
    auto& panel = panelObject->transform();

    BuildTitleGround(world, panel);
    // The name at x6, a plate under the motto.
    CreateUiImage(world, "Logo", &panel, {0.5f, 1}, {0, -170}, {576, 192}, "logo")->raycastTarget = false;
    auto* motto = CreateUiLabel(world, "Motto", &panel, {0.5f, 1}, {0, -300}, {800, 40}, "DEFEND THE CASTLE", 28);
    InPortrait(motto->gameObject()).Size({700, 48});
    motto->bold = true;
    motto->color = {1.0f, 0.84f, 0.25f, 1};

    auto* start = CreateUiObject(world, "buttonStart", &panel, {0.5f, 0.5f}, {0, -50}, {256, 64});
    AddUiImage(*start, "btn_wide");
    auto* startButton = start->AddComponent<platform::Button>();
    startButton->pressedSprite = "btn_wide_pressed";
    auto* caption = CreateUiLabel(world, "Text", &start->transform(), {0.5f, 0.5f}, {0, 0}, {240, 56}, "START", 28);
    caption->bold = true;
    InPortraitAndCompact(*start).Size({384, 96});
    InPortraitAndCompact(caption->gameObject()).Size({360, 84}).Font(40);
    screen->buttonStart = startButton;
    startButton->preferFocus = true;
    // The keys (or the pad's buttons) of the input in use.
    // 20 px: 12 screen pixels in an 800 x 600 window.
    auto* hint = CreateUiLabel(world, "Hint", &panel, {0.5f, 0.5f}, {0, -115}, {900, 30}, "", 20);
    hint->color = {0.72f, 0.70f, 0.64f, 1};
    InPortrait(hint->gameObject()).Place({0.5f, 0.5f}, {0, -150}, {710, 40}).Font(24);
    InCompact(hint->gameObject()).Place({0.5f, 0.5f}, {0, -134}, {1000, 36}).Font(24);
    auto* hints = hint->gameObject().AddComponent<platform::ControlsHint>();
    hints->keyboardText = "ENTER or {FIRE} to start  -  ARROWS to choose  -  ESC to leave";
    hints->gamepadText = "A to start  -  D-PAD to choose  -  {PADBACK} or BACK to leave";
    hints->pointerText = "Tap START";

    // The best score so far, as arcade title screens show it.
    auto* best = CreateUiLabel(world, "HighScore", &panel, {0, 1}, {190, -40}, {340, 36},
                               "HI-SCORE  " + std::to_string(DataManager::GetInt("HighScore", 0)), 22);
    best->bold = true;
    best->alignment = platform::Text::Align::Left;
    best->color = {0.92f, 0.92f, 0.92f, 1};
    InPortraitAndCompact(best->gameObject()).Place({0, 1}, {240, -56}, {400, 40}).Font(26);

    auto* quit = CreateUiImage(world, "buttonQuit", &panel, {1, 1}, {-56, -56}, {72, 72}, "btn_close");
    InPortraitAndCompact(quit->gameObject()).Place({1, 1}, {-64, -64}, {96, 96});
    screen->buttonQuit = quit->gameObject().AddComponent<platform::Button>();

    auto* promotion = CreateUiObject(world, "panelPromotion", &panel, {0.5f, 0.5f}, {0, -10}, {576, 384});
    // While it is up the keys stay on it; closed, the focus goes back to START.
    promotion->AddComponent<platform::InputLayer>();
    BuildLargePromotion(world, *promotion);
    promotion->SetActive(false);
    screen->panelPromotion = promotion;
    return screen;
}

void BuildStateScene(World& world) {
    BuildSoundController(world);
    auto& canvas = BuildFrontEndCanvas(world);
    auto* title = CreateUiLabel(world, "Title", &canvas, {0.5f, 1}, {0, -70}, {800, 80}, "SELECT STAGE", 52);
    title->bold = true;
    title->color = {1.0f, 0.84f, 0.25f, 1};
    InPortrait(title->gameObject()).Place({0.5f, 1}, {0, -170}, {700, 80});
    // Compact, between MY STAGES and the state menu.
    InCompact(title->gameObject()).Place({0.5f, 1}, {-48, -70}, {250, 48}).Font(26);

    auto* view = CreateUiObject(world, "ScrollView", &canvas, {0.5f, 0.5f}, {0, 10}, kViewSize);
    InPortrait(*view).Place({0.5f, 0.5f}, {0, 0}, kPortraitViewSize);
    AddUiImage(*view, "")->color = platform::Color::Clear();
    auto* content = CreateUiObject(world, "Content", &view->transform(), {0, 0.5f}, {0, 0},
                                   {kViewSize.x * kPages, kViewSize.y}, {0, 0.5f});
    InPortrait(*content).Size({kPortraitViewSize.x * kPages, kPortraitViewSize.y});
    for (int p = 0; p < kPages; ++p) {
        auto* page = CreateUiObject(world, "Page" + std::to_string(p + 1), &content->transform(), {0, 0.5f},
                                    {kViewSize.x * static_cast<float>(p), 0}, kViewSize, {0, 0.5f});
        InPortrait(*page).Place({0, 0.5f}, {kPortraitViewSize.x * static_cast<float>(p), 0}, kPortraitViewSize);
    }
    auto* grid = world.CreateObject("Stages", content->transform().GetChild(0));
    grid->AddComponent<platform::RectTransform>()->Stretch();

    auto* next = PageButton(world, "buttonNext", canvas, 530, "btn_next_page");
    auto* previous = PageButton(world, "buttonPrevious", canvas, -530, "btn_prev_page");

    auto* indicator = CreateUiObject(world, "PageIndicator", &canvas, {0.5f, 0.5f}, {0, -168}, {360, 24});
    InPortrait(*indicator).Place({0.5f, 0.5f}, {0, -430});

    auto* pickerObject = world.CreateObject("LevelContainer", &canvas);
    auto* picker = pickerObject->AddComponent<LevelContainer>();
    for (int i = 0; i < LevelContainer::kItemsPerPage; ++i)
        picker->itemLevels[i] = BuildItem(world, grid->transform(), i);
    for (int p = 0; p < kPages; ++p) {
        picker->spritePage.push_back(CreateUiImage(world, "Dot" + std::to_string(p + 1), &indicator->transform(),
                                                   {0.5f, 0.5f}, {-162.0f + 36.0f * static_cast<float>(p), 0}, {24, 24},
                                                   "page_dot_on"));
    }
    picker->buttonNext = next;
    picker->buttonPrevious = previous;

    auto* scroll = view->AddComponent<platform::ScrollRect>();
    scroll->content = content->GetComponent<platform::RectTransform>();
    auto* pager = view->AddComponent<HorizontalScroll>();
    pager->Next = &next->gameObject();
    pager->Previous = &previous->gameObject();

    auto* hint = CreateUiLabel(world, "ControlsHint", &canvas, {0.5f, 1}, {0, -128}, {1000, 30}, "", 20);
    hint->color = {0.85f, 0.85f, 0.80f, 1};
    InPortrait(hint->gameObject()).Place({0.5f, 1}, {0, -236}, {710, 40}).Font(24);
    InCompact(hint->gameObject()).Place({0.5f, 1}, {0, -140}, {1000, 36}).Font(24);
    auto* hints = hint->gameObject().AddComponent<platform::ControlsHint>();
    // The back key here asks to leave the game, as everywhere in the front end.
    hints->keyboardText = "Arrows/WASD choose   Enter/{fire} play   {back} quit";
    hints->gamepadText = "D-pad/stick choose   A play   {padback} quit";
    hints->pointerText = "Tap a stage to play   Swipe for more";

    auto* sync = pickerObject->AddComponent<PickerPagerSync>();
    sync->picker = picker;
    sync->pager = pager;
    sync->grid = grid;
    sync->content = scroll->content;

    auto* openSettings = BuildStateMenu(world, canvas);
    // Up from the picker's first row reaches the menu's row, at its settings button.
    picker->buttonUp = openSettings;
    // Back to the title from the picker, in its top-left corner.
    auto* toTitle = CreateUiImage(world, "buttonTitle", &canvas, {0, 1}, {70, -70}, {72, 72}, "btn_menu");
    InPortraitAndCompact(toTitle->gameObject()).Place({0, 1}, {70, -70}, {96, 96});
    auto* titleButton = toTitle->gameObject().AddComponent<platform::Button>();
    BuildStageMakerEntries(world, canvas);
    BuildStatePromotion(world, canvas);
    // Over everything of the picker (the start screen is gone while it can be opened).
    platform::Ref<StartScreenController> screen = BuildStartScreen(world, canvas);
    platform::Ref<SettingsPopup> settings = BuildSettingsPopup(world, canvas);
    openSettings->AddListener([settings] {
        if (auto* p = settings.Get()) p->Open();
    });
    titleButton->AddListener([screen] {
        if (auto* s = screen.Get()) s->SetActive();
    });
}

}  // namespace

void RegisterStateScene(World& world) { world.RegisterScene("State", BuildStateScene); }

}  // namespace scenes
