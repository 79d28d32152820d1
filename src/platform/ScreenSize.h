// ScreenSize: the size of the output (window or off-screen picture) in pixels, as a world
// service set by the app; components that adapt to the screen's shape read it.
#pragma once

namespace platform {

struct ScreenSize {
    int width = 1280;
    int height = 720;
};

}  // namespace platform
