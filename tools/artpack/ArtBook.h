// ArtBook: every sprite, animation and tile assignment read from the art sources.
//
// Guarantees: sprites and animations keep the order in which the sources defined them (the
// contact sheet and the atlas document follow it); names of sprites, animations and palettes
// are unique, a second definition of a name is an error naming both places. Palettes are
// shared: a file may use the palettes of the files read before it.
// Assumes: filled by ArtSourceParser and TileSet, then only read.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "artpack/PixelImage.h"

namespace artpack {

using Palette = std::map<char, Rgba>;

struct SpriteDef {
    std::string name;
    PixelImage image;
    // Normalised, origin at the bottom-left corner: (0.5, 0.5) is the centre.
    double pivotX = 0.5;
    double pivotY = 0.5;
    // The character grid and the colours it was drawn with, kept so that recolours can swap
    // colours by character rather than by guessing from pixels.
    std::vector<std::string> rows;
    Palette palette;
    // Name of the source file the sprite came from (without extension); sprites of one group
    // share a row of the contact sheet.
    std::string group;
    // "file:line" of the definition, for messages.
    std::string origin;
};

struct AnimationDef {
    std::string state;
    std::vector<std::string> frames;
    int fps = 8;
    bool loop = true;
    std::string origin;
};

// A 2 × 2 tile group v, v + 1, v + 14, v + 15 drawn from one 8 × 8 source sprite. A split group
// is four one-cell pieces (bricks); a whole group gives each value the whole picture.
struct TileGroupDef {
    int firstValue = 0;
    std::string sprite;
    bool split = false;
    std::string origin;
};

class ArtBook {
public:
    // Adds a sprite; throws ArtError when the name is taken.
    void AddSprite(SpriteDef sprite);
    // The sprite of that name, or nullptr.
    const SpriteDef* FindSprite(const std::string& name) const;
    const std::vector<SpriteDef>& Sprites() const { return _sprites; }

    // Adds a named palette; throws ArtError when the name is taken.
    void AddPalette(const std::string& name, Palette palette, const std::string& origin);
    // The palette of that name, or nullptr.
    const Palette* FindPalette(const std::string& name) const;

    // Adds an animation; throws ArtError when the state is taken.
    void AddAnimation(AnimationDef animation);
    const std::vector<AnimationDef>& Animations() const { return _animations; }

    void AddTileGroup(TileGroupDef group);
    const std::vector<TileGroupDef>& TileGroups() const { return _tileGroups; }

    // Throws ArtError when an animation names a frame that is not a sprite.
    void CheckAnimationFrames() const;

private:
    std::vector<SpriteDef> _sprites;
    std::unordered_map<std::string, std::size_t> _spriteIndex;
    std::vector<AnimationDef> _animations;
    std::unordered_map<std::string, std::size_t> _animationIndex;
    std::vector<TileGroupDef> _tileGroups;
    std::map<std::string, std::pair<Palette, std::string>> _palettes;
};

}  // namespace artpack
