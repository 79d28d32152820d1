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
// first. Cost: colliders are filed in a uniform grid of buckets sized to the map's cells.
// Statics are filed in one array, bucket after bucket in row order, so that a probe reads each
// row of its buckets as one run of memory; the array is rebuilt whole at the next query after
// a static is added, removed or moves into other buckets (a brick shot away: a few times a
// second), and a static that moves inside its buckets is updated in place. Colliders with a
// body live in a second grid of the same buckets, re-bucketed when they cross a bucket line
// and kept in serial order inside a bucket (a step pairs each mover only with later ones: a
// bucket's tail). A step, a sweep or an overlap test looks only into the buckets its box
// covers, so a step costs in proportion to the moving colliders and what they touch, whatever
// the number of static tiles or of other movers far away.
// Assumes: rotations are quarter turns; boxes that merely touch do not overlap; a collider's
// box changes only through its transform, SetSize/SetOffset, or before the next query; Step is
// never called from a contact handler (debug builds check it).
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
    // A contact, as the mover whose probe found it sees it (owner: the mover's serial, other:
    // the found collider's). The contact list is kept in owner order (by owner, then other),
    // the order in which a step finds its contacts, so a step sorts only each mover's few and
    // meets last step's list in one merge; reports go out in pair order (by the lower serial,
    // then the higher). 32 bytes: a step walks this list once per contact.
    struct Pair {
        uint64_t owner, other;
        Collider2D* mover;
        Collider2D* found;
        uint64_t Lo() const { return owner < other ? owner : other; }
        uint64_t Hi() const { return owner < other ? other : owner; }
        // The sides in pair order: the lower serial first.
        Collider2D* A() const { return owner < other ? mover : found; }
        Collider2D* B() const { return owner < other ? found : mover; }
        bool operator==(const Pair& o) const { return owner == o.owner && other == o.other; }
        static bool PairLess(const Pair& x, const Pair& y) {
            return x.Lo() != y.Lo() ? x.Lo() < y.Lo() : x.Hi() < y.Hi();
        }
        static bool OwnerLess(const Pair& x, const Pair& y) {
            return x.owner != y.owner ? x.owner < y.owner : x.other < y.other;
        }
    };
    // A collider as filed in a bucket: its box and first bucket kept beside it, so that a query
    // reads the bucket's memory only, not every candidate collider's.
    struct Filed {
        Rect bounds;     // statics only; a mover's box is read from the mover
        int16_t x0, y0;  // the collider's first bucket (lowest column and row)
        int16_t x;       // the column of the bucket this entry is filed in
        bool single;     // filed in this bucket only, so met here by every query that reads it
        Collider2D* collider;
        uint64_t serial;  // so that a step skips movers of an earlier serial without a lookup
        // A collider filed in several buckets is met once by a probe of buckets x0..x1, y0..y1:
        // in the first bucket (lowest column and row) that it and the probe share.
        bool MetHere(int y, int probeX0, int probeY0) const {
            return single || ((x == probeX0 || x0 == x) && (y == probeY0 || y0 == y));
        }
    };
    using Buckets = std::vector<std::vector<Filed>>;
    void Rebucket(Collider2D& c);
    void RemoveFromBuckets(Collider2D& c);
    void UpdateDirty();
    void BuildStatics();
    // An entry for the collider's box and bucket range as they stand (its column still to set).
    static Filed FiledOf(Collider2D& c);
    void BucketRange(const Rect& r, int& x0, int& y0, int& x1, int& y1) const;
    // Calls f(collider, its box) once for every static and every mover filed in the buckets
    // that r covers.
    template <class F>
    void Query(const Rect& r, F&& f);
    void ReportExitsOf(Collider2D& c);
    static void Send(Collider2D& self, Collider2D& other, bool enter);

    const Time& _time;
    PhysicsGrid _grid;
    // Live statics: bucket b holds _staticFiled[_staticStart[b] .. _staticStart[b + 1]), in
    // serial order. Stale after a static is added, removed or re-bucketed.
    std::vector<Filed> _staticFiled;
    std::vector<uint32_t> _staticStart;
    std::vector<uint32_t> _staticCursor;  // scratch of a rebuild, kept for its capacity
    bool _staticsStale = false;
    Buckets _movingBuckets;             // live colliders with a body
    std::vector<Collider2D*> _statics;  // live statics, in serial order
    std::vector<Collider2D*> _dirtyStatics;
    std::vector<Collider2D*> _dirtyMoving;
    std::vector<Collider2D*> _moving;   // live colliders with a body, in serial order
    std::vector<Rigidbody2D*> _bodies;  // live bodies
    std::vector<Pair> _contacts;        // in owner order
    std::vector<Pair> _pendingEnters;   // this step's enters while they are being sent
    std::vector<bool> _exitAfterEnter;
    std::vector<Pair> _now, _exits, _enters;  // a step's scratch lists, kept for their capacity
    bool _stepping = false;
    size_t _dispatchIndex = 0;
    size_t _staticCount = 0;
    uint64_t _nextSerial = 1;
};

}  // namespace platform
