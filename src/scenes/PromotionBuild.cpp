// Layout (1280 x 720 canvas). The large panel is promo_frame at x6 (576 x 384) with its 86 x 54
// window (516 x 324) holding the picture, the app's name on a plate under it, the close control
// on the frame's top-right corner, and a dim backdrop that keeps taps off the start screen
// beneath. In "State" the promotion keeps to the strip between the page dots and the banner's
// strip along the bottom edge: the two-item list (pictures of up to 240 x 96) on the left, the
// small panel (promo_frame_small at x2 with the caption beside it) in the middle, "More games"
// on the right. Upright and compact (a small page on its side) the strip rises with the taller
// banner (platform::kUprightBannerStripHeight), and the close controls take a finger.
#include "scenes/PromotionBuild.h"

#include <string>

#include "frontend/ShowButtonEffect.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/services/IAdNetwork.h"
#include "platform/ui/PortraitLayout.h"
#include "platform/ui/UI.h"
#include "promotion/LoadAppController.h"
#include "promotion/MoreGame.h"
#include "promotion/MoreGame2.h"
#include "promotion/MoreGamesButton.h"
#include "promotion/PromotionPanel.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

constexpr platform::Color kBackdrop{0, 0, 0, 0.65f};
constexpr platform::Color kWindow{0.05f, 0.06f, 0.08f, 1};
constexpr platform::Color kPlate{0.12f, 0.13f, 0.16f, 1};
// Larger than any canvas the game lays out, so the backdrop covers the screen from anywhere.
constexpr Vec2 kBackdropSize{4000, 4000};
// The middle of the picker's bottom strip, over the banner's.
constexpr float kStripMiddle = platform::kBannerStripHeight + 56;
// How much higher the strip lies over the taller banner of a phone.
constexpr float kStripRise = platform::kUprightBannerStripHeight - platform::kBannerStripHeight;
// A close control a finger can take: 96 reference pixels are 48 CSS px on a small phone.
constexpr Vec2 kPhoneClose{96, 96};

template <class T>
platform::Button* Bind(GameObject& o, T& target, void (T::*operation)()) {
    auto* button = o.AddComponent<platform::Button>();
    platform::Ref<T> self(&target);
    button->AddListener([self, operation] {
        if (auto* t = self.Get()) (t->*operation)();
    });
    return button;
}

// A transparent button over the panel's picture: the panel's `button`.
GameObject* TapArea(World& world, const char* name, Transform& parent, Vec2 anchor, Vec2 at, Vec2 size,
                    PromotionPanel& panel) {
    auto* area = CreateUiObject(world, name, &parent, anchor, at, size);
    AddUiImage(*area, "")->color = platform::Color::Clear();
    Bind(*area, panel, &PromotionPanel::OnClick);
    area->SetActive(false);
    return area;
}

void BuildSmallPanel(World& world, Transform& canvas) {
    auto* root = CreateUiObject(world, "AppPromotion", &canvas, {0.5f, 0}, {117, kStripMiddle}, {300, 88});
    InPortraitAndCompact(*root).Place({0.5f, 0}, {117, kStripMiddle + kStripRise});
    auto* panel = root->AddComponent<AppPromotionController>();
    auto* content = CreateUiObject(world, "Content", &root->transform(), {0.5f, 0.5f}, {0, 0}, {300, 88});
    auto& box = content->transform();
    CreateUiImage(world, "Window", &box, {0, 0.5f}, {44, 0}, {56, 56}, "")->color = kWindow;
    auto* icon = CreateUiImage(world, "Icon", &box, {0, 0.5f}, {44, 0}, {56, 56}, "");
    icon->raycastTarget = false;
    panel->icon = icon;
    CreateUiImage(world, "Frame", &box, {0, 0.5f}, {44, 0}, {72, 72}, "promo_frame_small")->raycastTarget = false;
    auto* caption = CreateUiLabel(world, "TextName", &box, {0, 0.5f}, {194, 0}, {200, 80}, "", 22);
    InPortraitAndCompact(caption->gameObject()).Font(24);
    caption->alignment = platform::Text::Align::Left;
    caption->bold = true;
    panel->textName = caption;
    content->SetActive(false);
    panel->content = content;
    panel->button = TapArea(world, "buttonAppPromotion", root->transform(), {0.5f, 0.5f}, {0, 0}, {300, 88}, *panel);

    // Off until the promotion timer: the first pick should see the catalogue of the cache.
    root->SetActive(false);
    auto* timer = world.CreateObject("LoadAppController", &canvas)->AddComponent<LoadAppController>();
    timer->timeToShowAppPromotion = kSmallPanelDelay;
    timer->app = root;
}

void BuildTwoItemList(World& world, Transform& canvas) {
    auto* root = CreateUiObject(world, "MoreGame", &canvas, {0, 0}, {0, kStripMiddle - 56}, {560, 112}, {0, 0});
    InCompact(*root).Place({0, 0}, {0, kStripMiddle - 56 + kStripRise});
    auto* list = root->AddComponent<MoreGame>();
    for (int i = 0; i < 2; ++i) {
        auto* o = CreateUiObject(world, "MoreGameItem" + std::to_string(i + 1), &root->transform(), {0, 0},
                                 {16.0f + 256.0f * static_cast<float>(i), 8}, {240, 96}, {0, 0});
        AddUiImage(*o, "");
        o->AddComponent<platform::Button>();
        auto* item = o->AddComponent<MoreGameItem>();
        item->maxSize = {240, 96};
        list->Moregames.push_back(item);
    }
}

void BuildThreePicturePanel(World& world, Transform& canvas) {
    // The control first, so that the open panel lies over it.
    // Within reach of Down from the last stage column (a move keeps within 45 degrees).
    auto* open = CreateUiObject(world, "buttonMoreGames", &canvas, {1, 0}, {-170, kStripMiddle}, {256, 64});
    AddUiImage(*open, "btn_wide");
    InCompact(*open).Place({1, 0}, {-170, kStripMiddle + kStripRise}, {256, 96});
    auto* button = open->AddComponent<platform::Button>();
    button->pressedSprite = "btn_wide_pressed";
    auto* caption = CreateUiLabel(world, "Text", &open->transform(), {0.5f, 0.5f}, {0, 0}, {240, 56}, "MORE GAMES", 26);
    caption->bold = true;
    auto* root = CreateUiObject(world, "panelMoreGames", &canvas, {0.5f, 0.5f}, {0, 0}, {900, 420});
    CreateUiImage(world, "Backdrop", &root->transform(), {0.5f, 0.5f}, {0, 0}, kBackdropSize, "")->color = kBackdrop;
    CreateUiImage(world, "Window", &root->transform(), {0.5f, 0.5f}, {0, 0}, {900, 420}, "")->color = kPlate;
    auto* title = CreateUiLabel(world, "Title", &root->transform(), {0.5f, 1}, {0, -40}, {600, 50}, "MORE GAMES", 36);
    title->bold = true;
    title->color = {1.0f, 0.84f, 0.25f, 1};
    auto* panel = root->AddComponent<MoreGame2>();
    for (int k = 0; k < 3; ++k) {
        Vec2 at{-280.0f + 280.0f * static_cast<float>(k), -25};
        // A tile shows only with its picture (MoreGame2).
        auto* tile =
            CreateUiObject(world, "Tile" + std::to_string(k + 1), &root->transform(), {0.5f, 0.5f}, at, {252, 252});
        CreateUiImage(world, "Slot" + std::to_string(k + 1), &tile->transform(), {0.5f, 0.5f}, {0, 0}, {252, 252}, "")
            ->color = kWindow;
        auto* picture = CreateUiImage(world, "MoreGamePicture" + std::to_string(k + 1), &tile->transform(),
                                      {0.5f, 0.5f}, {0, 0}, {240, 240}, "");
        picture->color = {1, 1, 1, 0};
        picture->gameObject().AddComponent<platform::Button>();
        panel->MoreGameItemsUi.push_back(picture);
        tile->SetActive(false);
        panel->tiles.push_back(tile);
    }
    auto* status = CreateUiLabel(world, "TextStatus", &root->transform(), {0.5f, 0.5f}, {0, -25}, {600, 60}, "", 32);
    status->color = {0.85f, 0.85f, 0.80f, 1};
    panel->textStatus = status;
    auto* close =
        CreateUiImage(world, "buttonCloseMoreGames", &root->transform(), {1, 1}, {-10, -10}, {72, 72}, "btn_close");
    InPortraitAndCompact(close->gameObject()).Size(kPhoneClose);
    Bind(close->gameObject(), *panel, &MoreGame2::OnButtonQuitClick);
    root->SetActive(false);
    platform::Ref<GameObject> target(root);
    button->AddListener([target] {
        if (auto* o = target.Get()) o->SetActive(true);
    });
    open->SetActive(false);
    world.CreateObject("MoreGamesButton", &canvas)->AddComponent<MoreGamesButton>()->button = open;
}

}  // namespace

void BuildLargePromotion(World& world, GameObject& panelPromotion) {
    auto* panel = panelPromotion.AddComponent<PanelPromotion>();
    // Everything it shows waits for the picture (PanelPromotion), and pops in with it.
    auto* content = CreateUiObject(world, "Content", &panelPromotion.transform(), {0.5f, 0.5f}, {0, 0}, {576, 384});
    content->AddComponent<ShowButtonEffect>();
    auto& root = content->transform();
    CreateUiImage(world, "Backdrop", &root, {0.5f, 0.5f}, {0, 0}, kBackdropSize, "")->color = kBackdrop;
    CreateUiImage(world, "Window", &root, {0.5f, 0.5f}, {0, 0}, {516, 324}, "")->color = kWindow;
    auto* icon = CreateUiImage(world, "Picture", &root, {0.5f, 0.5f}, {0, 0}, {516, 324}, "");
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    panel->icon = icon;
    CreateUiImage(world, "Frame", &root, {0.5f, 0.5f}, {0, 0}, {576, 384}, "promo_frame")->raycastTarget = false;
    CreateUiImage(world, "NamePlate", &root, {0.5f, 0}, {0, -34}, {420, 52}, "")->color = kPlate;
    auto* caption = CreateUiLabel(world, "TextName", &root, {0.5f, 0}, {0, -34}, {400, 48}, "", 30);
    caption->bold = true;
    panel->textName = caption;
    panel->button = TapArea(world, "buttonPromotion", root, {0.5f, 0.5f}, {0, 0}, {516, 324}, *panel);
    auto* close = CreateUiImage(world, "buttonClosePromotion", &root, {1, 1}, {-6, -6}, {72, 72}, "btn_close");
    InPortraitAndCompact(close->gameObject()).Size(kPhoneClose);
    // Keys meet the close first, and the back key closes the panel: a stray Enter leaves no one
    // in a store page.
    auto* closeButton = Bind(close->gameObject(), *panel, &PanelPromotion::Close);
    closeButton->preferFocus = true;
    closeButton->isBack = true;
    content->SetActive(false);
    panel->content = content;
}

void BuildStatePromotion(World& world, Transform& canvas) {
    BuildSmallPanel(world, canvas);
    BuildTwoItemList(world, canvas);
    BuildThreePicturePanel(world, canvas);
}

}  // namespace scenes
