// AtlasDocument: the text of atlas.json, the index the game reads beside atlas.png.
//
//   {"image": "atlas.png", "size": [W, H],
//    "sprites": {"<name>": {"x": X, "y": Y, "w": W, "h": H, "pivot": [PX, PY]}, ...},
//    "animations": {"<state>": {"frames": ["<sprite>", ...], "fps": N, "loop": B}, ...}}
//
// Rectangles are in atlas pixels from the top-left corner; pivots are normalised with the
// origin at the sprite's bottom-left corner, so (0.5, 0.5) is its centre.
// Guarantees: one sprite or animation a line, in the order the sources define them, so a
// change of art shows up as a readable diff; the same input always gives the same text.
#pragma once

#include <string>

#include "artpack/ArtBook.h"
#include "artpack/AtlasPacker.h"

namespace artpack {

class AtlasDocument {
public:
    // The document for `book` packed as `atlas`, whose picture file is named `imageName`.
    static std::string Write(const ArtBook& book, const PackedAtlas& atlas, const std::string& imageName);
};

}  // namespace artpack
