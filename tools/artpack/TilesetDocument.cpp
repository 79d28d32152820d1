/*
 * Builds the tileset text in memory: a header from TileSet's constants, the image element, then
 * one tile element for each value that KindOfValue names. Values without a kind get no element,
 * since tilecount already covers them.
 */
#include "artpack/TilesetDocument.h"

#include <sstream>

#include "artpack/TileSet.h"

namespace artpack {

namespace {

// The tile values of each kind the map reader builds; the rest of the sheet is blank.
const char* KindOfValue(int value) {
    // Each kind owns whole 2 × 2 groups v, v + 1, v + 14, v + 15: brick 9 gives 9, 10, 23, 24, and
    // water has two groups, from 13 and from 41.
    switch (value) {
        case 9:
        case 10:
        case 23:
        case 24: return "Brick";
        case 11:
        case 12:
        case 25:
        case 26: return "Stone";
        case 13:
        case 14:
        case 27:
        case 28:
        case 41:
        case 42:
        case 55:
        case 56: return "Water";
        case 15:
        case 16:
        case 29:
        case 30: return "Tree";
        default: return nullptr;
    }
}

}  // namespace

std::string TilesetDocument::Write(const std::string& imagePath, int sheetWidth, int sheetHeight) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<tileset version=\"1.10\" name=\"ironmoor-tiles\" tilewidth=\"" << TileSet::kCellPixels
        << "\" tileheight=\"" << TileSet::kCellPixels << "\" tilecount=\"" << TileSet::kValueCount << "\" columns=\""
        << TileSet::kColumns << "\">\n"
        << " <image source=\"" << imagePath << "\" width=\"" << sheetWidth << "\" height=\"" << sheetHeight << "\"/>\n";
    for (int value = 1; value <= TileSet::kValueCount; ++value) {
        // Tiled counts tiles from 0, so value 9 is written as id 8.
        if (const char* kind = KindOfValue(value))
            out << " <tile id=\"" << value - 1 << "\" type=\"" << kind << "\"/>\n";
    }
    out << "</tileset>\n";
    return out.str();
}

}  // namespace artpack
