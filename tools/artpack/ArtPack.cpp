/*
 * Runs the packing in two stages: Build does all parsing, checking and packing in memory, and Run
 * then writes the results to disk. The book passes from the source loader to the tile builder, the
 * frame check, the packer and the document writer, in that order. Errors travel as exceptions, so
 * a failure in Build ends the run before the first write.
 */
#include "artpack/ArtPack.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "artpack/ArtError.h"
#include "artpack/ArtSourceParser.h"
#include "artpack/AtlasDocument.h"
#include "artpack/ContactSheet.h"
#include "artpack/PngFile.h"
#include "artpack/TileSet.h"
#include "artpack/TilesetDocument.h"

namespace artpack {

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ArtError(path.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
    // A bare file name has no parent, and there is then no folder to create.
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw ArtError(path.string() + ": cannot be written");
}

}  // namespace

ArtPackPaths ArtPackPaths::ForRepository(const fs::path& root) {
    return {root / "assets" / "art" / "src", root / "assets" / "art", root / "assets" / "Maps" / "ironmoor-tiles.tsx",
            root / "docs" / "art-sheet.png"};
}

ArtBook ArtPack::LoadSources(const fs::path& sourceDir) {
    if (!fs::is_directory(sourceDir)) throw ArtError(sourceDir.string() + ": not a folder");
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(sourceDir))
        if (entry.is_regular_file() && entry.path().extension() == ".pix") files.push_back(entry.path());
    // A directory is listed in no fixed order. Sorting fixes the sprite order and also decides
    // which palettes a file can use, namely those of files sorted before it.
    std::sort(files.begin(), files.end());
    if (files.empty()) throw ArtError(sourceDir.string() + ": no .pix sources");
    ArtBook book;
    for (const fs::path& file : files)
        ArtSourceParser::Parse(ReadText(file), file.filename().string(), file.stem().string(), book);
    return book;
}

ArtPackResult ArtPack::Build(const fs::path& sourceDir) {
    ArtPackResult result;
    result.book = LoadSources(sourceDir);
    // Has to come before packing, because it adds the tiles to the book whose sprites are packed
    // below.
    result.tileSheet = TileSet::Build(result.book);
    result.book.CheckAnimationFrames();
    result.atlas = AtlasPacker::Pack(result.book.Sprites());
    result.atlasDocument = AtlasDocument::Write(result.book, result.atlas, kAtlasImage);
    return result;
}

ArtPackResult ArtPack::Run(const ArtPackPaths& paths) {
    ArtPackResult result = Build(paths.sourceDir);
    PngFile::Save(result.atlas.image, paths.artDir / kAtlasImage);
    WriteText(paths.artDir / kAtlasDocument, result.atlasDocument);
    PngFile::Save(result.tileSheet, paths.artDir / kTileSheet);
    if (!paths.tilesetFile.empty()) {
        // Both paths are made absolute and canonical so that one can be expressed relative to the
        // other. With the repository layout, assets/art/tilesheet.png seen from assets/Maps
        // becomes "../art/tilesheet.png". The weak form also accepts a tileset folder that does
        // not exist yet.
        const fs::path sheet = fs::weakly_canonical(fs::absolute(paths.artDir / kTileSheet));
        const fs::path from = fs::weakly_canonical(fs::absolute(paths.tilesetFile).parent_path());
        WriteText(paths.tilesetFile, TilesetDocument::Write(sheet.lexically_relative(from).generic_string(),
                                                            result.tileSheet.Width(), result.tileSheet.Height()));
    }
    if (!paths.contactSheetFile.empty()) PngFile::Save(ContactSheet::Compose(result.book), paths.contactSheetFile);
    return result;
}

}  // namespace artpack
