// The editor's scene. Layout (1280 x 720 canvas, plain anchors so that another layout can move
// the two halves): the map, 672 x 672 (the art's 4 pixels a cell at x3), on the left; the tools
// on the right: the palette (a tile of each material), the brushes and PICK, UNDO, REDO, the
// test-play's wave and PAINT, then SAVE, TEST, CODE, PASTE and BACK; below them the problems the
// validator finds and a status line; the controls hint at the bottom.
// On a phone, upright (the tools under the map, 720 x 584) and compact (a small page on its side,
// the tools beside the map), the swatches are 96 px and the tool buttons 88 px tall (44 CSS px on
// a phone 360 px across) in a grid (PhoneToolGrid), the texts 24 px.
#include "scenes/EditorSceneBuilder.h"

#include <algorithm>
#include <string>

#include "battle/MyStagesPage.h"
#include "battle/StageEditorScreen.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/InputShown.h"
#include "platform/ui/PortraitLayout.h"
#include "platform/ui/UI.h"
#include "scenes/SoundBuild.h"
#include "scenes/UiBuild.h"

namespace scenes {

namespace {

using stagerules::Material;

constexpr float kMapSide = 672;
// The wide button's 64 x 16 pixels at x2, and at x3 where there is room.
constexpr Vec2 kToolSize{128, 32};
constexpr Vec2 kLargeToolSize{192, 48};
// A phone's text: 24 px are 12 CSS px on a phone 360 px across.
constexpr int kPhoneFont = 24;
// Upright the tools fill the band under the map.
constexpr Vec2 kUprightToolsSize{720, 584};

// The tool buttons' grid on a phone: columns across the tools, rows 92 px apart from `top`.
struct PhoneToolGrid {
    int columns;
    float left, step, top;
    Vec2 size;
    Vec2 At(int index) const {
        return {left + step * static_cast<float>(index % columns), top - 92.0f * static_cast<float>(index / columns)};
    }
};
constexpr PhoneToolGrid kUprightTools{5, -288, 144, 52, {136, 88}};
constexpr PhoneToolGrid kCompactTools{4, -207, 138, 110, {130, 88}};

platform::Button* ToolButton(World& world, const std::string& name, Transform& parent, Vec2 at,
                             const std::string& caption, platform::Text** label = nullptr, Vec2 size = kToolSize) {
    auto* o = CreateUiObject(world, name, &parent, {0.5f, 0.5f}, at, size);
    AddUiImage(*o, "btn_wide");
    auto* button = o->AddComponent<platform::Button>();
    button->pressedSprite = "btn_wide_pressed";
    auto* text = CreateUiLabel(world, "Text", &o->transform(), {0.5f, 0.5f}, {0, 0}, size, caption, 18);
    text->bold = true;
    InPortraitAndCompact(text->gameObject()).Size({size.x, std::max(size.y, 88.0f)}).Font(kPhoneFont);
    if (label) *label = text;
    return button;
}

// The index-th of the editor's tool buttons on a phone's grids.
void PhoneTool(platform::Button& button, int index) {
    InPortrait(button.gameObject()).Place({0.5f, 0.5f}, kUprightTools.At(index), kUprightTools.size);
    InCompact(button.gameObject()).Place({0.5f, 0.5f}, kCompactTools.At(index), kCompactTools.size);
    if (auto* text = button.gameObject().FindChild("Text")) {
        InPortrait(*text).Size(kUprightTools.size);
        InCompact(*text).Size(kCompactTools.size);
    }
}

template <class Fn>
void OnClick(platform::Button& button, StageEditorScreen& screen, Fn fn) {
    platform::Ref<StageEditorScreen> self(&screen);
    button.AddListener([self, fn] {
        if (auto* s = self.Get()) fn(*s);
    });
}

// The sound, a canvas on the front end's ground, and the screen's root object stretched over it.
GameObject* BuildScreen(World& world, const char* name) {
    BuildSoundController(world);
    auto& canvas = BuildFrontEndCanvas(world);
    auto* root = world.CreateObject(name, &canvas);
    root->AddComponent<platform::RectTransform>()->Stretch();
    return root;
}

void BuildEditorScene(World& world) {
    // One layer for the whole screen: Play while painting with the keys, Navigate in the tools.
    auto* root = BuildScreen(world, "Editor");
    auto* layer = root->AddComponent<platform::InputLayer>();
    auto* screen = root->AddComponent<StageEditorScreen>();
    screen->layer = layer;
    auto& screenT = root->transform();

    auto* mapObject =
        CreateUiObject(world, "EditorMap", &screenT, {0, 0.5f}, {24 + kMapSide / 2, 0}, {kMapSide, kMapSide});
    // Upright the map keeps its place at the top left, and the tools go under it.
    InPortrait(*mapObject).Place({0, 1}, {24 + kMapSide / 2, -(24 + kMapSide / 2)});
    screen->map = AddUiImage(*mapObject, "");
    auto* mapButton = mapObject->AddComponent<platform::Button>();
    // Taps and drags paint; the keys paint through the cursor, never by pressing the map.
    mapButton->skipFocus = true;
    screen->mapButton = mapButton;
    auto* cursor = CreateUiObject(world, "Cursor", &mapObject->transform(), {0, 1}, {0, 0}, {12, 12}, {0, 1});
    AddUiImage(*cursor, "")->raycastTarget = false;
    screen->cursor = cursor->GetComponent<platform::RectTransform>();

    auto* tools = CreateUiObject(world, "Tools", &screenT, {1, 0.5f}, {-296, 0}, {560, 700});
    InPortrait(*tools).Place({0.5f, 0}, {0, kUprightToolsSize.y / 2}, kUprightToolsSize);
    auto& t = tools->transform();
    auto* title = CreateUiLabel(world, "StageName", &t, {0.5f, 1}, {0, -30}, {540, 44}, "NEW STAGE", 34);
    title->bold = true;
    title->color = {1.0f, 0.84f, 0.25f, 1};
    screen->title = title;

    struct Swatch {
        Material material;
        const char* name;
        const char* sprite;
        const char* caption;
    };
    const Swatch swatches[] = {{Material::Brick, "ButtonBrick", "tile_9", "BRICK"},
                               {Material::Steel, "ButtonSteel", "tile_11", "STEEL"},
                               {Material::Water, "ButtonWater", "tile_13", "WATER"},
                               {Material::Trees, "ButtonTrees", "tile_15", "TREES"},
                               {Material::Empty, "ButtonErase", "", "ERASE"}};
    for (int i = 0; i < 5; ++i) {
        const Swatch& s = swatches[i];
        const Vec2 at{-216.0f + 108.0f * static_cast<float>(i), 230};
        auto* face = CreateUiImage(world, s.name, &t, {0.5f, 0.5f}, at, {64, 64}, s.sprite);
        InPortrait(face->gameObject()).Place({0.5f, 0.5f}, {-272.0f + 136.0f * static_cast<float>(i), 184}, {96, 96});
        InCompact(face->gameObject()).Place({0.5f, 0.5f}, {-224.0f + 112.0f * static_cast<float>(i), 245}, {96, 96});
        if (!*s.sprite) face->color = {0.2f, 0.2f, 0.2f, 1};
        auto* button = face->gameObject().AddComponent<platform::Button>();
        OnClick(*button, *screen, [m = s.material](StageEditorScreen& e) { e.SelectMaterial(m); });
        screen->materials[i] = button;
        auto* caption =
            CreateUiLabel(world, "Caption", &face->transform(), {0.5f, 0}, {0, -16}, {100, 24}, s.caption, 16);
        caption->bold = true;
        InPortraitAndCompact(caption->gameObject()).Size({112, 28}).Font(kPhoneFont);
    }
    auto* palette = screen->materials[static_cast<int>(Material::Brick)].Get();
    palette->preferFocus = true;

    const char* brushNames[] = {"ButtonBrush1", "ButtonBrush2", "ButtonBrush4"};
    for (int i = 0; i < 3; ++i) {
        const int size = stagerules::StageEditor::kBrushSizes[i];
        auto* button = ToolButton(world, brushNames[i], t, {-195.0f + 130.0f * static_cast<float>(i), 140},
                                  std::to_string(size) + "x" + std::to_string(size));
        PhoneTool(*button, i);
        OnClick(*button, *screen, [size](StageEditorScreen& e) { e.SelectBrush(size); });
        screen->brushes[i] = button;
    }
    auto* pick = ToolButton(world, "ButtonPick", t, {195, 140}, "PICK");
    OnClick(*pick, *screen, [](auto& e) { e.PickUnderCursor(); });
    PhoneTool(*pick, 3);

    auto* undo = ToolButton(world, "ButtonUndo", t, {-195, 85}, "UNDO");
    OnClick(*undo, *screen, [](auto& e) { e.Undo(); });
    screen->undo = undo;
    auto* redo = ToolButton(world, "ButtonRedo", t, {-65, 85}, "REDO");
    OnClick(*redo, *screen, [](auto& e) { e.Redo(); });
    screen->redo = redo;
    platform::Text* wave = nullptr;
    auto* waveButton = ToolButton(world, "ButtonWave", t, {65, 85}, "WAVE 1", &wave);
    OnClick(*waveButton, *screen, [](auto& e) { e.NextWave(); });
    screen->waveCaption = wave;
    auto* paint = ToolButton(world, "ButtonPaint", t, {195, 85}, "PAINT");
    paint->isBack = true;
    OnClick(*paint, *screen, [](auto& e) { e.ToMap(); });
    screen->paint = paint;

    auto* save = ToolButton(world, "ButtonSave", t, {-195, 30}, "SAVE");
    OnClick(*save, *screen, [](auto& e) { e.Save(); });
    auto* test = ToolButton(world, "ButtonTest", t, {-65, 30}, "TEST");
    OnClick(*test, *screen, [](auto& e) { e.TestPlay(); });
    auto* code = ToolButton(world, "ButtonCode", t, {65, 30}, "CODE");
    OnClick(*code, *screen, [](auto& e) { e.CopyCode(); });
    auto* paste = ToolButton(world, "ButtonPaste", t, {195, 30}, "PASTE");
    OnClick(*paste, *screen, [](auto& e) { e.PasteCode(); });
    auto* back = ToolButton(world, "ButtonBack", t, {-195, -25}, "BACK");
    OnClick(*back, *screen, [](auto& e) { e.Back(); });
    for (int i = 4; auto* b : {undo, redo, waveButton, paint, save, test, code, paste, back}) PhoneTool(*b, i++);

    auto* problems = CreateUiLabel(world, "Problems", &t, {0.5f, 0.5f}, {0, -130}, {540, 130}, "", 16);
    problems->alignment = platform::Text::Align::TopLeft;
    InPortrait(problems->gameObject()).Place({0.5f, 0.5f}, {0, -200}, {680, 44}).Font(kPhoneFont);
    InCompact(problems->gameObject()).Place({0.5f, 0.5f}, {0, -240}, {540, 56}).Font(kPhoneFont);
    screen->problems = problems;
    auto* status = CreateUiLabel(world, "Status", &t, {0.5f, 0.5f}, {0, -215}, {540, 30}, "", 18);
    status->color = {0.92f, 0.92f, 0.92f, 1};
    InPortrait(status->gameObject()).Place({0.5f, 0.5f}, {0, -240}, {680, 30}).Font(kPhoneFont);
    InCompact(status->gameObject()).Place({0.5f, 0.5f}, {0, -290}, {540, 30}).Font(kPhoneFont);
    screen->status = status;

    auto* hint = CreateUiLabel(world, "ControlsHint", &t, {0.5f, 0}, {0, 40}, {560, 50}, "", 15);
    hint->color = {0.72f, 0.70f, 0.64f, 1};
    InPortrait(hint->gameObject()).Place({0.5f, 0}, {0, 17}, {680, 30}).Font(kPhoneFont);
    InCompact(hint->gameObject()).Place({0.5f, 0}, {0, 20}, {560, 30}).Font(kPhoneFont);
    auto* hints = hint->gameObject().AddComponent<platform::ControlsHint>();
    hints->keyboardText = "Arrows move   Space paints   Enter/Esc tools";
    hints->gamepadText = "D-pad moves   A paints   Start/B tools";
}

// "My stages": a title, four tiles (thumbnail at the art's own size, name, best score) between the
// page buttons, the actions under them, and the rename panel over everything while it is open.
void BuildMyStagesScene(World& world) {
    auto* root = BuildScreen(world, "MyStages");
    auto* page = root->AddComponent<MyStagesPage>();
    auto& t = root->transform();
    auto* title = CreateUiLabel(world, "Title", &t, {0.5f, 1}, {0, -60}, {800, 70}, "MY STAGES", 48);
    title->bold = true;
    title->color = {1.0f, 0.84f, 0.25f, 1};

    for (int slot = 0; slot < MyStagesPage::kTilesPerPage; ++slot) {
        const Vec2 at{-405.0f + 270.0f * static_cast<float>(slot), 40};
        auto* o = CreateUiObject(world, "ItemStage" + std::to_string(slot + 1), &t, {0.5f, 0.5f}, at, {240, 300});
        // Upright two by two.
        InPortrait(*o).Place({0.5f, 0.5f}, {slot % 2 == 0 ? -140.0f : 140.0f, slot < 2 ? 330.0f : 10.0f});
        auto* button = o->AddComponent<platform::Button>();
        if (slot == 0) button->preferFocus = true;
        platform::Ref<MyStagesPage> self(page);
        button->AddListener([self, slot] {
            if (auto* p = self.Get()) p->Choose(slot);
        });
        MyStagesPage::Tile& tile = page->tiles[static_cast<std::size_t>(slot)];
        tile.button = button;
        tile.thumbnail = CreateUiImage(world, "Thumbnail", &o->transform(), {0.5f, 1}, {0, -112}, {224, 224}, "");
        tile.thumbnail->raycastTarget = false;
        tile.name = CreateUiLabel(world, "Name", &o->transform(), {0.5f, 0}, {0, 48}, {240, 30}, "", 20);
        tile.name.Get()->bold = true;
        InPortraitAndCompact(tile.name.Get()->gameObject()).Font(kPhoneFont);
        tile.best = CreateUiLabel(world, "Best", &o->transform(), {0.5f, 0}, {0, 18}, {240, 26}, "", 16);
        InPortraitAndCompact(tile.best.Get()->gameObject()).Size({240, 30}).Font(kPhoneFont);
    }
    auto pageButton = [&](const char* name, float x, const char* sprite, int delta) {
        auto* image = CreateUiImage(world, name, &t, {0.5f, 0.5f}, {x, 40}, {72, 72}, sprite);
        auto* button = image->gameObject().AddComponent<platform::Button>();
        platform::Ref<MyStagesPage> self(page);
        button->AddListener([self, delta] {
            if (auto* p = self.Get()) p->Page(delta);
        });
        return &image->gameObject();
    };
    page->previousPage = pageButton("buttonPrevious", -590, "btn_prev_page", -1);
    page->nextPage = pageButton("buttonNext", 590, "btn_next_page", 1);
    InPortrait(*page->previousPage.Get()).Place({0.5f, 0.5f}, {-300, -420}, {96, 96});
    InPortrait(*page->nextPage.Get()).Place({0.5f, 0.5f}, {300, -420}, {96, 96});
    InCompact(*page->previousPage.Get()).Size({96, 96});
    InCompact(*page->nextPage.Get()).Size({96, 96});

    struct Action {
        const char* name;
        const char* caption;
        void (MyStagesPage::*operation)();
    } actions[] = {{"ButtonPlay", "PLAY", &MyStagesPage::Play},
                   {"ButtonEdit", "EDIT", &MyStagesPage::Edit},
                   {"ButtonRename", "RENAME", &MyStagesPage::StartRename},
                   {"ButtonDelete", "DELETE", &MyStagesPage::Delete},
                   {"ButtonBack", "BACK", &MyStagesPage::Back}};
    for (int i = 0; i < 5; ++i) {
        auto* button = ToolButton(world, actions[i].name, t, {-400.0f + 200.0f * static_cast<float>(i), -200},
                                  actions[i].caption, nullptr, kLargeToolSize);
        // Upright in two rows under the tiles: PLAY, EDIT, RENAME, then DELETE and BACK.
        const Vec2 upright =
            i < 3 ? Vec2{-230.0f + 230.0f * static_cast<float>(i), -300} : Vec2{i == 3 ? -115.0f : 115.0f, -420};
        InPortrait(button->gameObject()).Place({0.5f, 0.5f}, upright, {200, 96});
        // Compact, the same row at a finger's height.
        InCompact(button->gameObject())
            .Place({0.5f, 0.5f}, {-400.0f + 200.0f * static_cast<float>(i), -214}, {192, 88});
        platform::Ref<MyStagesPage> self(page);
        auto operation = actions[i].operation;
        button->AddListener([self, operation] {
            if (auto* p = self.Get()) (p->*operation)();
        });
        if (i == 4) button->isBack = true;
    }
    page->status = CreateUiLabel(world, "Status", &t, {0.5f, 0.5f}, {0, -260}, {900, 30}, "", 18);
    InPortrait(page->status->gameObject()).Place({0.5f, 0.5f}, {0, -510}, {700, 36}).Font(24);
    // Compact, between the tiles and the actions, clear of the taller banner.
    InCompact(page->status->gameObject()).Place({0.5f, 0.5f}, {0, -140}, {900, 36}).Font(kPhoneFont);

    // The rename panel: a layer of its own over the page.
    auto* panel = world.CreateObject("RenamePanel", &t);
    panel->AddComponent<platform::RectTransform>()->Stretch();
    panel->AddComponent<platform::Image>()->color = {0, 0, 0, 0.75f};
    panel->AddComponent<platform::InputLayer>();
    auto& p = panel->transform();
    CreateUiLabel(world, "Title", &p, {0.5f, 0.5f}, {0, 160}, {800, 50}, "RENAME STAGE", 36)->bold = true;
    page->renameText = CreateUiLabel(world, "Name", &p, {0.5f, 0.5f}, {0, 80}, {900, 50}, "", 34);
    struct Key {
        const char* name;
        const char* caption;
        float x, y;
        int kind;  // 0 move, 1 letter, 2 ok, 3 cancel
        int delta;
    } keys[] = {{"ButtonLeft", "<", -300, 0, 0, -1}, {"ButtonMinus", "-", -100, 0, 1, -1},
                {"ButtonPlus", "+", 100, 0, 1, 1},   {"ButtonRight", ">", 300, 0, 0, 1},
                {"ButtonOk", "OK", -100, -80, 2, 0}, {"ButtonCancel", "CANCEL", 100, -80, 3, 0}};
    for (const Key& k : keys) {
        auto* button = ToolButton(world, k.name, p, {k.x, k.y}, k.caption, nullptr, kLargeToolSize);
        // On a phone, either way, a finger's height and the rows further apart.
        InPortraitAndCompact(button->gameObject()).Place({0.5f, 0.5f}, {k.x, k.y * 1.25f}, {192, 88});
        platform::Ref<MyStagesPage> self(page);
        button->AddListener([self, kind = k.kind, delta = k.delta] {
            auto* page = self.Get();
            if (!page) return;
            if (kind == 0) page->RenameMove(delta);
            if (kind == 1) page->RenameLetter(delta);
            if (kind == 2) page->RenameOk();
            if (kind == 3) page->RenameCancel();
        });
        if (k.kind == 1 && k.delta > 0) button->preferFocus = true;
        if (k.kind == 3) button->isBack = true;
    }
    panel->SetActive(false);
    page->renamePanel = panel;
}

}  // namespace

void RegisterEditorScenes(World& world) {
    world.RegisterScene("Editor", BuildEditorScene);
    world.RegisterScene("MyStages", BuildMyStagesScene);
}

}  // namespace scenes
