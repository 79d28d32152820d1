// DisplayControl: the window's display choices the game's settings can change while it runs, as a
// world service the windowed device layer sets (headless runs have none; the choice is only stored).
#pragma once

namespace platform {

class DisplayControl {
public:
    virtual ~DisplayControl() = default;
    virtual void SetFullscreen(bool on) = 0;
    virtual bool IsFullscreen() const = 0;
    // Whole-number scales only (the picture shrinks to the largest one that fits, with wider
    // bars), so pixel art keeps square pixels at any window size.
    virtual void SetIntegerScale(bool on) = 0;
};

}  // namespace platform
