// The editor's scene. Layout (1280 x 720 canvas, plain anchors so that another layout can move
// the two halves): the map, 672 x 672 (the art's 4 pixels a cell at x3), on the left; the tools
// on the right: the palette (a tile of each material), the brushes and PICK, UNDO, REDO, the
// test-play's wave and PAINT, then SAVE, TEST, CODE, PASTE and BACK; below them the problems the
// validator finds and a status line; the controls hint at the bottom.
#include "scenes/EditorSceneBuilder.h"

#include <string>

#include "battle/StageEditorScreen.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/InputShown.h"
#include "platform/ui/UI.h"
#include "scenes/SoundBuild.h"
#include "scenes/UiBuild.h"

namespace scenes {

namespace {

using stagerules::Material;

constexpr float kMapSide = 672;
constexpr Vec2 kToolSize{120, 40};

platform::Button* ToolButton(World& world, const std::string& name, Transform& parent, Vec2 at, const std::string& caption,
                             platform::Text** label = nullptr, Vec2 size = kToolSize) {
    auto* o = CreateUiObject(world, name, &parent, {0.5f, 0.5f}, at, size);
    AddUiImage(*o, "btn_wide");
    auto* button = o->AddComponent<platform::Button>();
    button->pressedSprite = "btn_wide_pressed";
    auto* text = CreateUiLabel(world, "Text", &o->transform(), {0.5f, 0.5f}, {0, 0}, size, caption, 18);
    text->bold = true;
    if (label) *label = text;
    return button;
}

template <class Fn>
void OnClick(platform::Button& button, StageEditorScreen& screen, Fn fn) {
    platform::Ref<StageEditorScreen> self(&screen);
    button.AddListener([self, fn] {
        if (auto* s = self.Get()) fn(*s);
    });
}

void BuildEditorScene(World& world) {
    BuildSoundController(world);
    auto* canvasObject = world.CreateObject("Canvas");
    canvasObject->AddComponent<platform::Canvas>();
    auto& canvas = canvasObject->transform();
    auto* background = world.CreateObject("Background", &canvas);
    background->AddComponent<platform::RectTransform>()->Stretch();
    background->AddComponent<platform::Image>()->color = {0.10f, 0.12f, 0.10f, 1};

    // One layer for the whole screen: Play while painting with the keys, Navigate in the tools.
    auto* root = world.CreateObject("Editor", &canvas);
    root->AddComponent<platform::RectTransform>()->Stretch();
    auto* layer = root->AddComponent<platform::InputLayer>();
    auto* screen = root->AddComponent<StageEditorScreen>();
    screen->layer = layer;
    auto& screenT = root->transform();

    auto* mapObject = CreateUiObject(world, "EditorMap", &screenT, {0, 0.5f}, {24 + kMapSide / 2, 0}, {kMapSide, kMapSide});
    screen->map = AddUiImage(*mapObject, "");
    auto* mapButton = mapObject->AddComponent<platform::Button>();
    // Taps and drags paint; the keys paint through the cursor, never by pressing the map.
    mapButton->skipFocus = true;
    screen->mapButton = mapButton;
    auto* cursor = CreateUiObject(world, "Cursor", &mapObject->transform(), {0, 1}, {0, 0}, {12, 12}, {0, 1});
    AddUiImage(*cursor, "")->raycastTarget = false;
    screen->cursor = cursor->GetComponent<platform::RectTransform>();

    auto* tools = CreateUiObject(world, "Tools", &screenT, {1, 0.5f}, {-296, 0}, {560, 700});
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
        if (!*s.sprite) face->color = {0.2f, 0.2f, 0.2f, 1};
        auto* button = face->gameObject().AddComponent<platform::Button>();
        OnClick(*button, *screen, [m = s.material](StageEditorScreen& e) { e.SelectMaterial(m); });
        screen->materials[i] = button;
        CreateUiLabel(world, "Caption", &face->transform(), {0.5f, 0}, {0, -16}, {100, 24}, s.caption, 16)->bold = true;
    }
    auto* palette = screen->materials[static_cast<int>(Material::Brick)].Get();
    palette->preferFocus = true;

    const char* brushNames[] = {"ButtonBrush1", "ButtonBrush2", "ButtonBrush4"};
    for (int i = 0; i < 3; ++i) {
        const int size = stagerules::StageEditor::kBrushSizes[i];
        auto* button = ToolButton(world, brushNames[i], t, {-195.0f + 130.0f * static_cast<float>(i), 140},
                                  std::to_string(size) + "x" + std::to_string(size));
        OnClick(*button, *screen, [size](StageEditorScreen& e) { e.SelectBrush(size); });
        screen->brushes[i] = button;
    }
    OnClick(*ToolButton(world, "ButtonPick", t, {195, 140}, "PICK"), *screen, [](auto& e) { e.PickUnderCursor(); });

    auto* undo = ToolButton(world, "ButtonUndo", t, {-195, 85}, "UNDO");
    OnClick(*undo, *screen, [](auto& e) { e.Undo(); });
    screen->undo = undo;
    auto* redo = ToolButton(world, "ButtonRedo", t, {-65, 85}, "REDO");
    OnClick(*redo, *screen, [](auto& e) { e.Redo(); });
    screen->redo = redo;
    platform::Text* wave = nullptr;
    OnClick(*ToolButton(world, "ButtonWave", t, {65, 85}, "WAVE 1", &wave), *screen, [](auto& e) { e.NextWave(); });
    screen->waveCaption = wave;
    auto* paint = ToolButton(world, "ButtonPaint", t, {195, 85}, "PAINT");
    paint->isBack = true;
    OnClick(*paint, *screen, [](auto& e) { e.ToMap(); });
    screen->paint = paint;

    OnClick(*ToolButton(world, "ButtonSave", t, {-195, 30}, "SAVE"), *screen, [](auto& e) { e.Save(); });
    OnClick(*ToolButton(world, "ButtonTest", t, {-65, 30}, "TEST"), *screen, [](auto& e) { e.TestPlay(); });
    OnClick(*ToolButton(world, "ButtonCode", t, {65, 30}, "CODE"), *screen, [](auto& e) { e.CopyCode(); });
    OnClick(*ToolButton(world, "ButtonPaste", t, {195, 30}, "PASTE"), *screen, [](auto& e) { e.PasteCode(); });
    OnClick(*ToolButton(world, "ButtonBack", t, {-195, -25}, "BACK"), *screen, [](auto& e) { e.Back(); });

    auto* problems = CreateUiLabel(world, "Problems", &t, {0.5f, 0.5f}, {0, -130}, {540, 130}, "", 16);
    problems->alignment = platform::Text::Align::TopLeft;
    screen->problems = problems;
    auto* status = CreateUiLabel(world, "Status", &t, {0.5f, 0.5f}, {0, -215}, {540, 30}, "", 18);
    status->color = {0.92f, 0.92f, 0.92f, 1};
    screen->status = status;

    auto* hint = CreateUiLabel(world, "ControlsHint", &t, {0.5f, 0}, {0, 40}, {560, 50}, "", 15);
    hint->color = {0.72f, 0.70f, 0.64f, 1};
    auto* hints = hint->gameObject().AddComponent<platform::ControlsHint>();
    hints->keyboardText = "Arrows move   Space paints   Enter/Esc tools";
    hints->gamepadText = "D-pad moves   A paints   Start/B tools";
}

}  // namespace

void RegisterEditorScenes(World& world) { world.RegisterScene("Editor", BuildEditorScene); }

}  // namespace scenes
