/*
 * Limits what promotion data from the network can do: which links open, what counts as a picture,
 * which ids name files, how deep a list nests. Nothing here keeps state between calls.
 * FetchPicture applies its own size cap, whereas code that loads a list has to use
 * ListFetchOptions for the request and JsonNestingWithin before parsing.
 */
#include "promotion/PromotionWeb.h"

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/services/IOsBridge.h"
#include "promotion/PromotionCatalogue.h"
#include "promotion/PromotionNotice.h"

namespace promotion {

namespace {

bool OpenLink(platform::World& world, const std::string& url) {
    if (!IsWebAddress(url)) {
        platform::LogWarning("Refused to open the promoted link \"" + url + "\": only http and https are opened");
        return false;
    }
    auto* os = world.Service<platform::IOsBridge>();
    if (!os) {
        platform::LogWarning("No way to open the promoted link " + url);
        return false;
    }
    return os->OpenUrl(url);
}

}  // namespace

bool OpenPromotionLink(platform::World& world, const std::string& url) {
    if (OpenLink(world, url)) return true;
    // A tap that seems to do nothing reads as a broken game.
    PromotionNotice::Show(world, PromotionNotice::kTitle, PromotionNotice::kLinkNotOpened);
    return false;
}

uint64_t FetchPicture(platform::HttpClient& web, const std::string& url, const std::string& what,
                      std::function<void(const platform::HttpResult& result, bool ok)> done) {
    // The callback owns copies of url and what, since the caller's strings may be gone when the
    // answer arrives.
    return web.Get(
        url,
        [url, what, done = std::move(done)](const platform::HttpResult& result) {
            const bool ok = result.error.empty() && result.picture && !result.picture->Empty();
            if (!ok)
                platform::LogWarning(what + " " + url + " (" +
                                     (result.error.empty() ? std::string("not a picture") : result.error) + ")");
            done(result, ok);
        },
        PictureFetchOptions());
}

std::optional<std::string> PictureFileName(std::string_view folder, std::string_view id) {
    if (!IsSafePictureId(id)) return std::nullopt;
    return std::string(folder) + "/" + std::string(id) + ".png";
}

// A single pass with a counter, not recursion: with maxDepth 2, "[[1]]" passes and "[[[" stops at
// the third bracket.
bool JsonNestingWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // An escaped character never ends the string: after \" it stays open, while in \\" the
            // second backslash clears the flag and the quote closes it.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            // Without the floor at zero, leading stray closers would hide the same number of extra
            // levels.
            if (depth > 0) --depth;
        }
    }
    return true;
}

platform::HttpOptions ListFetchOptions() {
    platform::HttpOptions o;
    o.maxBodyBytes = kMaxListBytes;
    return o;
}

platform::HttpOptions PictureFetchOptions() {
    platform::HttpOptions o;
    o.maxBodyBytes = kMaxPictureBytes;
    return o;
}

}  // namespace promotion
