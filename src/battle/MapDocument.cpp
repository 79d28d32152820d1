// Reading goes through nlohmann's SAX interface straight into plain int vectors: a stage is
// about nine thousand small numbers, and building a DOM of them first would cost more than
// building the stage itself. Values the battle does not read (other keys, other layers, nested
// objects of any depth) are skipped as they stream past.
#include "battle/MapDocument.h"
#include "battle/Vocabulary.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace {

constexpr int kMaxMapSide = 1024;
constexpr size_t kMaxMapTiles = static_cast<size_t>(kMaxMapSide) * kMaxMapSide;
constexpr long kMaxLayerCopies = 2;

// Matches exact, case-sensitive names. It is asked only when a layer object closes, because "name"
// may come after "data" in the text.
bool Kept(const std::string& name) {
    return name == battlefield::kTerrainLayer || name == battlefield::kTreeLayer || name == battlefield::kRingLayer;
}

// Where the stream is: the top object, a layer object of "layers", or its "data" array.
class MapReader : public nlohmann::json_sax<nlohmann::json> {
public:
    MapDocument map;
    std::string error;
    bool hasWidth = false, hasHeight = false, hasLayers = false;

    bool null() override { return Scalar(); }
    bool boolean(bool) override { return Scalar(); }
    bool number_integer(number_integer_t v) override { return Integer(v); }
    // Values above INT32_MAX become INT64_MAX rather than being cast, since a huge unsigned value
    // could turn negative in int64_t and pass as a small number. A tile of 2147483648 therefore
    // fails the range check in Integer.
    bool number_unsigned(number_unsigned_t v) override {
        return Integer(v > static_cast<number_unsigned_t>(INT32_MAX) ? INT64_MAX : static_cast<int64_t>(v));
    }
    // A size written as 56.0 arrives here and not in Integer, so hasWidth or hasHeight stays false
    // and Parse reports that there is no integer size.
    bool number_float(number_float_t, const string_t&) override {
        if (InData()) return Fail("holds a tile that is not an integer");
        return Scalar();
    }
    bool string(string_t& s) override {
        if (InData()) return Fail("holds a tile that is not an integer");
        // Depth 3 is the layer object itself, so a "name" inside a nested object of the layer sits
        // deeper and cannot rename it.
        if (_depth == 3 && _inLayers && _key == "name") _layer.name = s;
        return Scalar();
    }
    bool binary(binary_t&) override { return Scalar(); }
    // The key is not restored when a nested value closes, and array elements still see the key
    // before their array. Tests on _key are therefore paired with a test on _depth.
    bool key(string_t& k) override {
        _key = k;
        return true;
    }
    bool start_object(std::size_t) override {
        ++_depth;
        if (_depth == 1) _topIsObject = true;
        // Starts each layer empty; the previous one may have been dropped with its contents or
        // left moved-from by end_object.
        if (_depth == 3 && _inLayers) _layer = {};
        return true;
    }
    // The depth is tested before it is lowered, so 3 still means the layer that is closing.
    bool end_object() override {
        if (_depth == 3 && _inLayers) {
            if (Kept(_layer.name)) {
                if (!_layerHasData) return Fail("has no \"data\" array");
                // Twice is a map's way of overlaying a layer; more copies are no map of ours.
                const auto copies = std::count_if(map.layers.begin(), map.layers.end(),
                                                  [&](const MapLayer& kept) { return kept.name == _layer.name; });
                if (copies >= kMaxLayerCopies) return Fail("appears more than twice");
                map.layers.push_back(std::move(_layer));
            }
            _layerHasData = false;
        }
        --_depth;
        return true;
    }
    bool start_array(std::size_t) override {
        ++_depth;
        if (_depth == 1) return FailTop("not a JSON object");
        if (_depth == 2 && _key == "layers") _inLayers = hasLayers = true;
        if (_depth == 4 && _inLayers && _key == "data") {
            _inData = true;
            _layerHasData = true;
            // A repeated "data" key in one layer replaces the earlier tiles instead of adding to
            // them.
            _layer.data.clear();
            // 3136 is 56 x 56, the size CreateMap insists on; a larger map only costs regrowth.
            _layer.data.reserve(3136);
        }
        return true;
    }
    bool end_array() override {
        if (_depth == 2) _inLayers = false;
        if (_depth == 4) _inData = false;
        --_depth;
        return true;
    }
    // Keeps a more precise reason if one is already set.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        if (error.empty()) error = "not a JSON document";
        return false;
    }

private:
    bool InData() const { return _inData && _depth == 4; }
    bool Scalar() {
        // Depth 0 means the whole text is a single value, such as 42.
        if (_depth == 0) return FailTop("not a JSON object");
        return true;
    }
    bool Integer(int64_t v) {
        if (InData()) {
            if (v < INT32_MIN || v > INT32_MAX) return Fail("holds a tile out of range");
            // The size may come after the layers, so the largest map's size bounds the data.
            if (_layer.data.size() >= kMaxMapTiles) return Fail("holds more tiles than the largest map");
            _layer.data.push_back(static_cast<int>(v));
            return true;
        }
        if (_depth == 1 && _key == "width") {
            // Clamping comes before the narrowing: -4294967240 cast straight to int would wrap to
            // 56, but here it becomes -1. Both clamp ends lie outside the range Parse accepts, so
            // a bad size stays bad.
            map.width = static_cast<int>(std::clamp<int64_t>(v, -1, 1 << 20));
            hasWidth = true;
        } else if (_depth == 1 && _key == "height") {
            map.height = static_cast<int>(std::clamp<int64_t>(v, -1, 1 << 20));
            hasHeight = true;
        }
        return Scalar();
    }
    // Returning false stops the parser at once. The message shows an empty name if the fault comes
    // before the layer's "name".
    bool Fail(const std::string& what) {
        error = "layer \"" + _layer.name + "\" " + what;
        return false;
    }
    bool FailTop(const char* what) {
        error = what;
        return false;
    }

    // Number of open objects and arrays: 1 is the top object, 2 the "layers" array, 3 a layer, 4
    // its "data".
    int _depth = 0;
    bool _topIsObject = false, _inLayers = false, _inData = false, _layerHasData = false;
    std::string _key;
    MapLayer _layer;
};

}  // namespace

std::optional<MapDocument> MapDocument::Parse(std::string_view text, std::string& error) {
    MapReader reader;
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &reader);
    if (!ok) {
        error = reader.error.empty() ? "not a JSON document" : reader.error;
        return std::nullopt;
    }
    if (!reader.hasWidth || !reader.hasHeight) {
        error = "no integer \"width\" and \"height\"";
        return std::nullopt;
    }
    if (!reader.hasLayers) {
        error = "no \"layers\" array";
        return std::nullopt;
    }
    MapDocument& map = reader.map;
    // This must come before the product below, where a negative side would convert to an enormous
    // size_t.
    if (map.width <= 0 || map.height <= 0 || map.width > kMaxMapSide || map.height > kMaxMapSide) {
        error = "size out of range";
        return std::nullopt;
    }
    // Tile counts can be compared only now, with the size known wherever it stood in the text: 56
    // x 56 needs exactly 3136 per kept layer.
    size_t cells = static_cast<size_t>(map.width) * map.height;
    for (const auto& layer : map.layers)
        if (layer.data.size() != cells) {
            error = "layer \"" + layer.name + "\" has no \"data\" of " + std::to_string(cells) + " tiles";
            return std::nullopt;
        }
    return std::move(reader.map);
}
