#include "platform/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace platform {
namespace {

// Boxes must overlap by more than this to touch: lattice positions reached by sums of floats
// land a hair off, and neighbours that share an edge must not report each other.
constexpr float kOverlapEpsilon = 1e-4f;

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
    _grid = grid;
    _buckets.clear();
    for (auto* c : _statics) {
        c->_dirty = true;
        _dirtyStatics.push_back(c);
    }
}

void PhysicsWorld::BucketRange(const Rect& r, int& x0, int& y0, int& x1, int& y1) const {
    auto clampCol = [&](float x) {
        return std::clamp(static_cast<int>(std::floor((x - _grid.origin.x) / _grid.cellSize)), 0, _grid.columns - 1);
    };
    auto clampRow = [&](float y) {
        return std::clamp(static_cast<int>(std::floor((y - _grid.origin.y) / _grid.cellSize)), 0, _grid.rows - 1);
    };
    x0 = clampCol(r.xMin);
    x1 = clampCol(r.xMax);
    y0 = clampRow(r.yMin);
    y1 = clampRow(r.yMax);
}

void PhysicsWorld::RemoveFromBuckets(Collider2D& c) {
    if (_buckets.empty()) return;
    for (int y = c._by0; y <= c._by1; ++y)
        for (int x = c._bx0; x <= c._bx1; ++x) std::erase(_buckets[y * _grid.columns + x], &c);
    c._bx1 = -1;
    c._by1 = -1;
}

void PhysicsWorld::Rebucket(Collider2D& c) {
    if (_buckets.empty()) _buckets.resize(static_cast<size_t>(_grid.columns) * _grid.rows);
    RemoveFromBuckets(c);
    c._bounds = c.WorldBounds();
    BucketRange(c._bounds, c._bx0, c._by0, c._bx1, c._by1);
    for (int y = c._by0; y <= c._by1; ++y)
        for (int x = c._bx0; x <= c._bx1; ++x) _buckets[y * _grid.columns + x].push_back(&c);
    c._dirty = false;
}

void PhysicsWorld::UpdateDirty() {
    for (auto* c : _dirtyStatics)
        if (c->_dirty && c->_live && !c->_body) Rebucket(*c);
    _dirtyStatics.clear();
}

template <class F>
void PhysicsWorld::QueryStatic(const Rect& r, F&& f) {
    if (_buckets.empty()) return;
    int x0, y0, x1, y1;
    BucketRange(r, x0, y0, x1, y1);
    uint64_t stamp = ++_stamp;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            for (auto* c : _buckets[y * _grid.columns + x]) {
                if (c->_stamp == stamp) continue;
                c->_stamp = stamp;
                f(*c);
            }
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
            std::erase(_moving, &c);
        } else {
            RemoveFromBuckets(c);
            std::erase(_statics, &c);
            --_staticCount;
        }
        return;
    }
    c._live = true;
    if (c._body) {
        auto it = std::lower_bound(_moving.begin(), _moving.end(), &c,
                                   [](Collider2D* a, Collider2D* b) { return a->_serial < b->_serial; });
        _moving.insert(it, &c);
    } else {
        _statics.push_back(&c);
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
}

void PhysicsWorld::Unregister(Rigidbody2D& b) { SetLive(b, false); }

void PhysicsWorld::MarkMoved(Collider2D& c) {
    if (!c._live || c._body || c._dirty) return;
    c._dirty = true;
    _dirtyStatics.push_back(&c);
}

PhysicsWorld::Pair PhysicsWorld::MakePair(Collider2D& x, Collider2D& y) {
    if (x._serial < y._serial) return {x._serial, y._serial, &x, &y};
    return {y._serial, x._serial, &y, &x};
}

void PhysicsWorld::Send(Collider2D& self, Collider2D& other, bool enter) {
    // Index walk: a handler may add components to its own object.
    auto& comps = self.gameObject().Components();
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
        if (p.ca != &c && p.cb != &c) return false;
        gone.push_back(p);
        return true;
    });
    for (auto& p : gone) {
        // An enter of this step not yet delivered comes first; its exit follows it.
        bool deferred = false;
        for (size_t i = _dispatchIndex; i < _pendingEnters.size(); ++i)
            if (_pendingEnters[i] == p) {
                _exitAfterEnter[i] = true;
                deferred = true;
            }
        if (deferred) continue;
        Send(*p.ca, *p.cb, false);
        Send(*p.cb, *p.ca, false);
    }
}

void PhysicsWorld::Step() {
    float dt = _time.fixedDeltaTime;
    for (size_t i = 0; i < _bodies.size(); ++i) {
        Rigidbody2D* b = _bodies[i];
        if (b->velocity.x == 0 && b->velocity.y == 0) continue;
        Transform& t = b->gameObject().transform();
        Vec3 p = t.Position();
        t.SetPosition({p.x + b->velocity.x * dt, p.y + b->velocity.y * dt, p.z});
    }
    UpdateDirty();

    std::vector<Pair> now;
    for (auto* m : _moving) m->_bounds = m->WorldBounds();
    for (size_t i = 0; i < _moving.size(); ++i) {
        Collider2D* m = _moving[i];
        QueryStatic(m->_bounds, [&](Collider2D& s) {
            if (Overlaps(m->_bounds, s._bounds)) now.push_back(MakePair(*m, s));
        });
        for (size_t j = i + 1; j < _moving.size(); ++j) {
            Collider2D* n = _moving[j];
            if (n->_body == m->_body) continue;
            if (Overlaps(m->_bounds, n->_bounds)) now.push_back(MakePair(*m, *n));
        }
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());

    std::vector<Pair> exits, enters;
    std::set_difference(_contacts.begin(), _contacts.end(), now.begin(), now.end(), std::back_inserter(exits));
    std::set_difference(now.begin(), now.end(), _contacts.begin(), _contacts.end(), std::back_inserter(enters));
    _contacts = std::move(now);

    for (auto& p : exits) {
        Send(*p.ca, *p.cb, false);
        Send(*p.cb, *p.ca, false);
    }
    // Every enter of this step is delivered, even when a handler switches a collider off on the
    // way (a bullet touching two blocks in one step handles both); a side whose object has been
    // deactivated meanwhile hears nothing more.
    _pendingEnters = std::move(enters);
    _exitAfterEnter.assign(_pendingEnters.size(), false);
    for (size_t i = 0; i < _pendingEnters.size(); ++i) {
        _dispatchIndex = i;
        Pair p = _pendingEnters[i];
        auto active = [](Collider2D* c) { return c->gameObject().activeInHierarchy(); };
        bool toA = active(p.ca) && active(p.cb);
        if (toA) Send(*p.ca, *p.cb, true);
        bool toB = toA && active(p.ca) && active(p.cb);
        if (toB) Send(*p.cb, *p.ca, true);
        if (_exitAfterEnter[i]) {
            if (toA) Send(*p.ca, *p.cb, false);
            if (toB) Send(*p.cb, *p.ca, false);
        }
    }
    _pendingEnters.clear();
    _exitAfterEnter.clear();
    _dispatchIndex = 0;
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
    QueryStatic(swept, [&](Collider2D& c) { test(c, c._bounds); });
    for (auto* m : _moving) test(*m, m->WorldBounds());
    std::sort(hits.begin(), hits.end(), [](const SweepHit& a, const SweepHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider->_serial < b.collider->_serial;
    });
    return hits;
}

std::vector<Collider2D*> PhysicsWorld::OverlapBox(Vec2 center, Vec2 size) {
    UpdateDirty();
    std::vector<Collider2D*> out;
    Rect r = Rect::FromCenter(center, size);
    QueryStatic(r, [&](Collider2D& c) {
        if (Overlaps(r, c._bounds)) out.push_back(&c);
    });
    for (auto* m : _moving)
        if (Overlaps(r, m->WorldBounds())) out.push_back(m);
    std::sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) { return a->_serial < b->_serial; });
    return out;
}

}  // namespace platform
