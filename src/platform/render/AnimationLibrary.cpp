// Reads the "animations" object of atlas.json:
//   {"<state>": {"frames": ["<sprite>", ...], "fps": N, "loop": B, "events": {"<frame>": "<name>"}}}
// "fps", "loop" and "events" are optional (8, true, none). The whole document is refused when
// any state is malformed, so a broken atlas never leaves half a library.
#include "platform/render/AnimationLibrary.h"

#include <nlohmann/json.hpp>

namespace platform {

bool AnimationLibrary::LoadFromJson(std::string_view json) {
    auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    const nlohmann::json* animations = &doc;
    if (auto it = doc.find("animations"); it != doc.end())
        animations = &*it;
    else if (doc.contains("sprites"))
        return true;  // an atlas without animations
    if (!animations->is_object()) return false;

    std::map<std::string, AnimationClip, std::less<>> loaded;
    for (auto& [state, def] : animations->items()) {
        if (!def.is_object()) return false;
        auto frames = def.find("frames");
        if (frames == def.end() || !frames->is_array() || frames->empty()) return false;
        AnimationClip clip;
        for (auto& f : *frames) {
            if (!f.is_string()) return false;
            clip.frames.push_back(f.get<std::string>());
        }
        if (auto fps = def.find("fps"); fps != def.end()) {
            if (!fps->is_number() || fps->get<double>() <= 0) return false;
            clip.fps = fps->get<float>();
        }
        if (auto loop = def.find("loop"); loop != def.end()) {
            if (!loop->is_boolean()) return false;
            clip.loop = loop->get<bool>();
        }
        if (auto events = def.find("events"); events != def.end()) {
            if (!events->is_object()) return false;
            for (auto& [frame, name] : events->items()) {
                int index = -1;
                try {
                    size_t used = 0;
                    index = std::stoi(frame, &used);
                    if (used != frame.size()) index = -1;
                } catch (...) {
                    index = -1;
                }
                if (index < 0 || index >= static_cast<int>(clip.frames.size()) || !name.is_string()) return false;
                clip.events[index] = name.get<std::string>();
            }
        }
        loaded[state] = std::move(clip);
    }
    for (auto& [state, clip] : loaded) _clips[state] = std::move(clip);
    return true;
}

}  // namespace platform
