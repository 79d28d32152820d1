// MoreGame2: the three-picture more-games panel, filled from the maker's JSON list.
//
// Each activation that finds no load under way (or finished) fetches the list; a failed fetch
// clears _isLoaded so that the next activation tries again, and with no address set (the
// address is a setting, empty unless the maker deploys one) every fetch fails, so the panel
// shows nothing. A fetched list is stored under "moregame" and read back; its first three
// elements give the three links (MoregameInfor, in picture order) and the three pictures. The
// tap actions are given to the pictures once, at the first activation; a tap before its link has
// been loaded does nothing. Pictures appear with a fade to white over 0.3 s of real time.
// Mends: a picture fetch that fails or yields bytes that are not a picture leaves the picture as
// it was, with one log line, and its tile (slot and picture) hidden: a tile shows only with its
// picture; a list that could not be fetched or read says "Not available now" (textStatus)
// instead of leaving three empty tiles; a malformed list fills nothing past the element that cannot be read
// (see MoreGameList.h) and links are opened only when they are http or https.
// Assumes: each entry of MoreGameItemsUi is an Image with a Button on the same object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform

class MoreGame2 : public platform::Component {
public:
    static constexpr size_t kPictures = 3;
    static constexpr const char* kNotAvailable = "Not available now";

    // The JSON list's address (a setting, read when the panel is created).
    std::string _moregamelink;
    // The three pictures, set in the scene.
    std::vector<platform::Ref<platform::Image>> MoreGameItemsUi;
    // Optional: each picture's tile (what shows of it: its slot and the picture), off until its
    // picture arrives.
    std::vector<platform::Ref<platform::GameObject>> tiles;
    // Optional: says "Not available now" while the list could not be had.
    platform::Ref<platform::Text> textStatus;
    // The links of the pictures, in picture order.
    std::vector<std::string> MoregameInfor;
    // A load was started and has not failed.
    bool _isLoaded = false;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    // Starts loading the list again.
    void LoadMoregameData();
    // The panel's close control.
    void OnButtonQuitClick();

private:
    void OnList(const std::string& error, const std::string& body);
    void ShowStatus(bool available);
    void LoadPicture(size_t k, const std::string& url);
    void OnPictureTapped(size_t k);

    bool _tapsGiven = false;
    uint64_t _request = 0;
    std::vector<uint64_t> _pictureRequests;
};
