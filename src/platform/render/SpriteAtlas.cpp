/*
 * Parses the atlas description into a local map first and merges it into _sprites only after the
 * last entry has passed, so a refused document changes nothing.
 */
#include "platform/render/SpriteAtlas.h"

#include <nlohmann/json.hpp>

namespace platform {

bool SpriteAtlas::LoadFromJson(std::string_view json) {
    // The false argument turns parse exceptions off; bad text comes back as a discarded value
    // instead.
    auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    auto sprites = doc.find("sprites");
    if (sprites == doc.end() || !sprites->is_object()) return false;
    std::map<std::string, SpriteFrame, std::less<>> loaded;
    for (auto& [name, def] : sprites->items()) {
        if (!def.is_object()) return false;
        SpriteFrame f;
        for (auto [key, field] : {std::pair{"x", &f.x}, {"y", &f.y}, {"w", &f.w}, {"h", &f.h}}) {
            auto v = def.find(key);
            // All four keys are required and must be written as integers, so 10.0 is refused.
            if (v == def.end() || !v->is_number_integer()) return false;
            *field = v->get<int>();
        }
        if (f.x < 0 || f.y < 0 || f.w <= 0 || f.h <= 0) return false;
        if (auto pivot = def.find("pivot"); pivot != def.end()) {
            if (!pivot->is_array() || pivot->size() != 2 || !(*pivot)[0].is_number() || !(*pivot)[1].is_number())
                return false;
            f.pivot = {(*pivot)[0].get<float>(), (*pivot)[1].get<float>()};
        }
        loaded[name] = f;
    }
    // A missing or non-string image keeps the current name and is no error.
    if (auto image = doc.find("image"); image != doc.end() && image->is_string()) _image = image->get<std::string>();
    // Loading adds to what is there: a repeated name is replaced, other sprites stay.
    for (auto& [name, f] : loaded) _sprites[name] = f;
    return true;
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> out;
    out.reserve(_sprites.size());
    for (auto& [name, f] : _sprites) out.push_back(name);
    return out;
}

}  // namespace platform
