/*
 * Turns the catalogue text into app records and holds the two checks that guard picture downloads.
 * ParseCatalogue reads each object through Text and Score, which report a missing or unusable
 * value as nullopt, and that ends the reading for a required key. Nothing is kept between calls.
 */
#include "promotion/PromotionCatalogue.h"

#include <charconv>

#include <nlohmann/json.hpp>

namespace promotion {

namespace {

// A value in its text form; nullopt for an absent key or null.
std::optional<std::string> Text(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    // Other types are written out as JSON, so the number 42 becomes "42" and the literal true
    // becomes "true".
    return it->dump();
}

std::optional<int> Score(const nlohmann::json& object) {
    auto it = object.find("score");
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (it->is_number_integer()) {
        // The parser stores non-negative integers as unsigned, so the two kinds need separate
        // range checks before narrowing. 3000000000 exceeds 2147483647 and is refused here instead
        // of wrapping to a negative score.
        if (it->is_number_unsigned()) {
            auto v = it->get<uint64_t>();
            if (v > static_cast<uint64_t>(INT32_MAX)) return std::nullopt;
            return static_cast<int>(v);
        }
        auto v = it->get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return static_cast<int>(v);
    }
    if (!it->is_string()) return std::nullopt;
    const auto& s = it->get_ref<const std::string&>();
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    // std::from_chars accepts a leading minus but not a plus, so the plus is stepped over: "+7"
    // gives 7. Requiring the parse to stop at the end refuses "7a".
    if (begin != end && *begin == '+') ++begin;
    int value = 0;
    auto [stop, error] = std::from_chars(begin, end, value);
    if (begin == end || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

std::vector<AppPromotionData> ParseCatalogue(std::string_view document) {
    std::vector<AppPromotionData> records;
    auto doc = nlohmann::json::parse(document, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) return records;
    for (const auto& element : doc) {
        if (!element.is_object()) break;
        auto id = Text(element, "id"), name = Text(element, "name"), link = Text(element, "link");
        auto image = Text(element, "image"), package = Text(element, "package");
        auto score = Score(element);
        if (!id || !name || !link || !image || !package || !score) break;
        records.emplace_back(*id, *name, *package, *image, Text(element, "full_image").value_or(""), *link, *score,
                             Text(element, "active").value_or("false"));
    }
    return records;
}

bool IsSafePictureId(std::string_view id) {
    if (id.empty() || id.size() > 64 || id.front() == '.') return false;
    // Explicit ranges keep the result independent of the locale, and they refuse path separators
    // and the bytes of non-ASCII letters.
    for (char c : id) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                  c == '.';
        if (!ok) return false;
    }
    return true;
}

bool IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("http://"))
        rest = url.substr(7);
    else if (url.starts_with("https://"))
        rest = url.substr(8);
    else
        return false;
    if (rest.empty() || rest.front() == '/') return false;
    // Read as unsigned, because bytes of 0x80 and above would be negative in a signed char and be
    // refused as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace promotion
