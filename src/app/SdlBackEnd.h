// The SDL back end as the app reaches it: the presenter (window, renderer, text, audio) and the
// gallery, all of platform/sdl. The tests, the benchmarks and the browser build link it in
// (SdlBackEndLinked.cpp); the desktop game loads it on first use from the module beside the
// executable (SdlBackEndModule.cpp, ironmoor-sdl.so), so that a headless run that shows no picture
// starts without SDL and the hundred libraries it links. Exactly one of the two is linked.
#pragma once

namespace platform {
class World;
}  // namespace platform

namespace app {

class Presenter;
struct PresenterOptions;

struct SdlBackEnd {
    // A presenter on SDL, owned by the caller; null when SDL fails (the reason is logged).
    Presenter* (*openPresenter)(platform::World& world, const PresenterOptions& options);
    void (*registerGallery)(platform::World& world);
};

// The back end, linked or loaded; null when the module cannot be loaded (the reason is logged).
const SdlBackEnd* FindSdlBackEnd();

}  // namespace app

// The back end's one entry point (SdlPresenter.cpp), unmangled so the module can be asked for it
// by name.
extern "C" const app::SdlBackEnd* ironmoor_sdl_back_end();
