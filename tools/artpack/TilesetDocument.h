// TilesetDocument: the Tiled tileset (.tsx) that lets the stage maps open in the Tiled editor
// with their pictures.
//
// Guarantees: tiles of 4 × 4 pixels, 14 columns, 56 tiles, the sheet named by a path relative
// to the .tsx file (the maps folder sits beside the art folder); the tile kinds the game
// recognises carry Tiled's "type" so that the editor can show and filter them.
#pragma once

#include <string>

namespace artpack {

class TilesetDocument {
public:
    // The .tsx text for a sheet `sheetWidth` × `sheetHeight` pixels found at `imagePath`.
    static std::string Write(const std::string& imagePath, int sheetWidth, int sheetHeight);
};

}  // namespace artpack
