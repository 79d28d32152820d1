// The few SDL and SDL2_image functions the engine calls outside the SDL back end (platform/sdl):
// the picture codec, the clipboard and the screen saver. On the desktop they are looked up in
// the system's libraries when first needed (platform/SharedLibrary.h), so that a headless run
// which decodes no picture never loads SDL; in the browser SDL is linked in and they are its own.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <string>

namespace platform {

// X(library, function): the functions of the table, each from SDL ("SDL") or SDL2_image ("IMG").
#define IRONMOOR_SDL_FUNCTIONS(X)              \
    X(SDL, SDL_WasInit)                        \
    X(SDL, SDL_SetClipboardText)               \
    X(SDL, SDL_HasClipboardText)               \
    X(SDL, SDL_GetClipboardText)               \
    X(SDL, SDL_EnableScreenSaver)              \
    X(SDL, SDL_DisableScreenSaver)             \
    X(SDL, SDL_free)                           \
    X(SDL, SDL_AllocRW)                        \
    X(SDL, SDL_FreeRW)                         \
    X(SDL, SDL_RWclose)                        \
    X(SDL, SDL_FreeSurface)                    \
    X(SDL, SDL_ConvertSurfaceFormat)           \
    X(SDL, SDL_LockSurface)                    \
    X(SDL, SDL_UnlockSurface)                  \
    X(SDL, SDL_CreateRGBSurfaceWithFormatFrom) \
    X(IMG, IMG_Init)                           \
    X(IMG, IMG_LoadPNG_RW)                     \
    X(IMG, IMG_LoadJPG_RW)                     \
    X(IMG, IMG_SavePNG_RW)

struct SdlFunctions {
#define IRONMOOR_SDL_MEMBER(library, function) decltype(&::function) function = nullptr;
    IRONMOOR_SDL_FUNCTIONS(IRONMOOR_SDL_MEMBER)
#undef IRONMOOR_SDL_MEMBER
};

// The table, SDL and SDL2_image loaded on the first call; null when they cannot be (the reason is
// logged once).
const SdlFunctions* Sdl();
// The table only when SDL is already in the process (a window or a picture loaded it); null
// otherwise, and then SDL's video cannot be running: nothing to hand a clipboard or a screen
// saver to. Never loads SDL.
const SdlFunctions* SdlIfLoaded();

}  // namespace platform
