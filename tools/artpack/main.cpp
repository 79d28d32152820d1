// artpack: packs assets/art/src/*.pix into the atlas, its document, the tile sheet, the Tiled
// tileset and the contact sheet. Run it by hand after an art change and commit the outputs.
//
//   artpack [--root DIR] [--no-sheet] [--sheet FILE]
//
// DIR defaults to the repository this program was built from.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "artpack/ArtPack.h"

int main(int argc, char** argv) {
    std::filesystem::path root = ARTPACK_DEFAULT_ROOT;
    bool sheet = true;
    std::filesystem::path sheetFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--root" && i + 1 < argc)
            root = argv[++i];
        else if (arg == "--sheet" && i + 1 < argc)
            sheetFile = argv[++i];
        else if (arg == "--no-sheet")
            sheet = false;
        else {
            std::fprintf(stderr, "usage: artpack [--root DIR] [--no-sheet] [--sheet FILE]\n");
            return 2;
        }
    }
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "artpack: SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    try {
        artpack::ArtPackPaths paths = artpack::ArtPackPaths::ForRepository(root);
        if (!sheet)
            paths.contactSheetFile.clear();
        else if (!sheetFile.empty())
            paths.contactSheetFile = sheetFile;
        const artpack::ArtPackResult result = artpack::ArtPack::Run(paths);
        std::printf("artpack: %zu sprites, %zu animations, atlas %dx%d in %s\n", result.book.Sprites().size(),
                    result.book.Animations().size(), result.atlas.image.Width(), result.atlas.image.Height(),
                    paths.artDir.string().c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "artpack: %s\n", error.what());
        status = 1;
    }
    IMG_Quit();
    SDL_Quit();
    return status;
}
