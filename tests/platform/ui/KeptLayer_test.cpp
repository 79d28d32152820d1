// The layer the keys answer is worked out again only when the screen changed: every kind of
// change, made between frames with no key or pointer event, still reaches it at the next frame;
// and the world's UI count moves with the UI and not with the rest of the scene.
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "platform/render/SpriteRenderer.h"

using namespace platform;
using testing_support::UiFixture;

namespace {

// A battle screen (a stick, so the keys play) with a popup over it: a full-screen backdrop in a
// Navigate layer holding one button.
class KeptLayer : public UiFixture {
protected:
    KeptLayer() {
        auto* stickBox = Box("Stick", 100, 100, 200, 200);
        stick = stickBox->gameObject().AddComponent<Joystick>();
        popup = Box("Popup", 0, 0, 1280, 720);
        layer = popup->gameObject().AddComponent<InputLayer>();
        backdrop = popup->gameObject().AddComponent<Image>();
        group = popup->gameObject().AddComponent<CanvasGroup>();
        button = MakeButton("Resume", 540, 330, 200, 60, &clicks, &popup->gameObject());
        // Drawn over the button where it is moved, grown or scaled to.
        cover = Box("Cover", 2000, 2000, 400, 160, &popup->gameObject());
        cover->gameObject().AddComponent<Image>();
        Frames(1);
    }
    // What the keys do, and what has the focus, as the event system kept them.
    void ExpectPopupOnTop(bool onTop, const char* after) {
        EXPECT_EQ(events->KeysNow(), onTop ? InputLayerKeys::Navigate : InputLayerKeys::Play) << after;
        EXPECT_EQ(events->Focused(), onTop ? button : nullptr) << after;
        // The same as worked out afresh.
        EXPECT_EQ(events->FocusLayer().size(), onTop ? 1u : 0u) << after;
    }

    Joystick* stick = nullptr;
    RectTransform* popup = nullptr;
    InputLayer* layer = nullptr;
    Image* backdrop = nullptr;
    CanvasGroup* group = nullptr;
    Button* button = nullptr;
    RectTransform* cover = nullptr;
    int clicks = 0;
};

}  // namespace

TEST_F(KeptLayer, EveryChangeOfTheScreenReachesTheKeysAtTheNextFrame) {
    ExpectPopupOnTop(true, "at the start");
    // Each change takes the popup off the top; its undoing puts it back.
    struct Change {
        const char* name;
        std::function<void()> make, undo;
    } changes[] = {
        {"the popup deactivated", [&] { popup->gameObject().SetActive(false); },
         [&] { popup->gameObject().SetActive(true); }},
        {"its layer turned to play", [&] { layer->keys = InputLayerKeys::Play; },
         [&] { layer->keys = InputLayerKeys::Navigate; }},
        {"its group letting raycasts through", [&] { group->blocksRaycasts = false; },
         [&] { group->blocksRaycasts = true; }},
        {"its group not interactable", [&] { group->interactable = false; }, [&] { group->interactable = true; }},
        {"a cover moved over the button",
         [&] {
             cover->anchoredPosition = {440, 280};
         },
         [&] {
             cover->anchoredPosition = {2000, 2000};
         }},
        {"a cover grown over the button",
         [&] {
             cover->sizeDelta = {0, 0};
             cover->anchoredPosition = {440, 280};
             Frames(1);
             cover->sizeDelta = {400, 160};
         },
         [&] {
             cover->transform().SetLocalScale({0, 0, 1});
         }},
        {"a cover scaled up over the button",
         [&] {
             cover->transform().SetLocalScale({1, 1, 1});
         },
         [&] {
             cover->transform().SetLocalScale({0, 0, 1});
         }},
        {"the button disabled", [&] { button->SetEnabled(false); }, [&] { button->SetEnabled(true); }},
    };
    for (auto& c : changes) {
        c.make();
        Frames(1);
        ExpectPopupOnTop(false, c.name);
        c.undo();
        Frames(1);
        ExpectPopupOnTop(true, c.name);
    }
    // A cover over the button that lets taps through, then takes them.
    auto* coverImage = cover->gameObject().GetComponent<Image>();
    coverImage->raycastTarget = false;
    cover->transform().SetLocalScale({1, 1, 1});
    Frames(1);
    ExpectPopupOnTop(true, "a cover letting taps through");
    coverImage->raycastTarget = true;
    Frames(1);
    ExpectPopupOnTop(false, "the cover taking taps");
    coverImage->raycastTarget = false;
    Frames(1);
    ExpectPopupOnTop(true, "the cover letting taps through again");
    // A button destroyed goes from the layer in the frame after: nothing is left to press.
    world.Destroy(button);
    Frames(1);
    EXPECT_EQ(events->Focused(), nullptr);
    EXPECT_EQ(events->KeysNow(), InputLayerKeys::Play);
}

TEST_F(KeptLayer, TheUiCountMovesWithTheUiOnly) {
    struct Case {
        const char* name;
        std::function<void()> change;
        bool counted;
    };
    GameObject* holder = world.CreateObject("Tanks");
    GameObject* sprite = world.CreateObject("Tank");
    sprite->AddComponent<SpriteRenderer>();
    auto* image = button->gameObject().GetComponent<Image>();
    Case cases[] = {
        {"a sprite moved",
         [&] {
             sprite->transform().SetLocalPosition({1, 2, 0});
         },
         false},
        {"a sprite deactivated", [&] { sprite->SetActive(false); }, false},
        {"a sprite re-parented", [&] { sprite->transform().SetParent(&holder->transform()); }, false},
        {"a UI object moved",
         [&] {
             popup->transform().SetLocalPosition({1, 0, 0});
         },
         true},
        {"the canvas scaled",
         [&] {
             canvasObject->transform().SetLocalScale({2, 2, 1});
         },
         true},
        {"a UI object deactivated", [&] { button->gameObject().SetActive(false); }, true},
        {"a UI object activated", [&] { button->gameObject().SetActive(true); }, true},
        {"a UI component disabled", [&] { image->SetEnabled(false); }, true},
        {"a UI component added", [&] { sprite->AddComponent<Text>(); }, true},
        {"a UI component destroyed", [&] { world.Destroy(image); }, true},
    };
    for (auto& c : cases) {
        const uint64_t before = world.UiRevision();
        c.change();
        EXPECT_EQ(world.UiRevision() != before, c.counted) << c.name;
    }
}
