// Clipboard: the system's text clipboard (SDL's, on the desktop and in the browser), with the
// process's own copy where there is none (headless runs, tests, a window-less start).
//
// Guarantees: what SetText stored, GetText gives back in the same process, whatever the system
// allows; a system clipboard that holds text wins over the process's copy once video is up (a code
// copied in another program pastes). Texts are cut at kMaxText bytes.
// Assumes: the main thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class Clipboard {
public:
    static constexpr std::size_t kMaxText = 64 * 1024;
    static void SetText(std::string_view text);
    static std::string GetText();
    // Forgets the process's copy (tests).
    static void Clear();
};

}  // namespace platform
