#include "platform/Clipboard.h"

#include "platform/SdlFunctions.h"

namespace platform {

namespace {
// The process's copy; not game state (a clipboard outlives a game), so not in ProcessStatics.
std::string& Copy() {
    static std::string text;
    return text;
}
}  // namespace

void Clipboard::SetText(std::string_view text) {
    Copy() = std::string(text.substr(0, kMaxText));
    if (auto* sdl = SdlIfLoaded(); sdl && sdl->SDL_WasInit(SDL_INIT_VIDEO)) sdl->SDL_SetClipboardText(Copy().c_str());
}

std::string Clipboard::GetText() {
    if (auto* sdl = SdlIfLoaded(); sdl && sdl->SDL_WasInit(SDL_INIT_VIDEO) && sdl->SDL_HasClipboardText()) {
        if (char* text = sdl->SDL_GetClipboardText()) {
            std::string out(text);
            sdl->SDL_free(text);
            if (!out.empty()) return out.substr(0, kMaxText);
        }
    }
    return Copy();
}

void Clipboard::Clear() { Copy().clear(); }

}  // namespace platform
