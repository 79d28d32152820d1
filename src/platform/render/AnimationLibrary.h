// AnimationLibrary: the named animation states of the game's art (a service of the world), filled
// from the "animations" object of atlas.json by the SDL layer, or by hand in tests.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct AnimationClip {
    std::vector<std::string> frames;  // sprite names
    float fps = 8;
    bool loop = true;
    // Frame index -> event name, reported when the frame is shown.
    std::map<int, std::string> events;
};

class AnimationLibrary {
public:
    void Add(std::string state, AnimationClip clip) { _clips[std::move(state)] = std::move(clip); }
    const AnimationClip* Find(std::string_view state) const {
        auto it = _clips.find(state);
        return it == _clips.end() ? nullptr : &it->second;
    }
    // Reads the "animations" object of the atlas description; false when it is malformed.
    bool LoadFromJson(std::string_view json);
    size_t Size() const { return _clips.size(); }
    // Every state name, sorted.
    std::vector<std::string> States() const {
        std::vector<std::string> out;
        for (auto& [state, clip] : _clips) out.push_back(state);
        return out;
    }

private:
    std::map<std::string, AnimationClip, std::less<>> _clips;
};

}  // namespace platform
