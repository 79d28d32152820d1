#include "platform/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/WorldInternal.h"

namespace platform {
namespace {

// Boxes must overlap by more than this to touch: lattice positions reached by sums of floats
// land a hair off, and neighbours that share an edge must not report each other.
constexpr float kOverlapEpsilon = 1e-4f;
// Boxes are filed in the buckets of the box shrunk by this much on every side, so that a brick
// whose edge lies on a bucket line is not filed in its neighbours' buckets too. Below both the
// overlap and the sweep tolerances, so nothing that touches is ever missed: two boxes that
// overlap by more than 2 x kFileInset on both axes share a bucket.
constexpr float kFileInset = 5e-6f;

Rect Inset(const Rect& r, float d) {
    Rect out{r.xMin + d, r.yMin + d, r.xMax - d, r.yMax - d};
    if (out.xMin > out.xMax) out.xMin = out.xMax = (r.xMin + r.xMax) / 2;
    if (out.yMin > out.yMax) out.yMin = out.yMax = (r.yMin + r.yMax) / 2;
    return out;
}

bool SerialLess(const Collider2D* a, const Collider2D* b) { return a->Serial() < b->Serial(); }

// The lists in serial order are searched, not scanned: a stage's teardown takes out every block.
void EraseInSerialOrder(std::vector<Collider2D*>& list, Collider2D& c) {
    auto at = std::lower_bound(list.begin(), list.end(), &c, SerialLess);
    if (at != list.end() && *at == &c) list.erase(at);
}

bool Overlaps(const Rect& a, const Rect& b) {
    return std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin) > kOverlapEpsilon &&
           std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin) > kOverlapEpsilon;
}

Rect Union(const Rect& a, const Rect& b) {
    return {std::min(a.xMin, b.xMin), std::min(a.yMin, b.yMin), std::max(a.xMax, b.xMax), std::max(a.yMax, b.yMax)};
}

// Distance along dir (unit) at which a box of half size h moving from c first overlaps r;
// negative when it never does within maxDistance.
float SweepDistance(Vec2 c, Vec2 h, Vec2 dir, float maxDistance, const Rect& r) {
    Rect e{r.xMin - h.x, r.yMin - h.y, r.xMax + h.x, r.yMax + h.y};
    float tEnter = 0, tExit = maxDistance;
    const float eps = 1e-5f;
    for (int axis = 0; axis < 2; ++axis) {
        float p = axis == 0 ? c.x : c.y;
        float d = axis == 0 ? dir.x : dir.y;
        float lo = axis == 0 ? e.xMin : e.yMin;
        float hi = axis == 0 ? e.xMax : e.yMax;
        if (std::fabs(d) < 1e-12f) {
            if (p <= lo + eps || p >= hi - eps) return -1;
            continue;
        }
        float t1 = (lo - p) / d, t2 = (hi - p) / d;
        if (t1 > t2) std::swap(t1, t2);
        tEnter = std::max(tEnter, t1);
        tExit = std::min(tExit, t2);
    }
    if (tExit - tEnter <= eps) return -1;
    return tEnter;
}

}  // namespace

void PhysicsWorld::SetGrid(PhysicsGrid grid) {
    for (auto* c : _statics) RemoveFromBuckets(*c);
    for (auto* c : _moving) RemoveFromBuckets(*c);
    _grid = grid;
    _staticFiled.clear();
    _staticStart.clear();
    _movingBuckets.clear();
    for (auto* c : _statics) {
        c->_dirty = true;
        _dirtyStatics.push_back(c);
    }
    for (auto* c : _moving) {
        c->_dirty = true;
        _dirtyMoving.push_back(c);
    }
}

void PhysicsWorld::BucketRange(const Rect& r, int& x0, int& y0, int& x1, int& y1) const {
    // Truncation instead of floor: anything left of (or below) bucket 0 is clamped to it anyway.
    const float inverse = 1.0f / _grid.cellSize;
    auto col = [&](float x) {
        return std::min(static_cast<int>(std::max(0.0f, (x - _grid.origin.x) * inverse)), _grid.columns - 1);
    };
    auto row = [&](float y) {
        return std::min(static_cast<int>(std::max(0.0f, (y - _grid.origin.y) * inverse)), _grid.rows - 1);
    };
    x0 = col(r.xMin);
    x1 = col(r.xMax);
    y0 = row(r.yMin);
    y1 = row(r.yMax);
}

void PhysicsWorld::RemoveFromBuckets(Collider2D& c) {
    if (!c._body) {
        // Its entries stay in the statics' array until the next query rebuilds it.
        if (c._bx1 >= 0) _staticsStale = true;
    } else if (!_movingBuckets.empty()) {
        for (int y = c._by0; y <= c._by1; ++y)
            for (int x = c._bx0; x <= c._bx1; ++x)
                std::erase_if(_movingBuckets[y * _grid.columns + x], [&](const Filed& f) { return f.collider == &c; });
    }
    c._bx1 = -1;
    c._by1 = -1;
}

void PhysicsWorld::Rebucket(Collider2D& c) {
    Rect bounds = c.WorldBounds();
    c._dirty = false;
    int x0, y0, x1, y1;
    BucketRange(Inset(bounds, kFileInset), x0, y0, x1, y1);
    if (x0 == c._bx0 && y0 == c._by0 && x1 == c._bx1 && y1 == c._by1) {
        if (bounds == c._bounds) return;
        c._bounds = bounds;
        // Movers' boxes are read from the colliders (few, and touched anyway); statics' from
        // their filed copies, unless the array is to be rebuilt anyway.
        if (c._body || _staticsStale) return;
        for (int y = y0; y <= y1; ++y)
            for (uint32_t i = _staticStart[y * _grid.columns + x0]; i < _staticStart[y * _grid.columns + x1 + 1]; ++i)
                if (_staticFiled[i].collider == &c) _staticFiled[i].bounds = bounds;
        return;
    }
    RemoveFromBuckets(c);
    c._bounds = bounds;
    c._bx0 = x0;
    c._by0 = y0;
    c._bx1 = x1;
    c._by1 = y1;
    if (!c._body) {
        _staticsStale = true;
        return;
    }
    if (_movingBuckets.empty()) _movingBuckets.resize(static_cast<size_t>(_grid.columns) * _grid.rows);
    Filed filed = FiledOf(c);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Movers by serial, so that a step reads only the later ones (the tail). Queries sort
            // what they find, so the order inside a bucket is never seen.
            std::vector<Filed>& bucket = _movingBuckets[y * _grid.columns + x];
            filed.x = static_cast<int16_t>(x);
            auto at = bucket.end();
            while (at != bucket.begin() && (at - 1)->serial > filed.serial) --at;
            bucket.insert(at, filed);
        }
}

PhysicsWorld::Filed PhysicsWorld::FiledOf(Collider2D& c) {
    Filed filed{};
    filed.bounds = c._bounds;
    filed.x0 = static_cast<int16_t>(c._bx0);
    filed.y0 = static_cast<int16_t>(c._by0);
    filed.single = c._bx0 == c._bx1 && c._by0 == c._by1;
    filed.collider = &c;
    filed.serial = c._serial;
    return filed;
}

void PhysicsWorld::BuildStatics() {
    // A counting sort of every live static's buckets: counts, their running sum, then the
    // entries, statics in serial order so that each bucket's entries are too.
    const size_t cells = static_cast<size_t>(_grid.columns) * _grid.rows;
    _staticStart.assign(cells + 1, 0);
    for (const Collider2D* c : _statics)
        for (int y = c->_by0; y <= c->_by1; ++y)
            for (int x = c->_bx0; x <= c->_bx1; ++x) ++_staticStart[y * _grid.columns + x + 1];
    for (size_t b = 1; b <= cells; ++b) _staticStart[b] += _staticStart[b - 1];
    _staticFiled.resize(_staticStart[cells]);
    _staticCursor.assign(_staticStart.begin(), _staticStart.end() - 1);
    for (Collider2D* c : _statics) {
        Filed filed = FiledOf(*c);
        for (int y = c->_by0; y <= c->_by1; ++y)
            for (int x = c->_bx0; x <= c->_bx1; ++x) {
                filed.x = static_cast<int16_t>(x);
                _staticFiled[_staticCursor[y * _grid.columns + x]++] = filed;
            }
    }
    _staticsStale = false;
}

void PhysicsWorld::UpdateDirty() {
    for (auto* c : _dirtyStatics)
        if (c->_dirty && c->_live && !c->_body) Rebucket(*c);
    _dirtyStatics.clear();
    if (_staticsStale) BuildStatics();
    for (auto* c : _dirtyMoving)
        if (c->_dirty && c->_live && c->_body) Rebucket(*c);
    _dirtyMoving.clear();
}

template <class F>
void PhysicsWorld::Query(const Rect& r, F&& f) {
    int x0, y0, x1, y1;
    BucketRange(r, x0, y0, x1, y1);
    const size_t columns = static_cast<size_t>(_grid.columns);
    // Rows top down: maps are built from the top row, so finds come out nearly in serial order.
    if (!_staticFiled.empty())
        for (int y = y1; y >= y0; --y) {
            const Filed* filed = _staticFiled.data() + _staticStart[y * columns + x0];
            const Filed* end = _staticFiled.data() + _staticStart[y * columns + x1 + 1];
            for (; filed != end; ++filed)
                if (filed->MetHere(y, x0, y0)) f(*filed->collider, filed->bounds);
        }
    if (!_movingBuckets.empty())
        for (int y = y1; y >= y0; --y)
            for (int x = x0; x <= x1; ++x)
                for (const Filed& filed : _movingBuckets[y * columns + x])
                    if (filed.MetHere(y, x0, y0)) f(*filed.collider, filed.collider->_bounds);
}

void PhysicsWorld::Register(Collider2D& c) {
    c._serial = _nextSerial++;
    RefreshBody(c);
}

void PhysicsWorld::Register(Rigidbody2D&) {}

void PhysicsWorld::RefreshBody(Collider2D& c) {
    Rigidbody2D* body = c.gameObject().GetComponentInParent<Rigidbody2D>();
    if (body == c._body) return;
    bool live = c._live;
    if (live) SetLive(c, false);
    c._body = body;
    if (live) SetLive(c, true);
}

void PhysicsWorld::SetLive(Collider2D& c, bool live) {
    if (c._live == live) return;
    if (!live) {
        ReportExitsOf(c);
        c._live = false;
        if (c._body) {
            RemoveFromBuckets(c);
            EraseInSerialOrder(_moving, c);
        } else {
            RemoveFromBuckets(c);
            EraseInSerialOrder(_statics, c);
            --_staticCount;
        }
        return;
    }
    c._live = true;
    if (c._body) {
        _moving.insert(std::lower_bound(_moving.begin(), _moving.end(), &c, SerialLess), &c);
        c._dirty = true;
        _dirtyMoving.push_back(&c);
    } else {
        _statics.insert(std::lower_bound(_statics.begin(), _statics.end(), &c, SerialLess), &c);
        ++_staticCount;
        c._dirty = true;
        _dirtyStatics.push_back(&c);
    }
}

void PhysicsWorld::SetLive(Rigidbody2D& b, bool live) {
    bool present = std::find(_bodies.begin(), _bodies.end(), &b) != _bodies.end();
    if (live && !present) _bodies.push_back(&b);
    if (!live && present) std::erase(_bodies, &b);
}

void PhysicsWorld::Unregister(Collider2D& c) {
    SetLive(c, false);
    std::erase(_dirtyStatics, &c);
    std::erase(_dirtyMoving, &c);
}

void PhysicsWorld::Unregister(Rigidbody2D& b) { SetLive(b, false); }

void PhysicsWorld::MarkMoved(Collider2D& c) {
    if (!c._live || c._dirty) return;
    c._dirty = true;
    (c._body ? _dirtyMoving : _dirtyStatics).push_back(&c);
}

void PhysicsWorld::Send(Collider2D& self, Collider2D& other, bool enter) {
    // Index walk: a handler may add components to its own object.
    auto& comps = self.gameObject().Components();
    WorldInternal::HookScope running(self.gameObject());
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->IsDestroyPending()) continue;
        if (enter)
            c->OnTriggerEnter2D(other);
        else
            c->OnTriggerExit2D(other);
    }
}

void PhysicsWorld::ReportExitsOf(Collider2D& c) {
    std::vector<Pair> gone;
    std::erase_if(_contacts, [&](const Pair& p) {
        if (p.mover != &c && p.found != &c) return false;
        gone.push_back(p);
        return true;
    });
    std::sort(gone.begin(), gone.end(), Pair::PairLess);
    for (auto& p : gone) {
        // An enter of this step not yet delivered comes first; its exit follows it.
        bool deferred = false;
        for (size_t i = _dispatchIndex; i < _pendingEnters.size(); ++i)
            if (_pendingEnters[i] == p) {
                _exitAfterEnter[i] = true;
                deferred = true;
            }
        if (deferred) continue;
        Send(*p.A(), *p.B(), false);
        Send(*p.B(), *p.A(), false);
    }
}

void PhysicsWorld::Step() {
    assert(!_stepping && "contacts are locked during the handlers: Step is not called from one");
    _stepping = true;
    float dt = _time.fixedDeltaTime;
    for (size_t i = 0; i < _bodies.size(); ++i) {
        Rigidbody2D* b = _bodies[i];
        if (b->velocity.x == 0 && b->velocity.y == 0) continue;
        Transform& t = b->gameObject().transform();
        Vec3 p = t.Position();
        t.SetPosition({p.x + b->velocity.x * dt, p.y + b->velocity.y * dt, p.z});
    }
    // Every mover's box afresh, as it stands after the move (cheap when it stays in its buckets).
    _dirtyMoving.clear();
    for (auto* m : _moving) Rebucket(*m);
    UpdateDirty();

    // Pairs in owner order: each mover, by serial, meets the statics in its buckets and the
    // movers of a later serial in its buckets. The statics' walk is written out rather than
    // going through Query: it runs for every contact of every step.
    std::vector<Pair>& now = _now;
    now.clear();
    const int columns = _grid.columns;
    for (Collider2D* m : _moving) {
        const size_t first = now.size();
        // The mover's own filed range is the range of its probe.
        const int x0 = m->_bx0, y0 = m->_by0, x1 = m->_bx1, y1 = m->_by1;
        const Rect box = m->_bounds;
        const uint64_t serial = m->_serial;
        bool sorted = true;  // whether the finds come out in order of serial
        uint64_t last = 0;
        if (!_staticFiled.empty())
            for (int y = y1; y >= y0; --y) {
                // The row's buckets x0..x1 are one run of the array.
                const Filed* filed = _staticFiled.data() + _staticStart[static_cast<size_t>(y) * columns + x0];
                const Filed* end = _staticFiled.data() + _staticStart[static_cast<size_t>(y) * columns + x1 + 1];
                for (; filed != end; ++filed) {
                    if (!filed->MetHere(y, x0, y0) || !Overlaps(box, filed->bounds)) continue;
                    sorted &= filed->serial > last;
                    last = filed->serial;
                    now.push_back({serial, filed->serial, m, filed->collider});
                }
            }
        if (!_movingBuckets.empty())
            for (int y = y1; y >= y0; --y) {
                const std::vector<Filed>* row = &_movingBuckets[static_cast<size_t>(y) * columns];
                for (int x = x0; x <= x1; ++x) {
                    // Later serials only (each pair once): the bucket's tail.
                    const Filed* head = row[x].data();
                    for (const Filed* filed = head + row[x].size(); filed-- != head;) {
                        if (filed->serial <= serial) break;
                        if ((x != x0 && filed->x0 != x) || (y != y0 && filed->y0 != y)) continue;  // met elsewhere
                        Collider2D& n = *filed->collider;
                        if (n._body == m->_body || !Overlaps(box, n._bounds)) continue;
                        sorted &= filed->serial > last;
                        last = filed->serial;
                        now.push_back({serial, filed->serial, m, &n});
                    }
                }
            }
        // A mover finds a handful, nearly always in order (rows top down, as maps are built);
        // otherwise an insertion sort by the other serial.
        if (sorted) continue;
        Pair* found = now.data();
        const size_t count = now.size();
        for (size_t i = first + 1; i < count; ++i)
            for (size_t j = i; j > first && found[j].other < found[j - 1].other; --j) std::swap(found[j], found[j - 1]);
    }

    std::vector<Pair>& exits = _exits;
    std::vector<Pair>& enters = _enters;
    exits.clear();
    enters.clear();
    // One merge of the old and the new list, both in owner order. Most contacts last from one
    // step to the next: the equal case comes first.
    {
        const Pair *o = _contacts.data(), *oEnd = o + _contacts.size();
        const Pair *n = now.data(), *nEnd = n + now.size();
        while (o != oEnd && n != nEnd) {
            if (*o == *n) {
                do {
                    ++o;
                    ++n;
                } while (o != oEnd && n != nEnd && *o == *n);
            } else if (Pair::OwnerLess(*o, *n)) {
                exits.push_back(*o++);
            } else {
                enters.push_back(*n++);
            }
        }
        exits.insert(exits.end(), o, oEnd);
        enters.insert(enters.end(), n, nEnd);
    }
    _contacts.swap(now);
    std::sort(exits.begin(), exits.end(), Pair::PairLess);
    std::sort(enters.begin(), enters.end(), Pair::PairLess);

    for (auto& p : exits) {
        Send(*p.A(), *p.B(), false);
        Send(*p.B(), *p.A(), false);
    }
    // Every enter of this step is delivered, even when a handler switches a collider off on the
    // way (a bullet touching two blocks in one step handles both); a side whose object has been
    // deactivated meanwhile hears nothing more.
    _pendingEnters.swap(enters);
    _exitAfterEnter.assign(_pendingEnters.size(), false);
    for (size_t i = 0; i < _pendingEnters.size(); ++i) {
        _dispatchIndex = i;
        const Pair p = _pendingEnters[i];
        Collider2D& a = *p.A();
        Collider2D& b = *p.B();
        auto active = [](Collider2D& c) { return c.gameObject().activeInHierarchy(); };
        bool toA = active(a) && active(b);
        if (toA) Send(a, b, true);
        bool toB = toA && active(a) && active(b);
        if (toB) Send(b, a, true);
        if (_exitAfterEnter[i]) {
            if (toA) Send(a, b, false);
            if (toB) Send(b, a, false);
        }
    }
    _pendingEnters.clear();
    _exitAfterEnter.clear();
    _dispatchIndex = 0;
    _stepping = false;
}

std::vector<SweepHit> PhysicsWorld::BoxCastAll(Vec2 center, Vec2 size, Vec2 direction, float distance) {
    UpdateDirty();
    std::vector<SweepHit> hits;
    float len = direction.Length();
    Vec2 dir = len > 0 ? direction / len : Vec2{0, 0};
    if (len == 0) distance = 0;
    Vec2 half = size / 2;
    Rect start = Rect::FromCenter(center, size);
    Rect end = Rect::FromCenter(center + dir * distance, size);
    Rect swept = Union(start, end);
    auto test = [&](Collider2D& c, const Rect& bounds) {
        float d = SweepDistance(center, half, dir, distance, bounds);
        if (d >= 0) hits.push_back({&c, d});
    };
    Query(swept, test);
    std::sort(hits.begin(), hits.end(), [](const SweepHit& a, const SweepHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider->_serial < b.collider->_serial;
    });
    return hits;
}

std::vector<Collider2D*> PhysicsWorld::OverlapBox(Vec2 center, Vec2 size) {
    UpdateDirty();
    std::vector<Collider2D*> out;
    Rect r = Rect::FromCenter(center, size);
    auto test = [&](Collider2D& c, const Rect& bounds) {
        if (Overlaps(r, bounds)) out.push_back(&c);
    };
    Query(r, test);
    std::sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) { return a->_serial < b->_serial; });
    return out;
}

}  // namespace platform
