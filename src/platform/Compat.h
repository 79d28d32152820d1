// Compat: the few standard-library pieces that one of the game's compilers lacks, under one name
// for all of them. The browser build's compiler (emscripten's clang with its libc++) predates
// <coroutine> and std::bit_cast; everything else in the game uses the standard names directly.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#define IRONMOOR_STD_COROUTINE 1
#else
#include <experimental/coroutine>
#endif
#include <type_traits>

namespace platform::compat {

#if defined(IRONMOOR_STD_COROUTINE)
template <class Promise = void>
using coroutine_handle = std::coroutine_handle<Promise>;
using suspend_always = std::suspend_always;
using suspend_never = std::suspend_never;
#else
template <class Promise = void>
using coroutine_handle = std::experimental::coroutine_handle<Promise>;
using suspend_always = std::experimental::suspend_always;
using suspend_never = std::experimental::suspend_never;
#endif

// std::bit_cast where the library has it; the builtin it is made of where it does not.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To BitCast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

}  // namespace platform::compat
