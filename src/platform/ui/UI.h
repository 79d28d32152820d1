// The UI toolkit's components, laid out in a screen canvas with a reference resolution.
//
// Canvas space: reference-canvas pixels (1280 x 720 by default), origin at the bottom-left,
// y up. A RectTransform places its object inside its parent's rectangle by anchors (fractions of
// the parent rectangle), a pivot (fraction of its own), an anchored position and a size delta —
// the model of the engines we mirror. The event system sends each pointer event to the topmost
// element that takes input (later in the hierarchy walk = on top, canvases by sorting order),
// honouring canvas groups: a group that is not interactable, or has alpha 0 and blocks nothing,
// lets nothing below it take input.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {

class Canvas : public Component {
public:
    Vec2 referenceResolution{1280, 720};
    int sortingOrder = 0;
};

class RectTransform : public Component {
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
    Vec2 Size() const;
};

class Image : public Component {
public:
    std::string sprite;  // atlas name; empty draws a plain rectangle of the colour
    Color color = Color::White();
    bool raycastTarget = true;
    bool preserveAspect = false;
    // 0..1 of the width drawn (left to right), for bars.
    float fillAmount = 1;
};

class Text : public Component {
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

class Button : public Component {
public:
    bool interactable = true;
    // Sprite of the Image on the same object while pressed (empty: darken the colour).
    std::string pressedSprite;
    void AddListener(std::function<void()> fn) { _listeners.push_back(std::move(fn)); }
    void RemoveAllListeners() { _listeners.clear(); }
    // Runs the listeners, as a tap released over the button does.
    void Click();
    bool IsPressed() const { return _pressed; }
    void SetPressed(bool on) { _pressed = on; }

private:
    std::vector<std::function<void()>> _listeners;
    bool _pressed = false;
};

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// A horizontal scroll view: the content's anchored x moves with drags.
class ScrollRect : public Component {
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
class Joystick : public Component {
public:
    float Horizontal() const { return _axis.x; }
    float Vertical() const { return _axis.y; }
    Vec2 Axis() const { return _axis; }
    // Deflects the stick (pointer, keys or a script); {0,0} releases it.
    void SetAxis(Vec2 axis);
    std::function<void()> onMoveStart;
    std::function<void()> onMoveEnd;
    // The knob's object, moved with the deflection (optional).
    Ref<RectTransform> knob;
    float radius = 80;

private:
    Vec2 _axis{0, 0};
    bool _moving = false;
};

// A button that reports press, every frame while held, and release.
class HoldButton : public Component {
public:
    bool interactable = true;
    std::function<void()> onPress;
    std::function<void()> onHold;
    std::function<void()> onRelease;
    bool IsHeld() const { return _held; }
    void Press();
    void Release();
    void Update() override;

private:
    bool _held = false;
};

}  // namespace platform
