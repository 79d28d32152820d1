/*
 * Shows one catalogue app at a time and replaces it when a timer runs out. FirstPick and Switch
 * choose a record and pass it to SetupData, which resets the display and gets the picture through
 * LoadCached or Download; both end in ShowPicture. Because pictures arrive later, each set-up
 * raises _setupSerial, and a callback touches the display only if its captured serial is still
 * current. The catalogue belongs to GetAppPromotion and is reordered here, so an index into it
 * holds only until the next change.
 */
#include "promotion/PromotionPanel.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "platform/DataFolder.h"
#include "platform/GameObject.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/services/IAnalytics.h"
#include "platform/ui/UI.h"
#include "promotion/GetAppPromotion.h"
#include "promotion/PromotionWeb.h"
#include "settings/DataManager.h"

// Only the part after the prefix is changed: "SHOW_" with "My Game" gives "SHOW_My_Game".
std::string PromotionPanel::EventName(const std::string& prefix, const std::string& name) {
    std::string out = prefix + name;
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(prefix.size()), out.end(), ' ', '_');
    return out;
}

uint64_t PromotionPanel::DrawBelow(platform::Random& random, uint64_t n) {
    if (n == 0) return 0;
    // Rejection keeps every value equally likely: draws at or above the largest multiple of n
    // that fits would favour the small remainders.
    const uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % n;
    // For n = 10 the limit is 18446744073709551610, so only the six highest draws are repeated.
    uint64_t x;
    do x = random.NextU64();
    while (x >= limit);
    return x % n;
}

void PromotionPanel::Awake() { BuildDrawList(); }

// Scores 5, 0 and 3 give the indexes {0, 2} and the totals {5, 8}. Skipping scores of zero or less
// keeps the totals strictly rising, which the binary search in FirstPick needs. It appends without
// clearing, so it must run once per panel.
void PromotionPanel::BuildDrawList() {
    const auto& list = GetAppPromotion::Instance(world()).listAppData;
    int64_t total = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].score <= 0) continue;
        total += list[i].score;
        listAppID.push_back(static_cast<int>(i));
        listAppWeight.push_back(total);
    }
}

void PromotionPanel::OnEnable() { FirstPick(); }

void PromotionPanel::FirstPick() {
    const auto& list = GetAppPromotion::Instance(world()).listAppData;
    if (listAppID.empty() || list.empty()) return;
    const uint64_t r = DrawBelow(world().Rng(), static_cast<uint64_t>(listAppWeight.back()));
    // Finds the first total greater than r. With totals {5, 8}, r from 0 to 4 picks the first
    // entry and 5 to 7 the second, matching the scores 5 and 3. As r is below the last total, the
    // search cannot reach the end.
    const auto at = std::upper_bound(listAppWeight.begin(), listAppWeight.end(), static_cast<int64_t>(r));
    currentDataIndex = listAppID[static_cast<size_t>(at - listAppWeight.begin())];
    // The draw list dates from Awake, and the catalogue may have become shorter since.
    if (currentDataIndex < 0 || static_cast<size_t>(currentDataIndex) >= list.size()) return;
    SetupData(list[static_cast<size_t>(currentDataIndex)]);
    timeOutApp = kSecondsPerApp;
}

void PromotionPanel::Update() {
    if (timeOutApp > 0) {
        timeOutApp -= time().deltaTime;
        return;
    }
    Switch();
}

void PromotionPanel::Switch() {
    auto& list = GetAppPromotion::Instance(world()).listAppData;
    if (list.size() <= 1) return;
    std::optional<AppPromotionData> shown;
    if (_hasSetup) {
        // Tries the remembered index first and searches by value only if another record now stands
        // there.
        auto at = static_cast<size_t>(currentDataIndex) < list.size() && list[currentDataIndex] == appData
                      ? list.begin() + currentDataIndex
                      : std::find(list.begin(), list.end(), appData);
        if (at != list.end()) {
            shown = *at;
            list.erase(at);
        }
    }
    currentDataIndex = static_cast<int>(DrawBelow(world().Rng(), list.size()));
    SetupData(list[static_cast<size_t>(currentDataIndex)]);
    timeOutApp = kSecondsPerApp;
    // Put back only after the draw, so the same app cannot be drawn twice running and the new
    // index stays right. From A, B, C with B on show, the draw is over A, C; if C is drawn its
    // index is 1, and the list ends as A, C, B.
    if (shown) list.push_back(std::move(*shown));
}

void PromotionPanel::OnDestroy() {
    if (auto* web = world().Service<platform::HttpClient>(); web && _request) web->Cancel(_request);
}

void PromotionPanel::SetupData(const AppPromotionData& data) {
    if (auto* analytics = world().Service<platform::IAnalytics>()) analytics->LogEvent(EventName("SHOW_", data.name));
    auto* folder = world().Service<platform::DataFolder>();
    dataPath = folder ? folder->Root().string() : std::string();
    appData = data;
    _hasSetup = true;
    // Makes callbacks of earlier set-ups stale. Their downloads are not cancelled here, so a late
    // picture can still be written to the data folder.
    ++_setupSerial;
    if (auto* b = button.Get()) b->SetActive(false);
    if (auto* c = content.Get()) c->SetActive(!ContentWaitsForPicture());
    if (auto* i = icon.Get()) i->picture.reset();
    if (auto* t = textName.Get()) t->text = Caption(data);

    const std::string sub = std::string("/") + Folder() + "/";
    filePath = dataPath + sub + data.id + ".png";
    platform::LogInfo("file Path :" + filePath);
    const auto fileName = promotion::PictureFileName(Folder(), data.id);
    if (!fileName) {
        platform::LogWarning("Promotion picture skipped, the id cannot name a file: \"" + data.id + "\"");
        return;
    }
    const auto file = folder ? folder->Join(*fileName) : std::nullopt;
    std::error_code ec;
    // The error_code overload reports a file system error as false instead of throwing, and the
    // picture is then downloaded.
    if (file && std::filesystem::is_regular_file(*file, ec)) {
        platform::LogInfo("file:///" + dataPath + sub + data.id + ".png");
        LoadCached(*file);
        return;
    }
    Download(data, *fileName);
}

void PromotionPanel::Download(const AppPromotionData& data, const std::string& fileName) {
    auto* web = world().Service<platform::HttpClient>();
    if (!web) return;
    platform::Ref<PromotionPanel> self(this);
    const uint64_t serial = _setupSerial;
    const std::string url = PictureAddress(data);
    _request = promotion::FetchPicture(*web, url, "Promotion picture not downloaded:",
                                       [self, serial, fileName](const platform::HttpResult& result, bool ok) {
                                           auto* panel = self.Get();
                                           if (!panel) return;
                                           // After a newer set-up _request may hold that set-up's
                                           // id, which must stay available for OnDestroy to
                                           // cancel.
                                           if (serial == panel->_setupSerial) panel->_request = 0;
                                           if (!ok) return;
                                           if (auto* folder = panel->world().Service<platform::DataFolder>()) {
                                               if (serial == panel->_setupSerial) {
                                                   panel->filePath = (folder->Root() / fileName).string();
                                                   platform::LogInfo(panel->filePath);
                                               }
                                               // Written whichever record is on show, so the next
                                               // set-up of this app finds the file and skips the
                                               // download.
                                               if (!folder->WriteFile(fileName, result.bytes))
                                                   platform::LogWarning("Cannot write the picture " + fileName);
                                           }
                                           if (serial == panel->_setupSerial) panel->ShowPicture(*result.picture);
                                       });
}

void PromotionPanel::LoadCached(const std::filesystem::path& file) {
    // Decoded off the main loop, like a download: a large cached picture never holds up a frame.
    auto* web = world().Service<platform::HttpClient>();
    if (!web) return;
    platform::Ref<PromotionPanel> self(this);
    const uint64_t serial = _setupSerial;
    _request = web->LoadFile(file, [self, serial, file](const platform::HttpResult& result) {
        auto* panel = self.Get();
        if (!panel || serial != panel->_setupSerial) return;
        panel->_request = 0;
        if (result.picture && !result.picture->Empty())
            panel->ShowPicture(*result.picture);
        else
            platform::LogWarning("Cannot read the picture " + file.string() +
                                 (result.error.empty() ? std::string() : " (" + result.error + ")"));
    });
}

void PromotionPanel::ShowPicture(platform::Picture picture) {
    if (auto* i = icon.Get()) i->picture = std::make_shared<const platform::Picture>(std::move(picture));
    if (auto* c = content.Get()) c->SetActive(true);
    // ButtonAllowed is asked at this moment, so a later change of the setting takes effect with
    // the next picture shown.
    if (auto* b = button.Get(); b && ButtonAllowed()) b->SetActive(true);
}

void PromotionPanel::OnClick() {
    if (auto* analytics = world().Service<platform::IAnalytics>())
        analytics->LogEvent(EventName("CLICK_", appData.name));
    promotion::OpenPromotionLink(world(), appData.link);
}

std::string AppPromotionController::Caption(const AppPromotionData& data) const {
    return "<color=yellow>Install</color>\n" + data.name;
}

bool AppPromotionController::ButtonAllowed() const { return DataManager::ShowCross() == 1; }

void PanelPromotion::Close() { gameObject().SetActive(false); }
