// FrameList: the components that have one kind of per-frame work (Update, FixedUpdate or
// LateUpdate) and are active and enabled, in the world's creation order; an engine internal
// that the world keeps in step with the lifecycle.
//
// Guarantees: a walk calls each listed component once, in creation order; a component removed
// during a walk is not called after its removal; one added during a walk is called in the same
// walk when it comes after the one being called (as a walk over all components would); an
// entry is never moved during a walk (removed entries leave a hole until Compact, a returning
// component takes its old hole back).
// Cost: a walk visits only listed entries and holes; adding costs a search and, in the middle
// of the list, a shift.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Component.h"

namespace platform {

class FrameList {
public:
    void Add(Component& c) {
        auto it = Find(c._creationIndex);
        if (it != _entries.end() && it->order == c._creationIndex) {
            if (!it->component) --_holes;
            it->component = &c;
            return;
        }
        if (it != _entries.end()) ++_shifts;
        _entries.insert(it, {c._creationIndex, &c});
    }

    void Remove(Component& c) {
        auto it = Find(c._creationIndex);
        if (it == _entries.end() || it->component != &c) return;
        it->component = nullptr;
        ++_holes;
    }

    // Calls call(component) for every listed component, in order.
    template <class F>
    void Walk(F&& call) {
        ++_walking;
        for (size_t i = 0; i < _entries.size(); ++i) {
            Entry e = _entries[i];
            if (!e.component) continue;
            uint64_t shifts = _shifts;
            call(*e.component);
            // Something was inserted before the end: find this entry again (it is still there).
            if (_shifts != shifts) i = static_cast<size_t>(Find(e.order) - _entries.begin());
        }
        --_walking;
    }

    // Drops the holes; a no-op during a walk.
    void Compact() {
        if (_walking > 0 || _holes == 0) return;
        std::erase_if(_entries, [](const Entry& e) { return e.component == nullptr; });
        _holes = 0;
    }

    size_t Size() const { return _entries.size() - _holes; }

private:
    struct Entry {
        uint64_t order;
        Component* component;
    };
    std::vector<Entry>::iterator Find(uint64_t order) {
        return std::lower_bound(_entries.begin(), _entries.end(), order,
                                [](const Entry& e, uint64_t o) { return e.order < o; });
    }

    std::vector<Entry> _entries;
    size_t _holes = 0;
    uint64_t _shifts = 0;
    int _walking = 0;
};

}  // namespace platform
