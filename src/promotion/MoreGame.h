// MoreGame and MoreGameItem: the two-item more-games list, filled from the maker's XML list.
//
// MoreGame fetches its list once, after creation, and hands the first two items to its display
// items; a failed fetch (or no address set: the address is a setting, empty unless the maker
// deploys one) logs "Load moregame failed" and switches the list off for good. Each
// MoreGameItem fetches its picture, takes on the picture's pixel size (pivot at the lower-left
// corner; a picture larger than maxSize is scaled down to fit, aspect kept, so a hostile list
// cannot cover the screen) and appears with a fade to white and a grow from half size over
// 0.3 s of real time. Tapping an item opens its link (http and https only).
// Mends: a picture fetch that fails or yields bytes that are not a picture leaves the item as
// it was, with one log line; an item takes taps only once it shows a picture.
// Assumes: the items are UI objects with an Image and a Button, set in the scene. The list marks
// its object to survive scene loads only when the object is a scene root (a list placed inside
// a scene's canvas goes with that scene, canvas and all).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ProcessStatics.h"
#include "platform/Ref.h"

class MoreGameItem : public platform::Component {
public:
    std::string _gameName;
    std::string _gameLink;
    std::string _imgLink;
    // The largest size a picture gives the item, in canvas pixels.
    platform::Vec2 maxSize{360, 360};

    void Awake() override;
    void OnDestroy() override;
    // Stores the three texts and starts loading the picture.
    void Init(std::string gameName, std::string gameLink, std::string imgLink);
    void LoadImage();
    // The appear effect alone.
    void PlayerAnimation();
    // The item's tap: opens _gameLink.
    void OnClick();

private:
    uint64_t _request = 0;
};

class MoreGame : public platform::Component {
public:
    // The most recently created list.
    static inline platform::Ref<MoreGame> Instance;
    static inline const bool _resetInstance = platform::ProcessStatics::Register("MoreGame::Instance", Instance);

    // The XML list's address (a setting).
    std::string _url;
    // The display items; the first two are filled.
    std::vector<platform::Ref<MoreGameItem>> Moregames;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Switches every display item of the current list off.
    static void HideMoreGame();

private:
    void OnList(const std::string& error, const std::string& body);
    uint64_t _request = 0;
};
