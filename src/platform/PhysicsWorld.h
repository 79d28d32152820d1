// PhysicsWorld: trigger contacts between boxes, and box sweeps.
//
// Guarantees: contacts are reported per collider pair when at least one side belongs to a body;
// static-static pairs never report. Enter and exit go to the components of each collider's own
// object, in a fixed order (by the pair's serial numbers), exits before enters. Every enter of a
// step is delivered, also after a handler has switched one of its colliders off (the exit then
// follows the enter); a side whose object was deactivated meanwhile hears nothing more. A
// collider that is disabled, or whose object is deactivated or destroyed, reports its exits at
// that moment. Contacts are locked during the handlers: a handler's changes take effect for
// the next step.
// A sweep returns every collider it touches, those overlapping at its start included, nearest
// first. Cost: static colliders live in a uniform grid of buckets sized to the map's cells and
// are re-bucketed only when they move, so a step costs in proportion to the moving colliders.
// Assumes: rotations are quarter turns; boxes that merely touch do not overlap.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace platform {

class Collider2D;
class Rigidbody2D;
class GameObject;
struct Time;

struct SweepHit {
    Collider2D* collider = nullptr;
    float distance = 0;  // along the sweep's direction to the first touch; 0 when overlapping at start
};

struct PhysicsGrid {
    Vec2 origin{-3.60f, -3.60f};  // lower-left corner of bucket (0, 0)
    float cellSize = 0.12f;
    int columns = 60;
    int rows = 60;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(const Time& time) : _time(time) {}

    void SetGrid(PhysicsGrid grid);

    // Moves every body by its velocity for one fixed step, then reports contacts.
    void Step();
    // Every live collider the box touches when moved from center along direction for distance.
    std::vector<SweepHit> BoxCastAll(Vec2 center, Vec2 size, Vec2 direction, float distance);
    // Every live collider overlapping the box.
    std::vector<Collider2D*> OverlapBox(Vec2 center, Vec2 size);

    size_t ContactCount() const { return _contacts.size(); }
    size_t StaticCount() const { return _staticCount; }

    // --- called by World ---
    void Register(Collider2D& c);
    void Register(Rigidbody2D& b);
    void SetLive(Collider2D& c, bool live);
    void SetLive(Rigidbody2D& b, bool live);
    void Unregister(Collider2D& c);
    void Unregister(Rigidbody2D& b);
    void MarkMoved(Collider2D& c);
    void RefreshBody(Collider2D& c);

private:
    struct Pair {
        uint64_t a, b;  // serials, a < b
        Collider2D* ca;
        Collider2D* cb;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    void Rebucket(Collider2D& c);
    void RemoveFromBuckets(Collider2D& c);
    void UpdateDirty();
    void BucketRange(const Rect& r, int& x0, int& y0, int& x1, int& y1) const;
    template <class F>
    void QueryStatic(const Rect& r, F&& f);
    void ReportExitsOf(Collider2D& c);
    static void Send(Collider2D& self, Collider2D& other, bool enter);
    static Pair MakePair(Collider2D& x, Collider2D& y);

    const Time& _time;
    PhysicsGrid _grid;
    std::vector<std::vector<Collider2D*>> _buckets;
    std::vector<Collider2D*> _statics;  // live statics
    std::vector<Collider2D*> _dirtyStatics;
    std::vector<Collider2D*> _moving;   // live colliders with a body, in serial order
    std::vector<Rigidbody2D*> _bodies;  // live bodies
    std::vector<Pair> _contacts;        // sorted
    std::vector<Pair> _pendingEnters;   // this step's enters while they are being sent
    std::vector<bool> _exitAfterEnter;
    size_t _dispatchIndex = 0;
    size_t _staticCount = 0;
    uint64_t _nextSerial = 1;
    uint64_t _stamp = 1;
};

}  // namespace platform
