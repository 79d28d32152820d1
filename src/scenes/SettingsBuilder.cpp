// Layout (1280 x 720 canvas): a dim backdrop over the whole canvas that takes every touch, and a
// 768 x 576 framed card in the middle (the 96 x 72 frame at x8): the title; the music and effects
// volumes, each with its lower and higher buttons (the page arrows at x2) and its value;
// fullscreen and whole-number scaling side by side; the bindings in two columns of wide buttons
// (the 64 x 16 button at x3: drive up, down, left, right and DEFAULT KEYS on the left; fire,
// pause, back and the pad's fire and back on the right), each with its key on its right; a
// status line; CLOSE at the bottom; over the card the controls hint of the input in use. Every
// text is at least 20 px on the canvas (12 screen pixels at 800 x 600). Control names (for
// scripts): SettingsMusicDown, SettingsMusicUp, SettingsEffectsDown, SettingsEffectsUp,
// SettingsFullscreen, SettingsIntegerScale, SettingsKeyDriveUp ... SettingsKeyBack,
// SettingsPadFire, SettingsPadBack, SettingsDefaults, SettingsClose.
//
// Upright (720 x 1280) the card is 672 x 1152 (the frame at x7 by x16) and every control a thumb
// presses is 96 px tall: the volumes' arrows 96 x 96, the wide buttons 224 x 96 in two columns
// with their values beside them, the status and the controls hint above CLOSE (384 x 96), which
// keeps them clear of a banner at the foot of the screen; every text is at least 24 px (a control 48 CSS
// px tall and text 12 CSS px on a phone 360 px wide).
//
// Compact (a small page on its side) the card is 1240 x 620, clear of the upright banner's
// height at the foot, and the same controls, 88 px tall (44 CSS px on a phone 360 px tall), lie
// in a grid of three columns by five rows (CompactCell): the volumes, fullscreen, whole pixels,
// the seven keys, the pad's two buttons, DEFAULT KEYS and CLOSE; the title and the hint share the
// top row, the status is under the grid.
#include "scenes/SettingsBuilder.h"

#include <functional>
#include <string>

#include "frontend/SettingsPopup.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/InputShown.h"
#include "platform/ui/PortraitLayout.h"
#include "platform/ui/UI.h"
#include "scenes/UiBuild.h"

namespace scenes {

namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr platform::Color kTitleColour{1.0f, 0.84f, 0.25f, 1};
constexpr platform::Color kTextColour{0.92f, 0.92f, 0.92f, 1};
constexpr platform::Color kValueColour{1.0f, 0.84f, 0.25f, 1};
constexpr int kFont = 20;

constexpr Vec2 kWide{192, 48};
// Upright: the wide buttons, the value beside each (centred this far to the right of its button),
// the two columns' and the rows' places.
constexpr int kUprightFont = 24;
constexpr Vec2 kUprightWide{224, 96};
constexpr Vec2 kUprightValue{104, 56};
constexpr float kUprightValueShift = 180;
constexpr float kUprightLeft = -204, kUprightRight = 124;
constexpr float kUprightBindingsTop = 112, kUprightRowStep = 100;

// Compact: the centre of the grid's cell `index`, left to right and then down; a wide button
// lies at its left, its value at its right. The card sits kCompactRaise above the screen's middle.
Vec2 CompactCell(int index) {
    return {-410.0f + 410.0f * static_cast<float>(index % 3), 190.0f - 92.0f * static_cast<float>(index / 3)};
}
constexpr float kCompactButtonShift = -70, kCompactValueShift = 110, kCompactRaise = 46;
constexpr Vec2 kCompactWide{224, 88}, kCompactArrow{88, 88};

platform::Button* WideButton(World& world, const std::string& name, Transform& parent, Vec2 at,
                             platform::Ref<SettingsPopup> popup, std::function<void(SettingsPopup&)> operation,
                             const char* sprite = "btn_wide", Vec2 size = kWide) {
    auto* o = CreateUiObject(world, name, &parent, kCentre, at, size);
    AddUiImage(*o, sprite);
    auto* button = o->AddComponent<platform::Button>();
    if (std::string(sprite) == "btn_wide") button->pressedSprite = "btn_wide_pressed";
    button->AddListener([popup, operation] {
        if (auto* p = popup.Get()) operation(*p);
    });
    return button;
}

platform::Text* Label(World& world, const std::string& name, Transform& parent, Vec2 at, Vec2 size,
                      const std::string& text, platform::Text::Align align, platform::Color colour) {
    auto* label = CreateUiLabel(world, name, &parent, kCentre, at, size, text, kFont);
    label->alignment = align;
    label->color = colour;
    label->bold = true;
    label->raycastTarget = false;
    return label;
}

// A wide button with its caption, and its value (returned) beside it on the right, clear of the
// focus frame around the button; upright at `upright`.
platform::Text* ValueButton(World& world, const std::string& name, Transform& parent, Vec2 at, Vec2 upright,
                            int compactCell, const std::string& caption, platform::Ref<SettingsPopup> popup,
                            std::function<void(SettingsPopup&)> operation) {
    auto* button = WideButton(world, name, parent, at, popup, std::move(operation));
    InPortrait(button->gameObject()).Place(kCentre, upright, kUprightWide);
    const Vec2 cell = CompactCell(compactCell);
    InCompact(button->gameObject()).Place(kCentre, {cell.x + kCompactButtonShift, cell.y}, kCompactWide);
    auto* text = Label(world, "Caption", button->transform(), {0, 0}, {180, 40}, caption, platform::Text::Align::Center,
                       kTextColour);
    InPortraitAndCompact(text->gameObject()).Size({kUprightWide.x - 12, 80}).Font(kUprightFont);
    auto* value = Label(world, "Value" + name, parent, {at.x + 162, at.y}, {100, 40}, "", platform::Text::Align::Left,
                        kValueColour);
    InPortrait(value->gameObject())
        .Place(kCentre, {upright.x + kUprightValueShift, upright.y}, kUprightValue)
        .Font(kUprightFont);
    InCompact(value->gameObject())
        .Place(kCentre, {cell.x + kCompactValueShift, cell.y}, kUprightValue)
        .Font(kUprightFont);
    return value;
}

// The upright place of the binding row `row` (0 at the top) in the left or the right column.
Vec2 UprightRow(bool left, size_t row) {
    return {left ? kUprightLeft : kUprightRight, kUprightBindingsTop - kUprightRowStep * static_cast<float>(row)};
}

}  // namespace

SettingsPopup* BuildSettingsPopup(World& world, Transform& canvas) {
    auto* root = world.CreateObject("SettingsPopup", &canvas);
    root->AddComponent<platform::RectTransform>()->Stretch();
    root->AddComponent<platform::Image>()->color = {0, 0, 0, 0.7f};
    root->AddComponent<platform::InputLayer>();
    auto* popup = root->AddComponent<SettingsPopup>();
    platform::Ref<SettingsPopup> self(popup);

    auto* card = CreateUiObject(world, "Card", &root->transform(), kCentre, {0, 0}, {768, 576});
    AddUiImage(*card, "popup_frame")->raycastTarget = false;
    InPortrait(*card).Size({672, 1152});
    InCompact(*card).Place(kCentre, {0, kCompactRaise}, {1240, 620});
    auto& c = card->transform();
    auto* title = CreateUiLabel(world, "Title", &c, kCentre, {0, 234}, {600, 56}, "SETTINGS", 40);
    title->bold = true;
    title->color = kTitleColour;
    InPortrait(title->gameObject()).Place(kCentre, {0, 500}, {600, 64}).Font(48);
    InCompact(title->gameObject()).Place(kCentre, {-400, 262}, {360, 48});

    struct Volume {
        const char* name;
        const char* caption;
        float y, uprightY;
        int compactCell;
        void (SettingsPopup::*change)(int);
        platform::Ref<platform::Text> SettingsPopup::*value;
    };
    const Volume volumes[] = {
        {"Music", "MUSIC", 180, 420, 0, &SettingsPopup::ChangeMusic, &SettingsPopup::textMusic},
        {"Effects", "EFFECTS", 128, 316, 1, &SettingsPopup::ChangeEffects, &SettingsPopup::textEffects}};
    for (const Volume& v : volumes) {
        // Compact, the caption, the arrows and the value between them across the cell, a little
        // right of it, clear of the card's frame.
        const Vec2 cell = CompactCell(v.compactCell) + Vec2{16, 0};
        auto* caption = Label(world, std::string("Caption") + v.name, c, {-250, v.y}, {192, 40}, v.caption,
                              platform::Text::Align::Center, kTextColour);
        InPortrait(caption->gameObject()).Place(kCentre, {kUprightLeft, v.uprightY}, {216, 56}).Font(28);
        InCompact(caption->gameObject()).Place(kCentre, {cell.x - 146, cell.y}, {124, 56}).Font(kUprightFont);
        auto change = v.change;
        auto* down = WideButton(world, std::string("Settings") + v.name + "Down", c, {20, v.y}, self,
                                [change](SettingsPopup& p) { (p.*change)(-10); }, "btn_prev_page", {48, 48});
        InPortrait(down->gameObject()).Place(kCentre, {40, v.uprightY}, {96, 96});
        InCompact(down->gameObject()).Place(kCentre, {cell.x - 32, cell.y}, kCompactArrow);
        auto* value = Label(world, std::string("Value") + v.name, c, {120, v.y}, {100, 40}, "",
                            platform::Text::Align::Center, kValueColour);
        InPortrait(value->gameObject()).Place(kCentre, {150, v.uprightY}, {120, 56}).Font(28);
        InCompact(value->gameObject()).Place(kCentre, {cell.x + 62, cell.y}, {84, 56}).Font(kUprightFont);
        popup->*(v.value) = value;
        auto* up = WideButton(world, std::string("Settings") + v.name + "Up", c, {220, v.y}, self,
                              [change](SettingsPopup& p) { (p.*change)(10); }, "btn_next_page", {48, 48});
        InPortrait(up->gameObject()).Place(kCentre, {260, v.uprightY}, {96, 96});
        InCompact(up->gameObject()).Place(kCentre, {cell.x + 156, cell.y}, kCompactArrow);
        if (v.y == volumes[0].y) down->preferFocus = true;
    }
    popup->textFullscreen = ValueButton(world, "SettingsFullscreen", c, {-250, 76}, {kUprightLeft, 212}, 2,
                                        "FULLSCREEN", self, [](SettingsPopup& p) { p.ToggleFullscreen(); });
    popup->textIntegerScale = ValueButton(world, "SettingsIntegerScale", c, {120, 76}, {kUprightRight, 212}, 3,
                                          "WHOLE PIXELS", self, [](SettingsPopup& p) { p.ToggleIntegerScale(); });

    using platform::KeyAction;
    using platform::PadAction;
    constexpr const char* kKeyNames[] = {"DriveUp", "DriveDown", "DriveLeft", "DriveRight", "Fire", "Pause", "Back"};
    for (size_t i = 0; i < platform::kKeyActions; ++i) {
        const auto action = static_cast<KeyAction>(i);
        const bool left = i < 4;
        const float y = 22.0f - 54.0f * static_cast<float>(left ? i : i - 4);
        popup->textKeys[i] =
            ValueButton(world, std::string("SettingsKey") + kKeyNames[i], c, {left ? -250.0f : 120.0f, y},
                        UprightRow(left, left ? i : i - 4), 4 + static_cast<int>(i),
                        SettingsPopup::ActionCaption(action), self, [action](SettingsPopup& p) { p.BindKey(action); });
    }
    for (size_t i = 0; i < platform::kPadActions; ++i) {
        const auto action = static_cast<PadAction>(i);
        popup->textPad[i] = ValueButton(world, i == 0 ? "SettingsPadFire" : "SettingsPadBack", c,
                                        {120, 22.0f - 54.0f * static_cast<float>(3 + i)}, UprightRow(false, 3 + i),
                                        11 + static_cast<int>(i), SettingsPopup::ActionCaption(action), self,
                                        [action](SettingsPopup& p) { p.BindPad(action); });
    }
    auto* defaults =
        WideButton(world, "SettingsDefaults", c, {-250, 22 - 54 * 4}, self, [](SettingsPopup& p) { p.Defaults(); });
    InPortrait(defaults->gameObject()).Place(kCentre, UprightRow(true, 4), kUprightWide);
    const Vec2 defaultsCell = CompactCell(13);
    InCompact(defaults->gameObject())
        .Place(kCentre, {defaultsCell.x + kCompactButtonShift, defaultsCell.y}, kCompactWide);
    auto* defaultsText = Label(world, "Text", defaults->transform(), {0, 0}, {180, 40}, "DEFAULT KEYS",
                               platform::Text::Align::Center, kTextColour);
    InPortraitAndCompact(defaultsText->gameObject()).Size({kUprightWide.x - 12, 80}).Font(kUprightFont);

    popup->textStatus =
        Label(world, "Status", c, {0, -232}, {700, 30}, "", platform::Text::Align::Center, kValueColour);
    InPortrait(popup->textStatus->gameObject()).Place(kCentre, {0, -358}, {640, 36}).Font(kUprightFont);
    InCompact(popup->textStatus->gameObject()).Place(kCentre, {0, -248}, {1100, 32}).Font(kUprightFont);
    auto* close = WideButton(world, "SettingsClose", c, {0, -260}, self, [](SettingsPopup& p) { p.Close(); });
    close->isBack = true;
    InPortrait(close->gameObject()).Place(kCentre, {0, -472}, {384, 96});
    InCompact(close->gameObject()).Place(kCentre, CompactCell(14), kCompactWide);
    auto* closeText = Label(world, "Text", close->transform(), {0, 0}, {180, 40}, "CLOSE",
                            platform::Text::Align::Center, kTextColour);
    InPortrait(closeText->gameObject()).Size({360, 80}).Font(30);
    InCompact(closeText->gameObject()).Size({kUprightWide.x - 12, 80}).Font(30);
    // The keys (or the pad's buttons) that work the popup: over the card, on the backdrop, clear of
    // a banner at the foot of the screen; upright on the card above CLOSE.
    auto* hint = CreateUiLabel(world, "ControlsHint", &root->transform(), kCentre, {0, 314}, {1000, 30}, "", kFont);
    hint->color = kTextColour;
    InPortrait(hint->gameObject()).Place(kCentre, {0, -398}, {640, 36}).Font(kUprightFont);
    InCompact(hint->gameObject()).Place(kCentre, {190, 262 + kCompactRaise}, {760, 32}).Font(kUprightFont);
    auto* hints = hint->gameObject().AddComponent<platform::ControlsHint>();
    hints->keyboardText = "Arrows choose   Enter change   Esc close";
    hints->gamepadText = "D-pad/stick choose   A change   {padback} close";
    hints->pointerText = "Tap a control to change it";
    root->SetActive(false);
    return popup;
}

}  // namespace scenes
