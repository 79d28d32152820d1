// PersistentSingleton<T>: one T per process, found or created on first use.
//
// Instance returns the live T; when there is none it looks for a T in the loaded scenes, and
// when there is none either it creates an empty object with a T on it. A T that wakes while
// another is live destroys itself (the component, not its object). A T whose SurvivesLoads()
// answers true marks its object to survive scene loads (unless it is a child, which goes with
// its parent); one that answers false is made again, and wakes again, in the next scene.
// The instance is a process-wide static, registered with ProcessStatics the first time a T is
// looked up or wakes (a class template's static exists only once used).
// Assumes: main thread only; the statics are reset between worlds (the test harness does).
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/ProcessStatics.h"
#include "platform/Ref.h"
#include "platform/World.h"

template <class T>
class PersistentSingleton : public platform::Component {
public:
    static T& Instance(platform::World& world) {
        (void)_resetInstance;
        if (auto* live = _instance.Get()) return *live;
        if (auto* found = world.FindObjectOfType<T>(true)) {
            _instance = found;
            return *found;
        }
        auto* object = world.CreateObject(T::kObjectName);
        auto* made = object->template AddComponent<T>();
        if (!_instance) _instance = made;
        return *made;
    }
    // The live T, or null; never creates one.
    static T* Existing() { return _instance.Get(); }

    void Awake() override {
        (void)_resetInstance;
        if (auto* live = _instance.Get(); live && live != static_cast<T*>(this)) {
            _duplicate = true;
            world().Destroy(this);
            return;
        }
        _instance = static_cast<T*>(this);
        if (static_cast<T*>(this)->SurvivesLoads() && !gameObject().transform().Parent())
            world().DontDestroyOnLoad(&gameObject());
        static_cast<T*>(this)->OnSingletonAwake();
    }
    void OnDestroy() override {
        if (_instance.Get() == static_cast<T*>(this)) _instance = nullptr;
    }

protected:
    // Whether the object survives scene loads.
    bool SurvivesLoads() const { return true; }
    // Runs once, in the one instance that stays.
    void OnSingletonAwake() {}
    bool IsDuplicate() const { return _duplicate; }

private:
    static inline platform::Ref<T> _instance;
    static inline const bool _resetInstance =
        platform::ProcessStatics::Register(std::string(T::kObjectName) + "::_instance", _instance);
    bool _duplicate = false;
};
