// PromotionPanel: what the small promotion panel (AppPromotionController) and the large one
// (PanelPromotion) share — one app of the catalogue at a time, a new one every 30 s of game time,
// its picture from the data folder or downloaded once and kept there, and a tap that opens the
// app's link.
//
// The first pick of each activation is weighted by the apps' scores: the draw list, built once
// when the panel is created, holds each catalogue index with a positive score and the running
// total of the scores up to it, and the pick draws a number below the total (a score of two
// billion costs one entry, not two billion). Switching ignores scores: it takes the shown record
// out of the shared catalogue, draws uniformly among the others, and appends the shown record at
// the end. With one record or none nothing switches.
// Mends, each with its reason:
// - switching takes the shown record out by identity, not blindly at currentDataIndex: the two
//   panels reorder the one list, so the index of one may meanwhile hold another record, and
//   removing that one would drop an app and show another twice; a shown record no longer in
//   the catalogue (a new one arrived) is not put back;
// - a picture that arrives for a record no longer shown is cached but not shown, and the button
//   goes off while a new record's picture is on its way, so the caption, picture and link on
//   show always belong to one app;
// - an id that cannot name a file (see PromotionWeb.h) skips the picture, with one log line;
//   a failed download or bytes that are not a picture change nothing but write one log line;
// - links are opened only when they are http or https;
// - the large panel shows its content (backdrop, frame, picture, caption, close control) only
//   once a picture is shown: a white box for a picture that cannot be had is an advertisement
//   for a broken game, so while none is shown nothing covers the screen beneath (the record is
//   set up, its "SHOW_" event sent and the 30 s switching run all the same).
// Assumes: GetAppPromotion's list is the catalogue; the data folder, analytics, web and OS
// bridge services may each be absent (then nothing is cached, sent, fetched or opened).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "promotion/AppPromotionData.h"

namespace platform {
class GameObject;
class Image;
class Text;
class Random;
struct Picture;
}  // namespace platform

class PromotionPanel : public platform::Component {
public:
    static constexpr float kSecondsPerApp = 30;

    // The record on show; a placeholder until the first set-up.
    AppPromotionData appData;
    std::string dataPath;
    // The tappable part, switched on once a picture is shown.
    platform::Ref<platform::GameObject> button;
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::Text> textName;
    // Optional: what the panel shows of itself (frame, picture, caption), switched on with the
    // first set-up, so a panel without a catalogue to show shows nothing rather than an empty frame.
    platform::Ref<platform::GameObject> content;
    std::string filePath;
    float timeOutApp = 0;
    int currentDataIndex = 0;
    // The weighted draw list: catalogue indexes with a positive score, and the running total of
    // the scores up to and including each.
    std::vector<int> listAppID;
    std::vector<int64_t> listAppWeight;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void SetupData(const AppPromotionData& data);
    // The button's tap: "CLICK_" event, then the link.
    void OnClick();

    // The event name for an app: prefix + name, every space an underscore.
    static std::string EventName(const std::string& prefix, const std::string& name);
    // A number uniform over 0 .. n-1 (0 when n is 0), from the game's generator.
    static uint64_t DrawBelow(platform::Random& random, uint64_t n);

protected:
    // "Apps" or "AppsPromotion".
    virtual const char* Folder() const = 0;
    virtual std::string Caption(const AppPromotionData& data) const = 0;
    // Where the picture is downloaded from.
    virtual const std::string& PictureAddress(const AppPromotionData& data) const = 0;
    // Whether the button may be switched on once a picture is shown.
    virtual bool ButtonAllowed() const { return true; }
    // Whether `content` waits for the picture (else it shows with the set-up).
    virtual bool ContentWaitsForPicture() const { return false; }

private:
    void BuildDrawList();
    void FirstPick();
    void Switch();
    void ShowPicture(platform::Picture picture);
    void LoadCached(const std::filesystem::path& file);
    void Download(const AppPromotionData& data, const std::string& fileName);

    bool _hasSetup = false;
    uint64_t _setupSerial = 0;
    uint64_t _request = 0;
};

// The small panel: the app's icon and "Install" with its name. The button is switched on only
// when "SHOW_CROSS" is 1.
class AppPromotionController : public PromotionPanel {
protected:
    const char* Folder() const override { return "Apps"; }
    std::string Caption(const AppPromotionData& data) const override;
    const std::string& PictureAddress(const AppPromotionData& data) const override { return data.image; }
    bool ButtonAllowed() const override;
};

// The large panel: the app's large picture and its name, and a close control.
class PanelPromotion : public PromotionPanel {
public:
    // The close control: switches the panel off.
    void Close();

protected:
    const char* Folder() const override { return "AppsPromotion"; }
    std::string Caption(const AppPromotionData& data) const override { return data.name; }
    const std::string& PictureAddress(const AppPromotionData& data) const override { return data.fullImage; }
    bool ContentWaitsForPicture() const override { return true; }
};
