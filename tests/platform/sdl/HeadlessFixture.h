// A world with the headless SDL platform on the test art of tests/data/render, and helpers to
// place sprites and compare pictures.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/SdlPlatform.h"
#include "support/EngineFixture.h"

namespace testing_support {

// Gives rendering tests a world with a headless SDL platform, a quick way to place sprites, and a
// measure of how far two saved pictures differ. The fixture creates the platform on the world it
// inherits and destroys it before that world goes. Compare stands apart from the fixture: it loads
// two image files and reduces them to the figures in PictureDifference, which a test can hold
// against its own limits.
inline std::filesystem::path TestArtDir() { return std::filesystem::path(IRONMOOR_SOURCE_DIR) / "tests/data/render"; }

class HeadlessFixture : public EngineFixture {
protected:
    explicit HeadlessFixture(int width = 640, int height = 360, std::filesystem::path assets = TestArtDir(),
                             Uint32 format = SDL_PIXELFORMAT_ARGB8888) {
        platform::SdlPlatform::Options options;
        options.headless = true;
        options.headlessFormat = format;
        options.assetsDir = std::move(assets);
        options.windowWidth = width;
        options.windowHeight = height;
        sdl = platform::SdlPlatform::Create(world, options);
    }
    // Ends the platform while the world it was created on still exists; that world belongs to the
    // base class and is destroyed later.
    ~HeadlessFixture() override { sdl.reset(); }

    platform::SpriteRenderer* Sprite(const std::string& sprite, platform::Vec2 at, int order, bool isStatic = false) {
        auto* o = world.CreateObject(sprite);
        // A static sprite stays hidden until its name, order, flag and position are set, so it is
        // first shown in its final state.
        if (isStatic) o->SetActive(false);
        auto* s = o->AddComponent<platform::SpriteRenderer>();
        s->sprite = sprite;
        s->sortingOrder = order;
        s->isStatic = isStatic;
        o->transform().SetPosition({at.x, at.y, 0});
        o->SetActive(true);
        return s;
    }

    std::unique_ptr<platform::SdlPlatform> sdl;
};

// The share of pixels whose channels differ by more than tolerance, and the mean channel
// difference; 1 when the sizes differ.
struct PictureDifference {
    // These starting values are the worst possible result and stay in place when a file cannot be
    // loaded or the sizes differ, so a failed comparison cannot pass for a match.
    double differingShare = 1;
    double meanDifference = 255;
};

inline PictureDifference Compare(const std::string& a, const std::string& b, int tolerance = 16) {
    SDL_Surface* sa = IMG_Load(a.c_str());
    SDL_Surface* sb = IMG_Load(b.c_str());
    PictureDifference d;
    if (sa && sb && sa->w == sb->w && sa->h == sb->h) {
        // Brings both pictures to three bytes per pixel whatever format they were saved in; alpha
        // is dropped and plays no part in the result.
        SDL_Surface* ca = SDL_ConvertSurfaceFormat(sa, SDL_PIXELFORMAT_RGB24, 0);
        SDL_Surface* cb = SDL_ConvertSurfaceFormat(sb, SDL_PIXELFORMAT_RGB24, 0);
        long differing = 0;
        double total = 0;
        for (int y = 0; y < ca->h; ++y) {
            // Rows are found through the pitch because SDL may pad them beyond three bytes per
            // pixel.
            auto* ra = static_cast<Uint8*>(ca->pixels) + y * ca->pitch;
            auto* rb = static_cast<Uint8*>(cb->pixels) + y * cb->pitch;
            for (int x = 0; x < ca->w; ++x) {
                int worst = 0;
                for (int c = 0; c < 3; ++c) {
                    int diff = std::abs(ra[x * 3 + c] - rb[x * 3 + c]);
                    worst = std::max(worst, diff);
                    total += diff;
                }
                // A pixel counts once, by its worst channel, and only above the tolerance: a
                // difference of 16 passes by default and 17 counts.
                if (worst > tolerance) ++differing;
            }
        }
        d.differingShare = static_cast<double>(differing) / (ca->w * ca->h);
        // Averages over all channels. In a picture of two pixels where one channel is off by 30,
        // the mean is 30 / 6 = 5 and the differing share is 0.5.
        d.meanDifference = total / (ca->w * ca->h * 3.0);
        SDL_FreeSurface(ca);
        SDL_FreeSurface(cb);
    }
    if (sa) SDL_FreeSurface(sa);
    if (sb) SDL_FreeSurface(sb);
    return d;
}

}  // namespace testing_support
