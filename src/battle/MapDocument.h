// MapDocument: a stage map as read from its Tiled JSON text — the size and the layers the battle
// builds from, nothing else of the document.
//
// Guarantees: Parse never throws; a text that is not JSON, lacks an integer "width"/"height" or
// a "layers" array, or whose named layers' "data" is not an array of NumRow x NumCol integers,
// yields no document and a one-line reason, as does a named layer given more than twice (twice
// is built twice, one over the other). Layers with other
// names are kept out; the order of the kept layers is the document's. Memory stays within a small
// multiple of the text: no layer keeps more tiles than a 1024 x 1024 map has.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct MapLayer {
    std::string name;
    // Row-major tile values: row r, column c is data[c + r * width]; row 0 is the top row.
    std::vector<int> data;
};

class MapDocument {
public:
    int width = 0;
    int height = 0;
    // Only the layers named "Terrain", "Tree" or "RockProtect", in document order.
    std::vector<MapLayer> layers;

    // Reads a document; on failure returns nothing and sets error.
    static std::optional<MapDocument> Parse(std::string_view text, std::string& error);
};
