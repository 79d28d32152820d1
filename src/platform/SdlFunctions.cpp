#include "platform/SdlFunctions.h"

#include <mutex>

#include "platform/Log.h"
#include "platform/SharedLibrary.h"

namespace platform {

#ifdef __EMSCRIPTEN__

namespace {
SdlFunctions Linked() {
    SdlFunctions f;
#define IRONMOOR_SDL_LINK(library, function) f.function = &::function;
    IRONMOOR_SDL_FUNCTIONS(IRONMOOR_SDL_LINK)
#undef IRONMOOR_SDL_LINK
    return f;
}
}  // namespace

const SdlFunctions* Sdl() {
    static const SdlFunctions functions = Linked();
    return &functions;
}

const SdlFunctions* SdlIfLoaded() { return Sdl(); }

#else

namespace {

// Both or neither: the table is complete or not handed out.
struct Loaded {
    SdlFunctions functions;
    bool complete = false;
};

Loaded Load(bool onlyIfLoaded) {
    Loaded out;
    SharedLibrary sdl(IRONMOOR_SDL2_LIBRARY, onlyIfLoaded);
    if (!sdl.Loaded()) {
        if (!onlyIfLoaded) LogError("SDL is not available: " + sdl.Problem());
        return out;
    }
    // SDL2_image needs SDL; once SDL is in, it is loaded too (a picture may be asked for next).
    SharedLibrary image(IRONMOOR_SDL2_IMAGE_LIBRARY);
    bool bound = true;
    SharedLibrary* libraries[] = {&sdl, &image};
    enum { SDL, IMG };
#define IRONMOOR_SDL_BIND(library, function) \
    bound = libraries[library]->Bind(out.functions.function, #function) && bound;
    IRONMOOR_SDL_FUNCTIONS(IRONMOOR_SDL_BIND)
#undef IRONMOOR_SDL_BIND
    if (!bound) {
        LogError("SDL is not available: " + (image.Problem().empty() ? sdl.Problem() : image.Problem()));
        return out;
    }
    out.complete = true;
    return out;
}

}  // namespace

const SdlFunctions* Sdl() {
    static const Loaded loaded = Load(false);
    return loaded.complete ? &loaded.functions : nullptr;
}

const SdlFunctions* SdlIfLoaded() {
    // Once seen loaded it stays loaded; until then each call asks the loader again (a window may
    // have been opened meanwhile), which costs a look-up, not a load.
    static std::mutex mutex;
    static const SdlFunctions* seen = nullptr;
    std::lock_guard lock(mutex);
    if (seen) return seen;
    if (SharedLibrary(IRONMOOR_SDL2_LIBRARY, true).Loaded()) seen = Sdl();
    return seen;
}

#endif

}  // namespace platform
