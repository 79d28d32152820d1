// ProcessStatics: the registry of the process-wide static fields (a class's instance, a running
// score, a pending callback) and the one reset that puts them all back to their first values.
//
// A static registers where it is declared, right after its declaration, so a new one cannot be
// left out of the reset:
//     static inline platform::Ref<Foo> Instance;
//     static inline const bool _instanceReset = platform::ProcessStatics::Register("Foo::Instance", Instance);
// Register keeps the value the field holds at that moment (its initialiser) and, at each reset,
// assigns it again. A field of a type without == (std::function) counts as back when empty.
//
// Guarantees: ResetAll resets every registered field in registration order; Survivors names the
// fields that do not hold their first value (empty right after ResetAll). A Ref counts as back
// when it reads as none, so check Survivors while the objects it could point at still live.
// Assumes: main thread only; registration happens during static initialisation (or in a test);
// the fields outlive the registry's use of them (they are statics).
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

class ProcessStatics {
public:
    struct Entry {
        std::string name;
        std::function<void()> reset;
        std::function<bool()> atFirstValue;
    };

    // Registers a field by its name ("Class::field") and a reset that assigns its current value
    // back. Returns true, so that it can initialise a static of its own.
    template <class T>
    static bool Register(std::string name, T& field) {
        if constexpr (requires(const T& a) { a == a; }) {
            return Add({std::move(name), [&field, first = field] { field = first; },
                        [&field, first = field] { return field == first; }});
        } else {
            static_assert(std::is_constructible_v<bool, const T&>, "a field without == must test as empty");
            return Add({std::move(name), [&field] { field = T{}; }, [&field] { return !static_cast<bool>(field); }});
        }
    }
    // A field (or a group of them) with a reset and a check of its own.
    static bool Add(Entry entry);
    // Forgets the entries of that name (a test's own statics).
    static void Remove(const std::string& name);

    static void ResetAll();
    // Resets the entries whose name starts with `prefix` ("Context::"): a test that plays a new
    // process over one part of the state.
    static void Reset(const std::string& prefix);
    static std::vector<std::string> Survivors();
    static std::vector<std::string> Names();
};

}  // namespace platform
