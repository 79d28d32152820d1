// AppPromotionData: one of the maker's other apps, as the promotion panels show it.
#pragma once

#include <string>

struct AppPromotionData {
    std::string name;
    // Opened when the player taps the promotion.
    std::string link;
    // The icon's address.
    std::string image;
    // The large promotional picture's address; empty when the document gives none.
    std::string fullImage;
    // Names the cached picture files.
    std::string id;
    // The app's package identifier, for the installed check.
    std::string package;
    // Weight of the app in the panels' random pick.
    int score = 0;

    AppPromotionData() = default;
    // `active` is accepted as the document carries it, and not kept.
    AppPromotionData(std::string id, std::string name, std::string package, std::string image, std::string fullImage,
                     std::string link, int score, const std::string& active)
        : name(std::move(name)),
          link(std::move(link)),
          image(std::move(image)),
          fullImage(std::move(fullImage)),
          id(std::move(id)),
          package(std::move(package)),
          score(score) {
        (void)active;
    }

    bool operator==(const AppPromotionData&) const = default;
};
