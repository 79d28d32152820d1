// PromotionWeb: the rules every promotion feature shares for what it takes from the maker's
// services — which addresses it fetches and opens, how an app id becomes a file name, how much
// of a list it is willing to read.
//
// Guarantees: OpenPromotionLink hands only http and https addresses to the OS bridge (which
// starts the browser without a shell); anything else is refused with one log line. A link that
// is not opened, for any reason (refused, no bridge, no opener installed), shows the player a
// short notice (PromotionNotice). FetchPicture fetches a picture under the picture limits and
// calls back once, ok only when the answer is a picture; otherwise it has written one warning
// "<what> <url> (<why>)". An id makes
// a picture file name only under the catalogue's rule (IsSafePictureId: letters, digits,
// '_', '-', '.', not starting with '.'), so a hostile catalogue or list cannot reach outside the picture folders.
// Lists are fetched with a body cap of kMaxListBytes and read only when their JSON nesting stays
// within kMaxListNesting, so a huge or deeply nested list costs little and never exhausts the
// stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Http.h"

namespace platform {
class World;
}

namespace promotion {

inline constexpr size_t kMaxListBytes = 1024 * 1024;
inline constexpr size_t kMaxPictureBytes = 4 * 1024 * 1024;
inline constexpr int kMaxListNesting = 32;

// Opens a promoted link through the OS bridge; false (one log line and the notice) when it was
// not opened.
bool OpenPromotionLink(platform::World& world, const std::string& url);
// Fetches a promotion picture; the request's id (for HttpClient::Cancel).
uint64_t FetchPicture(platform::HttpClient& web, const std::string& url, const std::string& what,
                      std::function<void(const platform::HttpResult& result, bool ok)> done);
// "Apps/<id>.png" for folder "Apps"; nullopt for an id that cannot safely name a file (the
// catalogue's rule, IsSafePictureId).
std::optional<std::string> PictureFileName(std::string_view folder, std::string_view id);
// True when no array or object in the text nests deeper than maxDepth (strings are skipped, so
// brackets inside them do not count). Says nothing about whether the text is valid JSON.
bool JsonNestingWithin(std::string_view text, int maxDepth = kMaxListNesting);
// Fetch options for a list document and for a picture.
platform::HttpOptions ListFetchOptions();
platform::HttpOptions PictureFetchOptions();

}  // namespace promotion
