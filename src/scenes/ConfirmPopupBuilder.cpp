// The confirmation popup template.
//
// Layout (1280 x 720 canvas, a canvas of its own drawn over everything of the scene): a dim
// backdrop over the whole screen that takes every touch; in the middle the 576 x 432 popup frame
// (96 x 72 pixels at x6) with the title, a two-line message, and a row of two 192 x 48 wide
// buttons (64 x 16 at x3): YES on the left, NO on the right (a notice centres its one button).
// The close button (24 x 24 at x2) sits in the frame's top-right corner inside its holder
// object, which the popup switches with it. The amber focus frame follows the focused button.
// Upright (720 x 1280) the card is 672 x 576 (x7 by x8), the buttons 192 x 96 and the close
// button 96 px (44 CSS px and more on a 360-pixel-wide phone), the texts 28 px and more; the
// buttons keep their places across, which the popup moves for a lone button. A compact screen
// (a small page on its side) lays it out as upright, which fits its height, the card raised
// clear of the banner.
#include "scenes/ConfirmPopupBuilder.h"

#include "frontend/ConfirmPopup.h"
#include "frontend/GameResourceConfig.h"
#include "frontend/ShowButtonEffect.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/PortraitLayout.h"
#include "platform/ui/UI.h"
#include "scenes/UiBuild.h"

namespace scenes {

namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kCardSize{576, 432};
constexpr Vec2 kButtonSize{192, 48};
constexpr platform::Color kTitleColour{1.0f, 0.84f, 0.25f, 1};
constexpr platform::Color kTextColour{0.92f, 0.92f, 0.92f, 1};
constexpr platform::Color kFocusColour{1.0f, 0.85f, 0.45f, 1};

platform::Button* WideButton(World& world, const char* name, Transform& parent, float x, const char* labelName,
                             platform::Ref<platform::Text>& label) {
    auto* o = CreateUiObject(world, name, &parent, kCentre, {x, -120}, kButtonSize);
    AddUiImage(*o, "btn_wide");
    auto* button = o->AddComponent<platform::Button>();
    button->pressedSprite = "btn_wide_pressed";
    InPortraitAndCompact(*o).Size({192, 96});
    auto* text = CreateUiLabel(world, labelName, &o->transform(), kCentre, {0, 0}, {176, 44}, "", 22);
    text->bold = true;
    InPortraitAndCompact(text->gameObject()).Size({176, 80}).Font(30);
    label = text;
    return button;
}

// Four amber bars, 3 px thick, 6 px outside the button's edges.
GameObject* FocusFrame(World& world, Transform& parent) {
    auto* frame = world.CreateObject("Focus", &parent);
    frame->AddComponent<platform::RectTransform>()->Stretch({-6, -6}, {-6, -6});
    // Each bar spans one edge: anchors on that edge, 3 px across it, centred 1.5 px inside.
    struct Bar {
        const char* name;
        Vec2 anchorMin, anchorMax, size, position;
    } bars[] = {
        {"Top", {0, 1}, {1, 1}, {0, 3}, {0, -1.5f}},
        {"Bottom", {0, 0}, {1, 0}, {0, 3}, {0, 1.5f}},
        {"Left", {0, 0}, {0, 1}, {3, 0}, {1.5f, 0}},
        {"Right", {1, 0}, {1, 1}, {3, 0}, {-1.5f, 0}},
    };
    for (auto& b : bars) {
        auto* bar = world.CreateObject(b.name, &frame->transform());
        auto* rect = bar->AddComponent<platform::RectTransform>();
        rect->anchorMin = b.anchorMin;
        rect->anchorMax = b.anchorMax;
        rect->sizeDelta = b.size;
        rect->anchoredPosition = b.position;
        auto* image = bar->AddComponent<platform::Image>();
        image->color = kFocusColour;
        image->raycastTarget = false;
    }
    return frame;
}

GameObject* BuildConfirmPopup(World& world) {
    auto* root = world.CreateObject("ConfirmPopup");
    root->AddComponent<platform::Canvas>()->sortingOrder = 100;
    root->AddComponent<platform::RectTransform>()->Stretch();
    root->AddComponent<platform::Image>()->color = {0, 0, 0, 0.6f};
    auto* popup = root->AddComponent<ConfirmPopup>();
    root->AddComponent<platform::InputLayer>();

    auto* card = CreateUiObject(world, "Card", &root->transform(), kCentre, {0, 0}, kCardSize);
    InPortraitAndCompact(*card).Size({672, 576});
    // Compact, raised clear of the taller banner at the foot of the screen.
    InCompact(*card).Place(kCentre, {0, 30});
    AddUiImage(*card, "popup_frame");
    card->AddComponent<ShowButtonEffect>();
    auto& c = card->transform();

    auto* title = CreateUiLabel(world, "textTitle", &c, kCentre, {0, 150}, {460, 60}, "", 40);
    title->bold = true;
    title->color = kTitleColour;
    popup->textTitle = title;
    InPortraitAndCompact(title->gameObject()).Place(kCentre, {0, 200}, {620, 72}).Font(48);
    auto* message = CreateUiLabel(world, "textMessage", &c, kCentre, {0, 30}, {480, 120}, "", 24);
    message->color = kTextColour;
    popup->textMessage = message;
    InPortraitAndCompact(message->gameObject()).Place(kCentre, {0, 50}, {620, 170}).Font(30);

    popup->buttonYes = WideButton(world, "buttonYes", c, -112, "textYes", popup->textYes);
    popup->buttonNo = WideButton(world, "buttonNo", c, 112, "textNo", popup->textNo);

    auto* holder = CreateUiObject(world, "CloseHolder", &c, {1, 1}, {-44, -44}, {64, 64});
    auto* close = CreateUiImage(world, "buttonClose", &holder->transform(), kCentre, {0, 0}, {48, 48}, "btn_close");
    InPortraitAndCompact(*holder).Place({1, 1}, {-60, -60}, {96, 96});
    InPortraitAndCompact(close->gameObject()).Size({96, 96});
    popup->buttonClose = close->gameObject().AddComponent<platform::Button>();

    popup->focusFrame = FocusFrame(world, popup->buttonNo->transform());
    return root;
}

}  // namespace

void RegisterConfirmPopupTemplate(World& world) {
    world.RegisterTemplate(GameResourceConfig::CONFIRM_POPUP_PATH, BuildConfirmPopup);
}

}  // namespace scenes
