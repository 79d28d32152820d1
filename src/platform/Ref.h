// Object and Ref: the lifetime token that every game object and component carries, and the weak
// handle through which everything but the owner refers to them.
//
// Guarantees: a Ref to an object that has been destroyed reads as none (Get() is null, the Ref
// compares equal to nullptr), whatever memory now stands where it was. A Ref never keeps its
// object alive. Assumes: used on the main loop only.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

class Object {
public:
    Object() : _alive(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // The token a Ref watches; reset when the object is destroyed.
    std::weak_ptr<const void> AliveToken() const { return _alive; }
    // True once Destroy has been asked for (the object still exists until the frame ends).
    bool IsDestroyPending() const { return _destroyPending; }

protected:
    friend class World;
    void MarkDead() { _alive.reset(); }
    bool _destroyPending = false;

private:
    std::shared_ptr<char> _alive;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : _ptr(p) {
        if (p) _alive = p->AliveToken();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}

    // The object, or null once it has been destroyed.
    T* Get() const { return (_ptr && !_alive.expired()) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    T* _ptr = nullptr;
    std::weak_ptr<const void> _alive;
};

}  // namespace platform
