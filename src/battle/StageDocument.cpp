/*
 * Writes a stage as a JSON tile map and reads such a document back, collecting faults instead of
 * throwing on malformed JSON. Write builds the text by hand in a fixed layout, so equal input
 * gives identical bytes. Read parses the text, checks the header, then looks up each layer by name
 * and copies its cells only if that layer has no fault. Header and layer faults gather in one
 * list, so one call can report several problems; an empty list means that every layer was loaded.
 * The properties are written but not read back.
 */
#include "battle/StageDocument.h"

#include <array>

#include <nlohmann/json.hpp>

namespace stagerules {

namespace {

using nlohmann::json;

// The size is spelled out as 56 here and in Write, while the loops and the reader use MapSize; all
// of them must change together.
void AppendLayer(std::string& out, const StageMap& map, StageLayer layer, int id, bool last) {
    out += "  {\"id\": " + std::to_string(id) + ", \"name\": \"" + LayerName(layer) +
           "\", \"type\": \"tilelayer\", \"x\": 0, \"y\": 0, \"width\": 56, \"height\": 56,"
           " \"opacity\": 1, \"visible\": true,\n   \"data\": [\n";
    for (int row = 0; row < MapSize; ++row) {
        out += "    ";
        for (int col = 0; col < MapSize; ++col) {
            out += std::to_string(map.At(layer, row, col));
            // JSON allows no comma after the last element, so the last column, the last row and
            // the last layer each leave it out.
            if (col + 1 < MapSize) out += ',';
        }
        out += row + 1 < MapSize ? ",\n" : "\n";
    }
    out += last ? "  ]}\n" : "  ]},\n";
}

// Lets the library escape quotes, backslashes and control characters, which would otherwise break
// the hand-built text. dump throws on text that is not valid UTF-8.
std::string Quoted(const std::string& text) { return json(text).dump(); }

// Compares one key of an object with its expected value and records a fault when it differs.
void Expect(const json& object, const char* key, const json& expected, const std::string& where, FaultKind kind,
            StageFaults& faults) {
    // Values are compared as JSON, so numbers match by value (56.0 equals 56), while the string
    // "56" does not match.
    const auto it = object.find(key);
    if (it == object.end()) {
        faults.push_back({kind, where + "\"" + key + "\" is missing (expected " + expected.dump() + ")"});
    } else if (*it != expected) {
        faults.push_back({kind, where + "\"" + key + "\" is " + it->dump() + ", expected " + expected.dump()});
    }
}

// Any string will do: the value is left unchecked, so documents that name another version still
// pass.
void ExpectString(const json& object, const char* key, StageFaults& faults) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        faults.push_back({FaultKind::BadHeader, std::string("\"") + key + "\" must be a string"});
}

void ReadHeader(const json& root, StageFaults& faults) {
    const std::string where;
    Expect(root, "width", MapSize, where, FaultKind::BadHeader, faults);
    Expect(root, "height", MapSize, where, FaultKind::BadHeader, faults);
    Expect(root, "tilewidth", 4, where, FaultKind::BadHeader, faults);
    Expect(root, "tileheight", 4, where, FaultKind::BadHeader, faults);
    Expect(root, "orientation", "orthogonal", where, FaultKind::BadHeader, faults);
    Expect(root, "infinite", false, where, FaultKind::BadHeader, faults);
    ExpectString(root, "renderorder", faults);
    ExpectString(root, "version", faults);
    ExpectString(root, "tiledversion", faults);
    const auto tilesets = root.find("tilesets");
    const json expectedTileset = {{"firstgid", 1}, {"source", TilesetSource}};
    // The entry is compared as a whole, so an extra key in the tileset is a fault just like a
    // wrong one.
    if (tilesets == root.end() || !tilesets->is_array() || tilesets->size() != 1 || (*tilesets)[0] != expectedTileset)
        faults.push_back({FaultKind::BadHeader, "\"tilesets\" must be [" + expectedTileset.dump() + "]"});
}

// Reads one named layer into the map when it is well formed.
void ReadLayer(const json& layer, StageLayer which, StageMap& map, StageFaults& faults) {
    const std::string where = std::string("layer \"") + LayerName(which) + "\": ";
    // Remembers the faults found so far, so that trouble in the header or another layer does not
    // stop this one from loading.
    const std::size_t before = faults.size();
    Expect(layer, "type", "tilelayer", where, FaultKind::BadLayer, faults);
    Expect(layer, "width", MapSize, where, FaultKind::BadLayer, faults);
    Expect(layer, "height", MapSize, where, FaultKind::BadLayer, faults);
    Expect(layer, "x", 0, where, FaultKind::BadLayer, faults);
    Expect(layer, "y", 0, where, FaultKind::BadLayer, faults);
    Expect(layer, "opacity", 1, where, FaultKind::BadLayer, faults);
    Expect(layer, "visible", true, where, FaultKind::BadLayer, faults);
    if (!layer.contains("id") || !layer["id"].is_number_integer())
        faults.push_back({FaultKind::BadLayer, where + "\"id\" must be an integer"});
    const auto data = layer.find("data");
    if (data == layer.end() || !data->is_array()) {
        faults.push_back({FaultKind::BadLayer, where + "\"data\" must be an array"});
        return;
    }
    // The copy at the end indexes CellCount entries without a check, so the size has to be exact.
    if (data->size() != static_cast<std::size_t>(CellCount)) {
        faults.push_back({FaultKind::BadLayer, where + "\"data\" has " + std::to_string(data->size()) +
                                                   " entries, expected " + std::to_string(CellCount)});
        return;
    }
    for (std::size_t i = 0; i < data->size(); ++i) {
        const json& value = (*data)[i];
        // The type test comes first because get throws on a value that is not a number. Reading as
        // long long lets the range be tested before narrowing to int: 1048576 is still accepted,
        // -1 and 1048577 are not. The first bad entry ends the layer, which keeps the fault list
        // short.
        if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > 1 << 20) {
            faults.push_back({FaultKind::BadLayer, where + "\"data\" entry " + std::to_string(i) + " is " +
                                                       value.dump() + ", not a tile value"});
            return;
        }
    }
    // A layer with any fault is not copied and keeps the values of a fresh StageMap.
    if (faults.size() != before) return;
    for (int i = 0; i < CellCount; ++i) map.Layer(which)[i] = (*data)[i].get<int>();
}

}  // namespace

std::string StageDocument::Write(const StageMap& map, const StageProperties& properties) {
    std::string out;
    // Room for three layers up front to save regrowing; a longer text still fits.
    out.reserve(3 * 12000);
    out += "{\"type\": \"map\", \"version\": \"1.10\", \"tiledversion\": \"1.10.2\",\n";
    out += " \"orientation\": \"orthogonal\", \"renderorder\": \"right-down\", \"infinite\": false,\n";
    out += " \"width\": 56, \"height\": 56, \"tilewidth\": 4, \"tileheight\": 4,\n";
    out += " \"compressionlevel\": -1, \"nextlayerid\": 4, \"nextobjectid\": 1,\n";
    // The motifs are free text and need quoting and escaping; the stage number can be appended as
    // it is.
    out += " \"properties\": [{\"name\": \"motifs\", \"type\": \"string\", \"value\": " + Quoted(properties.Motifs) +
           "},\n";
    out += "                {\"name\": \"stage\", \"type\": \"int\", \"value\": " + std::to_string(properties.Stage) +
           "}],\n";
    out += " \"tilesets\": [{\"firstgid\": 1, \"source\": \"" + std::string(TilesetSource) + "\"}],\n";
    out += " \"layers\": [\n";
    // The ids 1 to 3 fit the nextlayerid of 4 written above; a further layer needs both changed,
    // and the last flag moved to it.
    AppendLayer(out, map, StageLayer::Terrain, 1, false);
    AppendLayer(out, map, StageLayer::Tree, 2, false);
    AppendLayer(out, map, StageLayer::RockProtect, 3, true);
    out += " ]}\n";
    return out;
}

StageFaults StageDocument::Read(std::string_view text, StageMap& map) {
    StageFaults faults;
    // The map is reset before parsing, so a failed read does not keep its old content, unlike
    // StageCode::Read.
    map = StageMap{};
    // With exceptions turned off, a syntax error comes back as a discarded value.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        faults.push_back({FaultKind::Unreadable, "not valid JSON"});
        return faults;
    }
    if (!root.is_object()) {
        faults.push_back({FaultKind::Unreadable, "the document is not a JSON object"});
        return faults;
    }
    ReadHeader(root, faults);
    const auto layers = root.find("layers");
    if (layers == root.end() || !layers->is_array()) {
        faults.push_back({FaultKind::MissingLayer, "\"layers\" is missing or not an array"});
        return faults;
    }
    // Searching by name makes the order of layers in the document irrelevant, and layers with
    // other names are passed over without a fault.
    for (StageLayer which : AllLayers) {
        int seen = 0;
        for (const json& layer : *layers) {
            // value throws on anything but an object, so that test must come first. A missing name
            // yields null, which matches no layer.
            if (!layer.is_object() || layer.value("name", json()) != LayerName(which)) continue;
            // Only the first layer of a name is loaded; later ones are just counted. Two tree
            // layers give the first one's cells and a fault saying 2 times.
            if (++seen == 1) ReadLayer(layer, which, map, faults);
        }
        if (seen == 0)
            faults.push_back({FaultKind::MissingLayer, std::string("layer \"") + LayerName(which) + "\" is missing"});
        if (seen > 1)
            faults.push_back({FaultKind::BadLayer, std::string("layer \"") + LayerName(which) + "\" appears " +
                                                       std::to_string(seen) +
                                                       " times (the game would build it again)"});
    }
    return faults;
}

}  // namespace stagerules
