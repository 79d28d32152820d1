// The UI toolkit's components, laid out in a screen canvas with a reference resolution.
//
// Canvas space: reference-canvas pixels (1280 x 720 by default), origin at the bottom-left,
// y up. A RectTransform places its object inside its parent's rectangle by anchors (fractions of
// the parent rectangle), a pivot (fraction of its own), an anchored position and a size delta —
// the model of the engines we mirror. The object's Transform local position adds to the
// anchored position and its local scale scales the rectangle about the pivot (children too), so
// the engine's move and scale tweens work on UI objects. An object without a RectTransform
// between two that have one passes its parent's rectangle through.
// The event system (EventSystem.h) sends each pointer event to the topmost element that takes
// input (later in the hierarchy walk = on top, canvases by sorting order, then creation order).
// Canvas groups: below a group that is not interactable or does not block raycasts nothing takes
// input — pointer events pass through to whatever lies beneath. A disabled Button, HoldButton,
// Joystick or ScrollRect takes no input either; a non-interactable Button or HoldButton is still
// hit (it covers what is beneath) but does not react.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Picture.h"
#include "platform/Ref.h"

namespace platform {

// The base of the toolkit's components: the world counts what happens to them
// (World::UiRevision), so what is worked out from the screen can be kept while it stands.
class UiComponent : public Component {
protected:
    UiComponent() : Component(UiPart{}) {}
};

// The root of a UI tree. A Canvas below another Canvas lays out and draws as part of its parent.
class Canvas final : public UiComponent {
public:
    // The size laid out for in landscape; a portrait screen turns it on its side (Resolution).
    Vec2 referenceResolution{1280, 720};
    int sortingOrder = 0;

    // The size this canvas is laid out in now, by the world's ScreenSize.
    Vec2 Resolution() const;

    uint64_t Sequence() const { return _sequence; }
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry;
    uint64_t _sequence = 0;
    size_t _registryIndex = SIZE_MAX;
};

class RectTransform final : public UiComponent {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Anchored at one point of the parent, with a fixed size.
    void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt = {0.5f, 0.5f});
    // Stretched over the parent, inset by the given offsets (left/bottom, right/top).
    void Stretch(Vec2 offsetMin = {0, 0}, Vec2 offsetMax = {0, 0});
    // The rectangle in canvas space (scale of the transform applied about the pivot).
    Rect CanvasRect() const;
    // The parent's rectangle, or the whole canvas at the root.
    Rect ParentRect() const;
    // The unscaled size of the rectangle.
    Vec2 Size() const;
    // The canvas this rectangle is laid out in (the topmost Canvas above it), or null.
    Canvas* RootCanvas() const;
};

class Image final : public UiComponent {
public:
    std::string sprite;  // atlas name; empty draws a plain rectangle of the colour
    // A picture made at run time (a downloaded icon); when set and not empty it is drawn, tinted
    // by the colour, instead of the sprite. Shared, so a renderer can keep its texture while the
    // picture lives; replacing the pointer (not the pixels) is what tells the renderer it changed.
    std::shared_ptr<const Picture> picture;
    Color color = Color::White();
    bool raycastTarget = true;
    bool preserveAspect = false;
    // 0..1 of the width drawn (left to right), for bars.
    float fillAmount = 1;
};

class Text final : public UiComponent {
public:
    enum class Align { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
    // May hold colour tags: "<color=yellow>Install</color>" and line breaks "\n".
    std::string text;
    int fontSize = 28;
    Color color = Color::White();
    Align alignment = Align::Center;
    bool bold = false;
    bool raycastTarget = false;
};

// A direction of focus movement (arrows, WASD, the D-pad, the left stick).
enum class NavDirection { Up, Down, Left, Right };

// Focus (see EventSystem.h): the keys move a focus over the Buttons of the topmost layer and
// press the one that has it. A screen says no more than which button is focused first and, for
// grids, where a move goes instead of the nearest button in that direction.
class Button final : public UiComponent {
public:
    bool interactable = true;
    // Taken first when a layer gets the focus (otherwise the first button in the hierarchy).
    bool preferFocus = false;
    // Taps only: the keys never focus it (an ad's body, which a stray Enter must not open).
    bool skipFocus = false;
    // The back key (Escape, a pad's B or Back) presses it while it is in the topmost layer.
    bool isBack = false;
    // Real seconds its layer must have been on top before the back key presses it: a back key
    // meant for the screen beneath (a pause as the last life goes) must not answer what just
    // opened over it. Taps are not delayed.
    double backDelay = 0;
    // Called when a tap or a key presses it while it is not interactable; a button with it
    // takes the focus while not interactable (a locked stage that shakes).
    std::function<void()> onRefused;
    // The focus move from this button: the button to focus next, or null for the nearest one
    // in that direction. It may act first (turn a page) and name a button of the new state.
    std::function<Button*(NavDirection)> onNavigate;
    // Sprite of the Image on the same object while pressed (empty: darken the colour).
    std::string pressedSprite;
    // A surface that follows its pointer (a painting canvas): called with the pointer's point in
    // canvas pixels (origin bottom-left, as CanvasRect) when it goes down on the button, at each
    // move while it holds it, and when it lifts (wherever it is then). Clicks still follow.
    std::function<void(PointerEvent::Type, Vec2)> onTrack;
    void AddListener(std::function<void()> fn) { _listeners.push_back(std::move(fn)); }
    void RemoveAllListeners() { _listeners.clear(); }
    // Runs the listeners, as a tap released over the button does — only while the button is
    // interactable, active and enabled, and no canvas group above it is non-interactable.
    void Click();
    // Whether a tap would click it now (the conditions of Click).
    bool IsInteractable() const;
    // A key press on the focused button: Click, or onRefused when it cannot click.
    void Press();
    // Whether it may hold the focus: active, enabled, groups allowing, and either interactable
    // or answering refused presses.
    bool IsFocusable() const;
    bool IsPressed() const { return _pressed; }
    void SetPressed(bool on) { _pressed = on; }

private:
    std::vector<std::function<void()>> _listeners;
    bool _pressed = false;
};

// What the keys do while a layer is the topmost one (EventSystem.h).
enum class InputLayerKeys {
    // Arrows move the focus, Enter, Space and a pad's A press it, the back key presses the
    // layer's isBack button (popups, panels, menus).
    Navigate,
    // Only the back key, on the layer's isBack button; nothing is focused and no other key does
    // anything (a full-screen ad, which a key meant for the game must not skip).
    BackOnly,
    // Nothing is focused and the keys belong to the game (the battle in play).
    Play,
};

// A layer for the keys and the pad: the controls below it answer the keys as one popup, panel or
// ad.
class InputLayer final : public UiComponent {
public:
    InputLayerKeys keys = InputLayerKeys::Navigate;
};

class CanvasGroup final : public UiComponent {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// A horizontal scroll view: the content's anchored x moves with drags.
class ScrollRect final : public UiComponent {
public:
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = false;
    std::function<void()> onBeginDrag;
    std::function<void()> onEndDrag;
    bool IsDragging() const { return _dragging; }
    void SetDragging(bool on) { _dragging = on; }

private:
    bool _dragging = false;
};

// An on-screen stick: axes in -1..1 from the pointer held on it, or from the keyboard.
// Deflections are clamped to the unit circle. onMoveStart comes with the first deflection from
// rest, onMoveEnd with the release, onMove every frame while deflected (from Update).
class Joystick final : public UiComponent {
public:
    float Horizontal() const { return _axis.x; }
    float Vertical() const { return _axis.y; }
    Vec2 Axis() const { return _axis; }
    // Deflects the stick (pointer, keys or a script); {0,0} releases it.
    void SetAxis(Vec2 axis);
    std::function<void()> onMoveStart;
    std::function<void()> onMoveEnd;
    std::function<void()> onMove;
    // The knob's object, moved with the deflection (optional).
    Ref<RectTransform> knob;
    // Canvas pixels of a full deflection, for the knob and for the pointer.
    float radius = 80;
    bool IsMoving() const { return _moving; }

    void Update() override;
    void OnDisable() override { SetAxis({0, 0}); }

private:
    Vec2 _axis{0, 0};
    bool _moving = false;
};

// A button that reports press, every frame while held (from its Update), and release. A press
// while held, a release while not held, or a press while not interactable does nothing.
class HoldButton final : public UiComponent {
public:
    bool interactable = true;
    // A key the event system presses and releases it with (Key::Count: none).
    Key hotkey = Key::Count;
    std::function<void()> onPress;
    std::function<void()> onHold;
    std::function<void()> onRelease;
    bool IsHeld() const { return _held; }
    void Press();
    void Release();
    void Update() override;
    void OnDisable() override { Release(); }

private:
    bool _held = false;
};

}  // namespace platform
