// The battle's popup layer and the floating score label template.
//
// Layout (1280 x 720 canvas): the layer covers the whole canvas with a dim backdrop that takes
// every touch, so nothing of the battle screen reacts under an open popup; the container is a
// 576 x 432 card in the middle that slides in from 300 px above. Each popup is a framed card
// with a title, a line of text and a column of wide buttons. Button object names are the ones
// scripts tap (ButtonResume, ButtonRestart, ButtonSelectBattle, ButtonNext, ButtonVideo,
// ButtonCancel); the back key presses ButtonResume and ButtonCancel. Upright (720 x 1280) the card
// is 672 x 864 (the frame at x7 by x12) and its wide buttons 384 x 96 (x6), 112 px apart, so a
// button is 48 CSS px tall on a 360-pixel-wide phone; the texts grow to 28 px and more. Compact
// (a small page on its side) the card is 960 x 600 with the upright buttons, in a column or, for
// the pause popup's four, two rows of two. Several popups carry a button of the same name, and only the popup on show is
// active, so a tap by name always finds the visible one.
#include "scenes/PopupBuilder.h"

#include <functional>
#include <string>
#include <vector>

#include "battle/GamePopup.h"
#include "battle/ScoreView.h"
#include "frontend/SettingsPopup.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/InputShown.h"
#include "platform/ui/PortraitLayout.h"
#include "platform/ui/UI.h"
#include "scenes/SettingsBuilder.h"
#include "scenes/UiBuild.h"

namespace scenes {

namespace {

constexpr platform::Color kTitleColour{1.0f, 0.84f, 0.25f, 1};
constexpr platform::Color kTextColour{0.92f, 0.92f, 0.92f, 1};
// Pixel art at whole-number scale: the 96 x 72 frame at x6, the 64 x 16 wide button at x4.
constexpr Vec2 kCardSize{576, 432};
constexpr Vec2 kButtonSize{256, 64};
constexpr Vec2 kPortraitCardSize{672, 864};
constexpr Vec2 kPortraitButtonSize{384, 96};
constexpr float kPortraitButtonTop = 150, kPortraitButtonStep = 112;
// Compact (a small page on its side): a wider card, its texts where the frame's proportions put
// them in landscape, its buttons as tall as upright in one column, or two columns for four.
constexpr Vec2 kCompactCardSize{960, 600};
constexpr float kCompactButtonTop = 20, kCompactButtonStep = 108, kCompactColumn = 200;

// Every object of the popup layer is anchored at its parent's centre.
constexpr Vec2 kCentre{0.5f, 0.5f};
// Real seconds the revive offer waits before the back key declines it.
constexpr double kReviveBackDelay = 1.0;

platform::Text* Caption(World& world, const char* name, Transform* parent, Vec2 position, Vec2 size,
                        const std::string& text, int fontSize, platform::Color colour, bool bold) {
    auto* label = CreateUiLabel(world, name, parent, kCentre, position, size, text, fontSize);
    label->color = colour;
    label->bold = bold;
    return label;
}

using Operation = void (GamePopup::*)();

struct ButtonSpec {
    const char* name;
    const char* caption;
    Operation operation;
    // A picture at the left end of the button (the video button's play sign), or none.
    const char* icon = nullptr;
    // Pressed by the back key while its popup is on show.
    bool isBack = false;
};

void PopupButton(World& world, GamePopup& layer, Transform* parent, Vec2 position, float portraitY, Vec2 compact,
                 const ButtonSpec& spec) {
    auto* o = CreateUiObject(world, spec.name, parent, kCentre, position, kButtonSize);
    InPortrait(*o).Place(kCentre, {0, portraitY}, kPortraitButtonSize);
    InCompact(*o).Place(kCentre, compact, kPortraitButtonSize);
    AddUiImage(*o, "btn_wide");
    auto* button = o->AddComponent<platform::Button>();
    button->pressedSprite = "btn_wide_pressed";
    button->isBack = spec.isBack;
    float textShift = 0;
    if (spec.icon) {
        auto* icon = CreateUiImage(world, "Icon", &o->transform(), kCentre, {-92, 2}, {48, 48}, spec.icon);
        icon->raycastTarget = false;
        InPortraitAndCompact(icon->gameObject()).Place(kCentre, {-138, 3}, {72, 72});
        textShift = 26;
    }
    auto* text = Caption(world, "Text", &o->transform(), {textShift, 0}, {kButtonSize.x - 16 - 2 * textShift, 56},
                         spec.caption, 22, platform::Color::White(), true);
    const float portraitShift = textShift * 1.5f;
    InPortraitAndCompact(text->gameObject())
        .Place(kCentre, {portraitShift, 0}, {kPortraitButtonSize.x - 24 - 2 * portraitShift, 80})
        .Font(30);
    auto operation = spec.operation;
    platform::Ref<GamePopup> self(&layer);
    // A button without an operation is wired by its builder.
    if (operation)
        button->AddListener([self, operation] {
            if (auto* popup = self.Get()) (popup->*operation)();
        });
}

GameObject* Popup(World& world, GamePopup& layer, const char* name, Transform& container, const char* title,
                  const char* message, const std::vector<ButtonSpec>& buttons, float top = 22, float spacing = 76) {
    auto* card = world.CreateObject(name, &container);
    card->AddComponent<platform::RectTransform>()->Stretch();
    card->AddComponent<platform::Image>()->sprite = "popup_frame";
    // Each popup is a layer of its own for the keys: the focus starts afresh on the next one.
    card->AddComponent<platform::InputLayer>();
    auto& t = card->transform();
    auto& titleText = Caption(world, "Title", &t, {0, 155}, {500, 60}, title, 44, kTitleColour, true)->gameObject();
    InPortrait(titleText).Place(kCentre, {0, 330}, {620, 80}).Font(56);
    InCompact(titleText).Place(kCentre, {0, 215}, {800, 64}).Font(48);
    auto& messageText =
        Caption(world, "Message", &t, {0, 92}, {500, 36}, message, 22, kTextColour, false)->gameObject();
    InPortrait(messageText).Place(kCentre, {0, 250}, {640, 48}).Font(28);
    InCompact(messageText).Place(kCentre, {0, 125}, {800, 40}).Font(28);
    // Buttons stack downwards from under the message, 76 px apart (closer in the pause popup,
    // whose hint sits under four of them), upright in the same proportion; compact, four make
    // two rows of two.
    float y = top, upright = kPortraitButtonTop;
    const bool grid = buttons.size() == 4;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const size_t row = grid ? i / 2 : i;
        const float column = grid ? (i % 2 == 0 ? -kCompactColumn : kCompactColumn) : 0;
        const Vec2 compact{column, kCompactButtonTop - kCompactButtonStep * static_cast<float>(row)};
        PopupButton(world, layer, &t, {0, y}, upright, compact, buttons[i]);
        y -= spacing;
        upright -= kPortraitButtonStep * spacing / 76;
    }
    card->SetActive(false);
    return card;
}

// Under the pause popup's buttons: the battle's keys, or the pad's buttons, in use.
void AddPauseHint(World& world, GameObject& popup) {
    // 20 px: 12 screen pixels in an 800 x 600 window. Under the card, clear of its frame and of the
    // focus frame round its last button.
    auto* label = CreateUiLabel(world, "ControlsHint", &popup.transform(), kCentre, {0, -240}, {620, 24}, "", 20);
    label->color = kTextColour;
    InPortrait(label->gameObject()).Place(kCentre, {0, -330}, {640, 36}).Font(24);
    InCompact(label->gameObject()).Place(kCentre, {0, -326}, {900, 36}).Font(24);
    auto* hint = label->gameObject().AddComponent<platform::ControlsHint>();
    hint->keyboardText = "{drive} drive   {fire} fire   {back} resume   {pause} pause";
    hint->gamepadText = "Stick/D-pad drive   {padfire} fire   {padback} resume   Back pause";
    hint->pointerText = "Tap RESUME to play on";
}

GameObject* BuildScoreLabel(World& world) {
    auto* o = world.CreateObject("ScorePrefab");
    auto* mesh = o->AddComponent<platform::TextMesh>();
    mesh->color = {1.0f, 0.95f, 0.55f, 1};
    mesh->size = 0.14f;
    o->AddComponent<ScoreView>();
    return o;
}

}  // namespace

void RegisterPopupTemplates(World& world) { world.RegisterTemplate("ScorePrefab", BuildScoreLabel); }

GameObject* BuildGamePopups(World& world, Transform& canvas) {
    auto* root = world.CreateObject("GamePopup", &canvas);
    root->AddComponent<platform::RectTransform>()->Stretch();
    root->AddComponent<platform::Image>()->color = {0, 0, 0, 0.6f};
    auto* layer = root->AddComponent<GamePopup>();

    auto* container = CreateUiObject(world, "ContainPopup", &root->transform(), kCentre, {0, 0}, kCardSize);
    InPortrait(*container).Size(kPortraitCardSize);
    InCompact(*container).Size(kCompactCardSize);
    layer->ContainPopup = container->GetComponent<platform::RectTransform>();
    auto& c = container->transform();

    layer->PausePopup = Popup(world, *layer, "PausePopup", c, "PAUSED", "Take a breath, commander.",
                              {{"ButtonResume", "RESUME", &GamePopup::OnButtonResumeClick, nullptr, true},
                               {"ButtonRestart", "RESTART", &GamePopup::OnButtonRestartClick},
                               {"ButtonSelectBattle", "SELECT BATTLE", &GamePopup::OnButtonSelectBattleClick},
                               {"ButtonSettings", "SETTINGS", nullptr}},
                              34, 64);
    layer->GameoverPopup = Popup(world, *layer, "GameoverPopup", c, "GAME OVER", "The battle is lost.",
                                 {{"ButtonRestart", "RESTART", &GamePopup::OnButtonRestartClick},
                                  {"ButtonSelectBattle", "SELECT BATTLE", &GamePopup::OnButtonSelectBattleClick}});
    layer->WinPopup = Popup(world, *layer, "WinPopup", c, "STAGE CLEAR", "Every enemy tank destroyed!",
                            {{"ButtonNext", "NEXT STAGE", &GamePopup::OnButtonNextClick},
                             {"ButtonRestart", "RESTART", &GamePopup::OnButtonRestartClick},
                             {"ButtonSelectBattle", "SELECT BATTLE", &GamePopup::OnButtonSelectBattleClick}});
    layer->VideoAdsPopup = Popup(world, *layer, "VideoAdsPopup", c, "REVIVE?", "Watch a video for one more life.",
                                 {{"ButtonVideo", "WATCH VIDEO", &GamePopup::OnButtonVideoClick, "btn_video"},
                                  {"ButtonCancel", "NO, THANKS", &GamePopup::OnButtonCancelClick, nullptr, true}});
    // A back key pressed to pause as the last life goes must not throw the revive away: the
    // offer's back key waits a second (its NO, THANKS declines at once when tapped or pressed).
    if (auto* cancel = layer->VideoAdsPopup->FindChild("ButtonCancel"))
        if (auto* button = cancel->GetComponent<platform::Button>()) button->backDelay = kReviveBackDelay;
    AddPauseHint(world, *layer->PausePopup.Get());
    root->SetActive(false);
    // Over the pause popup; closing it gives the keys back to the pause popup's buttons.
    platform::Ref<SettingsPopup> settings = BuildSettingsPopup(world, canvas);
    if (auto* o = layer->PausePopup->FindChild("ButtonSettings"))
        if (auto* button = o->GetComponent<platform::Button>())
            button->AddListener([settings] {
                if (auto* s = settings.Get()) s->Open();
            });
    return root;
}

}  // namespace scenes
