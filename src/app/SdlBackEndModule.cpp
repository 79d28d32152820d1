// The SDL back end of the desktop game: the module beside the executable, opened by the first
// window, screenshot or gallery of the run. It resolves the engine's functions against the
// executable, which exports them, so there is one engine in the process, not two.
#include <filesystem>
#include <system_error>

#include "app/SdlBackEnd.h"
#include "platform/Log.h"
#include "platform/SharedLibrary.h"

namespace app {
namespace {

const SdlBackEnd* Load() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path file = (error ? std::filesystem::path(".") : exe.parent_path()) / IRONMOOR_SDL_MODULE;
    platform::SharedLibrary module(file.string());
    using Entry = const SdlBackEnd*();
    Entry* entry = nullptr;
    if (!module.Bind(entry, "ironmoor_sdl_back_end")) {
        platform::LogError("The SDL back end (window, pictures, sound) is missing: " + module.Problem());
        return nullptr;
    }
    return entry();
}

}  // namespace

const SdlBackEnd* FindSdlBackEnd() {
    static const SdlBackEnd* const backEnd = Load();
    return backEnd;
}

}  // namespace app
