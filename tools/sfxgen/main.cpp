// sfxgen: writes the game's sounds into assets/sounds/. Run it by hand after changing a
// recipe and commit the .wav files.
//
//   sfxgen [--out DIR]
//
// DIR defaults to assets/sounds of the repository this program was built from.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "sfxgen/SoundRecipes.h"
#include "sfxgen/WavFile.h"

int main(int argc, char** argv) {
    std::filesystem::path out = SFXGEN_DEFAULT_OUT;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: sfxgen [--out DIR]\n");
            return 2;
        }
    }
    try {
        for (const sfxgen::SoundRecipe& recipe : sfxgen::SoundRecipes::All()) {
            const sfxgen::PcmSound sound = sfxgen::SoundRecipes::Render(recipe);
            sfxgen::WavFile::Save(sound, out / recipe.fileName);
            std::printf("sfxgen: %-16s %.2f s\n", recipe.fileName.c_str(), sound.Seconds());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sfxgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
