/*
 * Collects the parsed art in vectors that keep definition order, beside maps that lead from a name
 * to a position in them. The add methods check for a duplicate first and throw before changing
 * anything, so a refused entry leaves the book as it was. Positions stay right because entries are
 * only appended, but a later AddSprite may move the sprites, so a pointer from FindSprite should
 * not be kept across one.
 */
#include "artpack/ArtBook.h"

#include <utility>

#include "artpack/ArtError.h"

namespace artpack {

void ArtBook::AddSprite(SpriteDef sprite) {
    const auto found = _spriteIndex.find(sprite.name);
    if (found != _spriteIndex.end()) {
        throw ArtError(sprite.origin + ": sprite \"" + sprite.name + "\" is already defined at " +
                       _sprites[found->second].origin);
    }
    // The size before the push is the position the sprite will get. The index entry has to come
    // first, because the move below empties the name.
    _spriteIndex.emplace(sprite.name, _sprites.size());
    _sprites.push_back(std::move(sprite));
}

const SpriteDef* ArtBook::FindSprite(const std::string& name) const {
    const auto found = _spriteIndex.find(name);
    return found == _spriteIndex.end() ? nullptr : &_sprites[found->second];
}

void ArtBook::AddPalette(const std::string& name, Palette palette, const std::string& origin) {
    const auto found = _palettes.find(name);
    if (found != _palettes.end()) {
        throw ArtError(origin + ": palette \"" + name + "\" is already defined at " + found->second.second);
    }
    // The origin is stored beside the palette for the duplicate message. Map entries do not move,
    // so pointers from FindPalette stay valid while more palettes are added.
    _palettes.emplace(name, std::make_pair(std::move(palette), origin));
}

const Palette* ArtBook::FindPalette(const std::string& name) const {
    const auto found = _palettes.find(name);
    return found == _palettes.end() ? nullptr : &found->second.first;
}

void ArtBook::AddAnimation(AnimationDef animation) {
    const auto found = _animationIndex.find(animation.state);
    if (found != _animationIndex.end()) {
        throw ArtError(animation.origin + ": animation \"" + animation.state + "\" is already defined at " +
                       _animations[found->second].origin);
    }
    _animationIndex.emplace(animation.state, _animations.size());
    _animations.push_back(std::move(animation));
}

void ArtBook::AddTileGroup(TileGroupDef group) { _tileGroups.push_back(std::move(group)); }

// Run once all sprites are in, since an animation may stand before the sprites it names, even in
// an earlier file.
void ArtBook::CheckAnimationFrames() const {
    for (const AnimationDef& animation : _animations) {
        for (const std::string& frame : animation.frames) {
            if (FindSprite(frame) == nullptr) {
                throw ArtError(animation.origin + ": animation \"" + animation.state + "\" names unknown sprite \"" +
                               frame + "\"");
            }
        }
    }
}

}  // namespace artpack
