/*
 * Fills the promotion list from a catalogue document and fetches an icon for each record whose
 * address and id pass the checks. The cached document and any other text go through the same
 * conversion, which replaces the list and queues the downloads on one HTTP client. Update polls
 * that client, so results reach the completion callback on a later frame, where the PNG is written
 * to the data folder. A shared static reference keeps one live instance.
 */
#include "promotion/GetAppPromotion.h"

#include "platform/DataFolder.h"
#include "platform/GameObject.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/services/IOsBridge.h"
#include "promotion/PromotionCatalogue.h"
#include "settings/DataManager.h"

GetAppPromotion::GetAppPromotion() : _http(std::make_unique<platform::HttpClient>()) {}
// Defined here because the header only forward-declares HttpClient, and unique_ptr needs the
// complete type to delete it.
GetAppPromotion::~GetAppPromotion() = default;

GetAppPromotion& GetAppPromotion::Instance(platform::World& world) {
    if (auto* live = _instance.Get()) return *live;
    if (auto* found = world.FindObjectOfType<GetAppPromotion>(true)) {
        _instance = found;
        return *found;
    }
    auto* object = world.CreateObject("GetAppPromotion");
    world.DontDestroyOnLoad(object);
    auto* made = object->AddComponent<GetAppPromotion>();
    _instance = made;
    return *made;
}

void GetAppPromotion::Awake() {
    if (auto* live = _instance.Get(); live && live != this) {
        world().Destroy(this);
        return;
    }
    // Empty when the component was not made through Instance; only an object without a parent is
    // then marked to survive loads.
    if (!_instance) {
        _instance = this;
        if (!gameObject().transform().Parent()) world().DontDestroyOnLoad(&gameObject());
    }
}

void GetAppPromotion::OnDestroy() {
    // A duplicate destroyed by Awake also ends here, and must not clear the reference to the live
    // instance.
    if (_instance.Get() == this) _instance = nullptr;
}

void GetAppPromotion::Update() { _http->Poll(); }

size_t GetAppPromotion::PendingDownloads() const { return _http->Pending(); }

bool GetAppPromotion::WaitForDownloads(std::chrono::milliseconds max) {
    auto until = std::chrono::steady_clock::now() + max;
    while (_http->Pending() > 0) {
        // Recomputed each pass so that all waits share one deadline; a remainder under 1 ms
        // truncates to 0 and ends the loop.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        if (_http->WaitForResults(left)) _http->Poll();
    }
    return _http->Pending() == 0;
}

void GetAppPromotion::GetAppDataFromCache() {
    std::string cached = DataManager::AppPromotionData();
    if (!cached.empty()) ConvertDataToAppData(cached);
}

void GetAppPromotion::ConvertDataToAppData(std::string_view data) {
    if (data.empty()) return;
    platform::LogInfo(data);
    listAppData.clear();
    for (auto& record : promotion::ParseCatalogue(data)) {
        // An installed app is left out of the list, yet its icon is still requested below.
        if (!IsAppInstalled(record.package)) listAppData.push_back(record);
        IEDownloadImage(record.image, record.id);
    }
}

bool GetAppPromotion::IsAppInstalled(const std::string& bundleID) {
    platform::LogInfo(" ********LaunchOtherApp ");
    auto* os = world().Service<platform::IOsBridge>();
    if (!os) {
        platform::LogInfo("exception no OS bridge");
        return false;
    }
    return os->IsAppInstalled(bundleID);
}

void GetAppPromotion::IEDownloadImage(const std::string& url, const std::string& id) {
    platform::LogInfo(url);
    if (!promotion::IsWebAddress(url)) {
        platform::LogWarning("Download refused, not an http or https address: " + url);
        return;
    }
    if (!promotion::IsSafePictureId(id)) {
        platform::LogWarning("Download skipped, the id cannot name a file: \"" + id + "\"");
        return;
    }
    platform::Ref<GetAppPromotion> self(this);
    // The icon is kept re-encoded as PNG; the client encodes it on its decoder thread, so the
    // frame that takes the result only writes the file.
    platform::HttpOptions options;
    options.encodePng = true;
    // The callback copies id and url because the caller's record is gone by the time it runs.
    _http->Get(
        url,
        [self, id, url](const platform::HttpResult& result) {
            auto* holder = self.Get();
            if (result.pictureRefused)
                platform::LogWarning("Icon of " + id + " not kept: " + result.error + " (" + url + ")");
            // Other failures, such as an HTTP 404, end here without a log line.
            if (!holder || !result.error.empty() || !result.picture) return;
            platform::LogInfo("Download done: " + id);
            auto* folder = holder->world().Service<platform::DataFolder>();
            if (!folder) return;
            // An empty PNG short-circuits the write, so it cannot replace an icon cached earlier.
            if (result.png.empty() || !folder->WriteFile("Apps/" + id + ".png", result.png))
                platform::LogWarning("Cannot write the picture of " + id);
        },
        options);
}
