/*
 * Builds the tileset XML in memory: a header sized by TileSet's constants, then a typed entry for
 * each value whose kind blocks or is a tree.
 */
#include "artpack/TilesetDocument.h"

#include <sstream>

#include "artpack/TileSet.h"
#include "battle/Vocabulary.h"

namespace artpack {

namespace {

// The tag of the block each value builds; the rest of the sheet is blank.
const char* KindOfValue(int value) {
    const battlefield::TileKind kind = battlefield::SheetKind(value);
    // Null makes Write skip the value, which still counts in tilecount.
    if (!battlefield::IsBlocking(kind) && kind != battlefield::TileKind::Tree) return nullptr;
    // Only a pointer is returned and Write streams it as a C string, so the tag's text must
    // outlive this call.
    return battlefield::BlockTag(kind).Text().data();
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
        // Ids start at 0: value 1 gets id 0, value 56 gets id 55.
        if (const char* kind = KindOfValue(value))
            out << " <tile id=\"" << value - 1 << "\" type=\"" << kind << "\"/>\n";
    }
    out << "</tileset>\n";
    return out.str();
}

}  // namespace artpack
