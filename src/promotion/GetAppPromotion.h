// GetAppPromotion: the catalogue of the maker's other apps that the promotion panels show. One
// per process (found or created on first use, it survives scene loads).
//
// The list is filled from the catalogue document (PromotionCatalogue.h): at start-up from the
// copy cached in the settings, later from the remote configuration. Apps already installed are
// left out; every entry's icon is downloaded and cached as "Apps/<id>.png" in the data folder,
// installed or not.
// Guarantees (downloads take remote data, so they are guarded): only http and https addresses
// are fetched; an id that could not safely name a file ("", "../x", "/etc/x", "a/b", odd
// characters) keeps its record but skips its download; a refused download writes one log line.
// Fetches are size-capped and time-limited by the web client and complete on the main loop, so
// no frame waits on them. The pictures are re-encoded as PNG before they are written.
// Assumes: main thread; the data folder and OS bridge services may be absent (no downloads /
// nothing counts as installed).
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/ProcessStatics.h"
#include "platform/Ref.h"
#include "promotion/AppPromotionData.h"

namespace platform {
class HttpClient;
}

class GetAppPromotion : public platform::Component {
public:
    static GetAppPromotion& Instance(platform::World& world);

    // Shared with the panels, which reorder it in place.
    std::vector<AppPromotionData> listAppData;

    // Converts the document cached in the settings, when there is one.
    void GetAppDataFromCache();
    // Clears and refills the list from `data`, and starts every entry's icon download; an empty
    // `data` changes nothing.
    void ConvertDataToAppData(std::string_view data);
    bool IsAppInstalled(const std::string& bundleID);
    // Fetches `url` and caches the picture as "Apps/<id>.png"; see the guarantees above.
    void IEDownloadImage(const std::string& url, const std::string& id);

    // Downloads started and not finished.
    size_t PendingDownloads() const;
    // For tests and tools: waits up to `max` for every download to finish and runs their
    // completions; true when none is left. The game itself never waits.
    bool WaitForDownloads(std::chrono::milliseconds max);

    GetAppPromotion();
    ~GetAppPromotion() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::unique_ptr<platform::HttpClient> _http;
    static inline platform::Ref<GetAppPromotion> _instance;
    static inline const bool _resetInstance =
        platform::ProcessStatics::Register("GetAppPromotion::_instance", _instance);
};
