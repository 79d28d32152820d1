// HttpClient in the browser: every request is a fetch by the page itself (emscripten's fetch
// library), so it follows the browser's rules on origins, cookies and certificates.
//
// The limits are the desktop client's: only http:// and https:// addresses leave the game (a
// relative address is the page's own origin, which the caller resolves first); the total
// time-out is the request's; a body larger than the cap is aborted as soon as the browser reports
// the size (the announced length or the bytes so far) and is refused again on arrival. The
// browser follows redirects itself and never to another scheme; it has no connect or low-speed
// time-out of its own, so the total time-out bounds both.
// There is one thread: the browser calls back between frames. A Get's completion still waits for
// the next Poll, as on the desktop; a GetOnWorker completion runs in the browser's callback.
// Pictures (and LoadFile's files) are decoded there too, between frames, under the same limits.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "platform/Http.h"

namespace platform {
namespace {

size_t& InFlight() {
    static size_t count = 0;
    return count;
}

}  // namespace

struct HttpClient::State {
    // A request whose answer nobody waits for any more (cancelled, too large, its client gone) stays
    // alive until the browser calls back: closing a fetch in flight does not stop the browser from
    // writing into it later, so a fetch is only ever closed from its own final callback.
    struct Request {
        uint64_t id = 0;
        State* owner = nullptr;  // null once detached
        HttpOptions options;
        emscripten_fetch_t* fetch = nullptr;
    };

    struct Pending {
        Completion done;
        bool onWorker = false;
        Request* request = nullptr;  // null once its fetch has ended
    };
    std::unordered_map<uint64_t, Pending> pending;
    std::deque<std::pair<uint64_t, HttpResult>> finished;
    uint64_t nextId = 1;
    // Pictures are decoded as they arrive: there is no other thread to hand them to.
    PictureDecoder decoder;

    // The fetch behind `id` no longer reports to this client; `result`, when given, is its answer.
    void Detach(uint64_t id) {
        auto it = pending.find(id);
        if (it == pending.end() || !it->second.request) return;
        it->second.request->owner = nullptr;
        it->second.request = nullptr;
        --InFlight();
    }

    void Deliver(uint64_t id, HttpResult result) {
        auto it = pending.find(id);
        if (it == pending.end()) return;
        if (it->second.onWorker) {
            Completion done = std::move(it->second.done);
            pending.erase(it);
            if (done) done(result);
            return;
        }
        finished.emplace_back(id, std::move(result));
    }

    static std::string TooLarge(const HttpOptions& options) {
        return "Response body larger than " + std::to_string(options.maxBodyBytes) + " bytes";
    }

    static void OnProgress(emscripten_fetch_t* fetch) {
        auto* request = static_cast<Request*>(fetch->userData);
        if (!request->owner) return;
        const uint64_t announced = fetch->totalBytes, sofar = fetch->dataOffset + fetch->numBytes;
        if (std::max(announced, sofar) <= request->options.maxBodyBytes) return;
        HttpResult result;
        result.status = fetch->status;
        result.error = TooLarge(request->options);
        State* owner = request->owner;
        owner->Detach(request->id);
        owner->Deliver(request->id, std::move(result));
    }
    static void OnSuccess(emscripten_fetch_t* fetch) { Finish(fetch, false); }
    static void OnError(emscripten_fetch_t* fetch) { Finish(fetch, true); }
    static void Finish(emscripten_fetch_t* fetch, bool failed) {
        std::unique_ptr<Request> request(static_cast<Request*>(fetch->userData));
        State* owner = request->owner;
        if (!owner) {
            emscripten_fetch_close(fetch);
            return;
        }
        HttpResult result;
        result.status = fetch->status;
        const bool tooLarge = fetch->numBytes > request->options.maxBodyBytes;
        if (tooLarge) {
            result.error = TooLarge(request->options);
        } else if (result.status >= 400) {
            result.error = "HTTP " + std::to_string(result.status);
        } else if (failed || result.status == 0) {
            result.status = 0;
            result.error = "Fetch failed (timed out, refused or blocked by the browser): " + std::string(fetch->url);
        }
        if (!tooLarge && (result.error.empty() || result.status >= 400) && fetch->data) {
            const auto* data = reinterpret_cast<const uint8_t*>(fetch->data);
            result.bytes.assign(data, data + fetch->numBytes);
            result.text.assign(result.bytes.begin(), result.bytes.end());
            if (result.error.empty() && LooksLikePicture(result.bytes)) {
                const std::atomic<bool> never{false};
                DecodeResultPicture(result, owner->decoder, never, request->options.encodePng);
            }
        }
        const uint64_t id = request->id;
        owner->Detach(id);
        emscripten_fetch_close(fetch);
        owner->Deliver(id, std::move(result));
    }
};

HttpClient::HttpClient(PictureDecoder decoder) : _state(std::make_unique<State>()) {
    _state->decoder = std::move(decoder);
}

HttpClient::~HttpClient() {
    for (auto& [id, pending] : _state->pending) _state->Detach(id);
}

uint64_t HttpClient::Get(std::string url, Completion done, HttpOptions options) {
    return Start(std::move(url), std::move(done), options, false);
}

uint64_t HttpClient::GetOnWorker(std::string url, Completion done, HttpOptions options) {
    return Start(std::move(url), std::move(done), options, true);
}

uint64_t HttpClient::Start(std::string url, Completion done, HttpOptions options, bool onWorker) {
    const uint64_t id = _state->nextId++;
    if (!IsWebAddress(url)) {
        // Never inside Get itself: the answer waits for the next Poll, whichever kind of Get.
        HttpResult refused;
        refused.error = "Unsupported address (only http and https are fetched): " + url;
        _state->pending.emplace(id, State::Pending{std::move(done), false, nullptr});
        _state->finished.emplace_back(id, std::move(refused));
        return id;
    }
    auto* request = new State::Request{id, _state.get(), options, nullptr};
    _state->pending.emplace(id, State::Pending{std::move(done), onWorker, request});
    ++InFlight();
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned>(std::max(1L, options.totalTimeoutMs));
    attr.userData = request;
    attr.onsuccess = State::OnSuccess;
    attr.onerror = State::OnError;
    attr.onprogress = State::OnProgress;
    request->fetch = emscripten_fetch(&attr, url.c_str());
    return id;
}

uint64_t HttpClient::LoadFile(std::filesystem::path file, Completion done) {
    // Read and decoded at once, there being no other thread; the answer waits for the next Poll.
    const uint64_t id = _state->nextId++;
    HttpResult result;
    const std::atomic<bool> never{false};
    DecodeResultPicture(result, _state->decoder, never, false, file);
    _state->pending.emplace(id, State::Pending{std::move(done), false, nullptr});
    _state->finished.emplace_back(id, std::move(result));
    return id;
}

void HttpClient::Cancel(uint64_t id) {
    _state->Detach(id);
    _state->pending.erase(id);
    std::erase_if(_state->finished, [id](const auto& f) { return f.first == id; });
}

void HttpClient::Poll() {
    std::deque<std::pair<uint64_t, HttpResult>> ready;
    ready.swap(_state->finished);
    for (auto& [id, result] : ready) {
        auto it = _state->pending.find(id);
        if (it == _state->pending.end()) continue;
        Completion done = std::move(it->second.done);
        _state->pending.erase(it);
        if (done) done(result);
    }
}

size_t HttpClient::Pending() const { return _state->pending.size(); }

// The browser's event loop cannot be waited on from inside a frame: these answer at once.
bool HttpClient::WaitForAllTransfers(std::chrono::milliseconds) { return InFlight() == 0; }

bool HttpClient::WaitForResults(std::chrono::milliseconds) { return !_state->finished.empty(); }

}  // namespace platform
