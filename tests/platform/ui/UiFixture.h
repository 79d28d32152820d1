// A world with a 1280 x 720 canvas and an event system, and helpers to build controls and to
// touch them the way the device layer does (pointer events in reference pixels, top-left origin).
#pragma once

#include <string>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"
#include "support/EngineFixture.h"

namespace testing_support {

class UiFixture : public EngineFixture {
protected:
    UiFixture() {
        events = &platform::EventSystem::Install(world);
        canvasObject = world.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<platform::Canvas>();
    }

    // A rectangle at (x, y) from the canvas's bottom-left corner (y up), w x h.
    platform::RectTransform* Box(const std::string& name, float x, float y, float w, float h,
                                 platform::GameObject* parent = nullptr) {
        auto* o = world.CreateObject(name, &(parent ? parent : canvasObject)->transform());
        auto* r = o->AddComponent<platform::RectTransform>();
        r->Place({0, 0}, {x, y}, {w, h}, {0, 0});
        return r;
    }
    platform::Button* MakeButton(const std::string& name, float x, float y, float w, float h, int* clicks,
                                 platform::GameObject* parent = nullptr) {
        auto* r = Box(name, x, y, w, h, parent);
        r->gameObject().AddComponent<platform::Image>();
        auto* b = r->gameObject().AddComponent<platform::Button>();
        b->AddListener([clicks] { ++*clicks; });
        return b;
    }
    // Pointer events in reference pixels, top-left origin; taken by the next frame.
    void Pointer(platform::PointerEvent::Type type, platform::Vec2 at) { world.InputState().QueuePointer({type, at}); }
    void Tap(platform::Vec2 at) {
        Pointer(platform::PointerEvent::Type::Down, at);
        Pointer(platform::PointerEvent::Type::Up, at);
        Frames(1);
    }
    // A point given in canvas space (y up) as the device layer would report it.
    static platform::Vec2 Screen(float x, float y) { return {x, 720 - y}; }

    platform::EventSystem* events = nullptr;
    platform::GameObject* canvasObject = nullptr;
    platform::Canvas* canvas = nullptr;
};

}  // namespace testing_support
