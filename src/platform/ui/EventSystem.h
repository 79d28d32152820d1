// EventSystem: turns the frame's pointer events and keys into UI actions.
//
//   EventSystem::Install(world);   // once, before the first scene: a surviving "EventSystem"
//
// It is a component whose Update does the work, so it runs in the update phase in creation
// order; installed before any scene is built it runs before every game component, and what it
// sets (joystick axes, pressed buttons) is seen by their Updates of the same frame.
//
// Guarantees:
// - each pointer event goes to the topmost element that takes input at its position (see
//   UI.h): the nearest Button, HoldButton or Joystick at or above the hit object reacts; a hit
//   object with none of them (a raycast-target image) swallows the event;
// - a tap is a press and a release on the same Button: Button::Click, which runs only when the
//   button is interactable; a press that moves dragThreshold pixels inside a ScrollRect turns
//   into a drag of its content (the press is cancelled), with onBeginDrag and onEndDrag;
// - every pointer (the mouse, each finger: PointerEvent::id) presses, drags and releases on its
//   own, so one finger holds the joystick while another presses or holds a button, and lifting
//   one releases only what it holds. Several pointers on one Button or HoldButton are one
//   press: it is released (and the Button clicks) when the last of them lifts, a HoldButton's
//   hotkey counting as one more of them. A Joystick follows the first pointer that holds it; a
//   second one on it does nothing;
// - a pointer held on a Joystick deflects it by (pointer - centre) / radius, released with
//   the pointer;
// - arrows/WASD deflect every active Joystick that no pointer holds, and release it when the
//   keys are let go (axes set by a script in between are left alone);
// - a HoldButton with a hotkey is pressed and released with that key;
// - keys: the event system decides, once a frame and before any game component runs (an input
//   hook of the world), who receives the frame's keys, from the screen as it was last drawn:
//   * the topmost layer is found among the controls a tap could reach now (the centre of each
//     hits it, so an open popup's backdrop hides the screen beneath), available or not: the
//     controls of the last InputLayer (or, where none is nearer, of the last canvas group that
//     takes input) to hold one; with neither, every reachable control;
//   * a Play layer (or one that holds a Joystick: a battle in play) gives the keys to the game:
//     nothing is focused, arrows/WASD drive the free sticks, hotkeys hold their buttons;
//   * a Navigate layer (the default) takes the arrows, WASD, Enter and Space (a pad's D-pad, stick
//     and A) away from the game, even when none of its controls is available: arrows move the
//     focus (Button::onNavigate first, then the nearest button within 45 degrees of that
//     direction, lateral distance counting double), Enter and Space press it, and the back key
//     presses the layer's isBack button (once its layer has been on top Button::backDelay real
//     seconds); a back key with no such button is left to the game;
//   * a BackOnly layer (a full-screen ad) takes every one of those keys and the back key, which
//     only presses its isBack control; nothing is focused.
//   Only the frame's presses count (a key already down when a control appeared does nothing until
//   pressed again), and only for the layer the player saw when pressing. The layer is worked out
//   again only when the screen changed (World::UiRevision moved, or a field of the UI it read:
//   a rectangle, a group's flags, a raycast target, a layer's kind, a canvas's order or size),
//   so an unchanged screen costs a few comparisons a frame, no walk and no component lookup;
// - focus: one Button of a Navigate layer has it. When the focused button becomes unavailable,
//   or hides while its layer stays, the focus moves to the nearest available button of the layer
//   (staying put, unframed, while there is none) and comes back when the button does. When the
//   layer changes (a popup opens or closes), the focus goes to the last button focused in the new
//   layer, else to its preferFocus button, else to its first one. A tap focuses the button it
//   goes down on.
// Pointer positions are reference-canvas pixels (1280 x 720), origin top-left, as scripts write
// them; canvases of another reference resolution are mapped proportionally.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/UiWalk.h"

namespace platform {

enum class InputLayerKeys;  // UI.h

class Button;
class Canvas;
class HoldButton;
class InputLayer;
class Joystick;
class RectTransform;
class ScrollRect;
class GameObject;
class World;

class EventSystem : public Component {
public:
    // The size of the screen space pointer events are given in, in landscape; a portrait
    // screen turns it on its side (ReferenceSize).
    static constexpr Vec2 kReferenceSize{1280, 720};
    // The reference size of the world's screen now.
    static Vec2 ReferenceSize(const World& world);

    // The world's event system, made on a surviving object when there is none.
    static EventSystem& Install(World& world);

    // Canvas pixels a press must travel to become a drag of a scroll view.
    float dragThreshold = 10;

    // The centre of a UI object in reference-canvas pixels (origin top-left), or nullopt when
    // it has no rectangle in a canvas.
    std::optional<Vec2> CanvasCenterOf(const GameObject& object) const;
    // Queues a press and a release at the centre of the topmost active UI object of that name,
    // taken by the next frame like a real touch; false when there is none.
    bool TapObject(std::string_view name);
    // The topmost object taking input at a reference-canvas point, or null.
    GameObject* HitTest(Vec2 referencePoint) const;

    // The focused button, or null (no Navigate layer, or nothing in it available).
    Button* Focused() const;
    // Moves the focus (a button outside the layer loses it again at the next frame).
    void SetFocus(Button* button);
    // The focusable Buttons of the topmost layer, in hierarchy order (the focus's candidates);
    // empty unless the layer is one the keys navigate.
    std::vector<Button*> FocusLayer() const;
    // What the keys do now, by the topmost layer.
    InputLayerKeys KeysNow() const;
    // Whether a pointer holds a control at or below the object (a stick, a button held down).
    bool PointerHoldsWithin(const GameObject& object) const;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    // What one pointer that is down holds.
    struct Press {
        Vec2 pressAt{}, lastAt{};
        Ref<Button> pressedButton;
        Ref<HoldButton> pressedHold;
        Ref<Joystick> heldStick;
        Ref<ScrollRect> scroll;
        bool dragging = false;
        Ref<Button> refusedButton;
    };
    void PointerDown(int id, Vec2 p);
    void PointerMove(Press& press, Vec2 p);
    void PointerUp(int id, Vec2 p);
    // True when a pointer other than `except` holds the component (a button, a hold, a stick).
    bool HeldByOther(const Press* except, const Component* c) const;
    // True while the hold button's hotkey is down.
    bool HeldByKey(const HoldButton& hold) const;
    void DriveFromKeys();
    void ReleaseKeyDriven();

    // The topmost layer as worked out from the screen.
    struct Layer {
        // Every reachable Button of the layer (available or not, tap-only ones too).
        std::vector<Button*> buttons;
        const Component* key = nullptr;  // its InputLayer or canvas group; null: none
        InputLayerKeys keys{};           // Navigate
    };
    // What the layer was worked out from beyond what the world counts (World::UiRevision): the
    // fields of every group, raycast target, button, layer and canvas on screen, and of the
    // rectangles that place a hit target (its own and those it is laid out in), so that an
    // unchanged screen is known by comparing them, without a walk or a lookup. A rectangle that
    // places none (a stick's knob, moved by every key that drives the tank) cannot change
    // what a point hits.
    struct Watch {
        struct RectFields {
            Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        };
        uint64_t revision = ~uint64_t{0};
        std::vector<std::pair<const RectTransform*, RectFields>> rects;
        std::vector<std::pair<const bool*, bool>> flags;
        std::vector<std::pair<const InputLayer*, InputLayerKeys>> layers;
        std::vector<std::tuple<const Canvas*, int, Vec2>> canvases;
        // The screen's reference size: a turn to portrait lays every canvas out anew.
        Vec2 screen{};
        // `placing`: the objects whose rectangles place a hit target.
        void Take(const std::vector<ui::UiNode>& nodes, const std::unordered_set<const GameObject*>& placing,
                  uint64_t revisionNow, Vec2 screenNow);
        bool Holds(uint64_t revisionNow, Vec2 screenNow) const;
    };
    Layer FindLayer(Watch* watch = nullptr) const;
    // The layer worked out again only when the screen changed since it last was.
    void RefreshLayer();
    // The sticks and hold buttons the keys drive, in draw order, kept while the UI's structure
    // and the canvases' order stand.
    struct Driven {
        Joystick* stick;
        HoldButton* hold;
    };
    const std::vector<Driven>& KeyDriven();
    // The input hook: the layer of the frame and the keys it takes from the game.
    void TakeKeys();
    void Navigate();
    // Puts the focus on a button of the layer when it has none there (see the focus rules).
    void SettleFocus(const std::vector<Button*>& available);

    // The pointers down now, by id (ordered, so that work on them is deterministic).
    std::map<int, Press> _presses;
    bool _keysDriving = false;
    Ref<Button> _focus;
    // The buttons focused before, latest last, so that closing a popup gives the focus back.
    std::vector<Ref<Button>> _focusHistory;
    // A button the focus left because it became unavailable or hid inside its layer: the focus
    // returns to it when it is back. Its layer's key, to tell that the layer stayed.
    Ref<Button> _wanted;
    const Component* _wantedLayer = nullptr;
    // Where the focus was last shown (canvas centre, reference pixels), to find the nearest.
    std::optional<Vec2> _focusAt;
    bool _focusShown = false;
    Layer _layer;
    Watch _layerWatch;
    std::vector<Driven> _driven;
    uint64_t _drivenRevision = ~uint64_t{0};
    std::vector<std::pair<const Canvas*, int>> _drivenOrder;
    // The layer's key and the real time it came on top, for Button::backDelay.
    const Component* _topKey = nullptr;
    double _topSince = 0;
    // The frame's key presses the UI took from the game.
    std::array<bool, static_cast<size_t>(Key::Count)> _taken{};
    bool _hooked = false;
};

}  // namespace platform
