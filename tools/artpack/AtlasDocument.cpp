/*
 * Writes the atlas index as text in one pass over the book: picture name and size, then the
 * sprites, then the animations. The JSON library only quotes strings and prints pivots; the layout
 * is laid down by hand, since a dumped json object would sort its keys and lose the book's order.
 * Sprites are matched to their rectangles by name, so the atlas must have been packed from this
 * same book.
 */
#include "artpack/AtlasDocument.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace artpack {

std::string AtlasDocument::Write(const ArtBook& book, const PackedAtlas& atlas, const std::string& imageName) {
    using nlohmann::json;
    std::ostringstream out;
    out << "{\n  \"image\": " << json(imageName).dump() << ",\n  \"size\": [" << atlas.image.Width() << ", "
        << atlas.image.Height() << "],\n  \"sprites\": {\n";
    const auto& sprites = book.Sprites();
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const SpriteDef& sprite = sprites[i];
        // at() throws std::out_of_range when the atlas holds no rectangle of that name.
        const AtlasRect& rect = atlas.rects.at(sprite.name);
        out << "    " << json(sprite.name).dump() << ": {\"x\": " << rect.x << ", \"y\": " << rect.y
            << ", \"w\": " << rect.w << ", \"h\": " << rect.h << ", \"pivot\": [" << json(sprite.pivotX).dump() << ", "
            << json(sprite.pivotY).dump() << "]}" << (i + 1 < sprites.size() ? ",\n" : "\n");
    }
    out << "  },\n  \"animations\": {\n";
    const auto& animations = book.Animations();
    for (std::size_t i = 0; i < animations.size(); ++i) {
        const AnimationDef& animation = animations[i];
        out << "    " << json(animation.state).dump() << ": {\"frames\": [";
        for (std::size_t f = 0; f < animation.frames.size(); ++f)
            out << (f > 0 ? ", " : "") << json(animation.frames[f]).dump();
        out << "], \"fps\": " << animation.fps << ", \"loop\": " << (animation.loop ? "true" : "false") << "}"
            << (i + 1 < animations.size() ? ",\n" : "\n");
    }
    out << "  }\n}\n";
    return out.str();
}

}  // namespace artpack
