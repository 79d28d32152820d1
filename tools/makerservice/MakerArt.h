// MakerArt: the pictures of the maker's made-up apps, drawn by code — 16 x 16 pixel-art
// motifs and a 5 x 7 pixel font, scaled up by whole numbers, on gradient backgrounds.
//
// Guarantees: the same app gives the same pixels every time (nothing random, no files read).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Picture.h"

namespace makerservice {

struct MakerApp {
    std::string id;
    std::string name;
    std::string slug;  // address part of its page
    std::string package;
    int score = 1;
    // Motif colours a, b, c, d (see MakerArt.cpp), then the two background colours.
    std::array<platform::Color, 4> ink;
    platform::Color skyTop, skyBottom;
    int motif = 0;
};

// The maker's apps, in catalogue order.
const std::vector<MakerApp>& MakerApps();
// The app of this id, or null.
const MakerApp* FindMakerApp(const std::string& id);

// 128 x 128: the catalogue icon.
platform::Picture AppIcon(const MakerApp& app);
// 640 x 400: the large promotional picture (the large panel's window is 16:10).
platform::Picture AppPoster(const MakerApp& app);
// 240 x 96: a picture of the two-item list.
platform::Picture AppBanner(const MakerApp& app);
// 240 x 240: a picture of the three-picture list.
platform::Picture AppTile(const MakerApp& app);

}  // namespace makerservice
