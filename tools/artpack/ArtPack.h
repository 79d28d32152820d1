// ArtPack: the whole packing run, from the .pix sources to the files the game and the map
// editor read.
//
// Guarantees: sources are read in file-name order, so the same folder always gives the same
// atlas, document and sheets, byte for byte; nothing is written unless every source parsed and
// every animation frame exists, so a broken edit never leaves half-updated outputs.
// Assumes: SDL_Init has been called before Write (PNG writing goes through SDL2_image).
#pragma once

#include <filesystem>
#include <string>

#include "artpack/ArtBook.h"
#include "artpack/AtlasPacker.h"
#include "artpack/PixelImage.h"

namespace artpack {

// Where a run reads and writes. An empty contact sheet path writes no sheet.
struct ArtPackPaths {
    std::filesystem::path sourceDir;
    std::filesystem::path artDir;
    std::filesystem::path tilesetFile;
    std::filesystem::path contactSheetFile;

    // The repository's own layout under `root`.
    static ArtPackPaths ForRepository(const std::filesystem::path& root);
};

struct ArtPackResult {
    ArtBook book;
    PixelImage tileSheet;
    PackedAtlas atlas;
    std::string atlasDocument;
};

class ArtPack {
public:
    static constexpr const char* kAtlasImage = "atlas.png";
    static constexpr const char* kAtlasDocument = "atlas.json";
    static constexpr const char* kTileSheet = "tilesheet.png";

    // Parses every "*.pix" file of `sourceDir` into one book (without the tiles).
    static ArtBook LoadSources(const std::filesystem::path& sourceDir);
    // Loads the sources, adds the tiles, checks the animations and packs the atlas.
    static ArtPackResult Build(const std::filesystem::path& sourceDir);
    // Builds and writes every output named by `paths`; returns what was built.
    static ArtPackResult Run(const ArtPackPaths& paths);
};

}  // namespace artpack
