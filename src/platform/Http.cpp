// HttpClient on libcurl's multi interface, driven by one worker thread.
//
// Guarantees: the worker alone touches curl handles; the owner's calls only queue work under
// the mutex and wake the worker (curl_multi_wakeup), so Get, Cancel and Poll never block on the
// network. Transfers run side by side, so one stalled server cannot hold up the others. The body
// cap is enforced twice: by CURLOPT_MAXFILESIZE when the server announces a length, and in the
// write callback for everything else (chunked bodies, decompressed bodies). Aborting a transfer
// is removing its handle from the multi handle, which is immediate; CURLOPT_QUICK_EXIT keeps a
// name lookup still running in curl's resolver thread from delaying that.
// Pictures are decoded on a second thread, off the main loop and off the transfer worker, so a
// large picture neither stalls a frame nor delays the transfers running beside it.
// Nothing of curl is started before the first request: a run that never goes online (no remote
// configuration, no catalogue) then never loads the TLS library's state or starts the two
// threads, a few megabytes of a windowed run's memory; a LoadFile starts the decoder thread alone.
// libcurl itself is opened with the first request (platform/SharedLibrary.h), not at start-up: it
// links some thirty libraries. Where it cannot be loaded, every request ends with the reason.
// Assumes: curl_global_init is done once, here, before any other thread uses curl, and the owner
// makes its calls from one thread.
#include "platform/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/SharedLibrary.h"

namespace platform {
namespace {

// The functions of libcurl this client calls, bound once by LoadCurl.
struct CurlFunctions {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
};

struct LoadedCurl {
    CurlFunctions functions;
    std::string problem;
};

LoadedCurl LoadCurl() {
    LoadedCurl out;
    SharedLibrary library(IRONMOOR_CURL_LIBRARY);
    CurlFunctions& f = out.functions;
    const bool bound =
        library.Bind(f.global_init, "curl_global_init") & library.Bind(f.easy_init, "curl_easy_init") &
        library.Bind(f.easy_setopt, "curl_easy_setopt") & library.Bind(f.easy_getinfo, "curl_easy_getinfo") &
        library.Bind(f.easy_strerror, "curl_easy_strerror") & library.Bind(f.easy_cleanup, "curl_easy_cleanup") &
        library.Bind(f.multi_init, "curl_multi_init") & library.Bind(f.multi_add_handle, "curl_multi_add_handle") &
        library.Bind(f.multi_remove_handle, "curl_multi_remove_handle") &
        library.Bind(f.multi_perform, "curl_multi_perform") & library.Bind(f.multi_info_read, "curl_multi_info_read") &
        library.Bind(f.multi_poll, "curl_multi_poll") & library.Bind(f.multi_wakeup, "curl_multi_wakeup") &
        library.Bind(f.multi_cleanup, "curl_multi_cleanup");
    if (!bound) out.problem = "HTTP is not available: " + library.Problem();
    return out;
}

// The process's libcurl, loaded on the first call; null when it cannot be (`problem` says why).
const CurlFunctions* Curl(std::string* problem = nullptr) {
    static const LoadedCurl loaded = LoadCurl();
    if (problem) *problem = loaded.problem;
    return loaded.problem.empty() ? &loaded.functions : nullptr;
}

struct Transfer {
    uint64_t id = 0;
    std::string url;
    HttpOptions options;
    bool refused = false;
    CURL* easy = nullptr;
    std::vector<uint8_t> body;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

struct Finished {
    uint64_t id = 0;
    HttpResult result;
    bool encodePng = false;
    // Set for LoadFile: the decoder reads this file first.
    std::filesystem::path file;
};

struct PendingRequest {
    HttpClient::Completion done;
    bool onWorker = false;
    // The transfer has not ended yet (counted in the process-wide tally of transfers).
    bool inFlight = true;
};

// Every client's transfers that have not ended, for WaitForAllTransfers.
struct TransferTally {
    std::mutex mutex;
    std::condition_variable idle;
    size_t count = 0;
    void Add() {
        std::lock_guard lock(mutex);
        ++count;
    }
    void Ended(size_t n = 1) {
        {
            std::lock_guard lock(mutex);
            count -= std::min(count, n);
        }
        idle.notify_all();
    }
};
TransferTally& Tally() {
    static TransferTally tally;
    return tally;
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (transfer->body.size() + n > transfer->options.maxBodyBytes) {
        transfer->tooLarge = true;
        return 0;  // makes curl abort with CURLE_WRITE_ERROR
    }
    transfer->body.insert(transfer->body.end(), data, data + n);
    return n;
}

std::string ErrorText(const Transfer& transfer, CURLcode code) {
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return "Response body larger than " + std::to_string(transfer.options.maxBodyBytes) + " bytes";
    const std::string detail = transfer.errorBuffer[0] ? transfer.errorBuffer : Curl()->easy_strerror(code);
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return "Timed out: " + detail;
        case CURLE_TOO_MANY_REDIRECTS:
            return "Too many redirects (more than " + std::to_string(transfer.options.maxRedirects) + ")";
        case CURLE_UNSUPPORTED_PROTOCOL: return "Unsupported address: " + detail;
        default: return detail;
    }
}

CURL* CreateEasy(Transfer& transfer) {
    const CurlFunctions& curl = *Curl();
    CURL* easy = curl.easy_init();
    if (!easy) return nullptr;
    const HttpOptions& o = transfer.options;
    curl.easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(easy, CURLOPT_MAXREDIRS, o.maxRedirects);
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs);
    curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, o.totalTimeoutMs);
    curl.easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, o.lowSpeedBytesPerSec);
    curl.easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, o.lowSpeedSeconds);
    curl.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
    curl.easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl.easy_setopt(easy, CURLOPT_USERAGENT, "Ironmoor");
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    curl.easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    return easy;
}

HttpResult BuildResult(Transfer& transfer, CURLcode code) {
    HttpResult result;
    if (transfer.refused) {
        result.error = "Unsupported address (only http and https are fetched): " + transfer.url;
        return result;
    }
    if (transfer.easy) Curl()->easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &result.status);
    if (code != CURLE_OK) {
        result.error = ErrorText(transfer, code);
        if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) return result;
    } else if (result.status >= 400) {
        result.error = "HTTP " + std::to_string(result.status);
    }
    result.bytes = std::move(transfer.body);
    result.text.assign(result.bytes.begin(), result.bytes.end());
    return result;
}

}  // namespace

struct HttpClient::State {
    mutable std::mutex mutex;
    std::condition_variable resultsReady;
    std::deque<std::unique_ptr<Transfer>> incoming;
    std::vector<uint64_t> cancelled;
    std::deque<Finished> finished;
    std::unordered_map<uint64_t, PendingRequest> pending;
    uint64_t nextId = 1;
    bool stopping = false;

    CURLM* multi = nullptr;
    std::thread worker;

    PictureDecoder decode;
    std::deque<Finished> toDecode;
    std::condition_variable decodeReady;
    std::atomic<bool> cancelDecode{false};
    std::thread decoder;

    // Starts curl and the two threads on the first request (false, with the reason, when curl
    // cannot be loaded); the decoder alone for a file.
    bool EnsureStarted(std::string& problem);
    void EnsureDecoder();
    void Run();
    void RunDecoder();
    // Hands a finished transfer on: to the decoder when it is a picture, else to its completion.
    void Complete(uint64_t id, HttpResult result, bool encodePng);
    void Deliver(uint64_t id, HttpResult result);
    uint64_t AddPending(Completion done, bool onWorker);
};

void HttpClient::State::Complete(uint64_t id, HttpResult result, bool encodePng) {
    if (!result.error.empty() || !LooksLikePicture(result.bytes)) return Deliver(id, std::move(result));
    {
        std::lock_guard lock(mutex);
        toDecode.push_back({id, std::move(result), encodePng, {}});
    }
    decodeReady.notify_one();
}

void HttpClient::State::RunDecoder() {
    for (;;) {
        Finished next;
        {
            std::unique_lock lock(mutex);
            decodeReady.wait(lock, [&] { return stopping || !toDecode.empty(); });
            if (stopping) return;
            next = std::move(toDecode.front());
            toDecode.pop_front();
            // A request cancelled while it waited is not decoded at all.
            if (!pending.contains(next.id)) continue;
        }
        DecodeResultPicture(next.result, decode, cancelDecode, next.encodePng, next.file);
        if (cancelDecode) return;
        Deliver(next.id, std::move(next.result));
    }
}

void HttpClient::State::Deliver(uint64_t id, HttpResult result) {
    std::unique_lock lock(mutex);
    auto it = pending.find(id);
    if (it == pending.end()) return;  // cancelled meanwhile
    // The destructor has begun: it has counted this transfer as ended, and no completion runs now.
    if (stopping) return;
    it->second.inFlight = false;
    if (!it->second.onWorker) {
        finished.push_back({id, std::move(result), false, {}});
        lock.unlock();
        resultsReady.notify_all();
        Tally().Ended();
        return;
    }
    Completion done = std::move(it->second.done);
    pending.erase(it);
    lock.unlock();
    if (done) done(result);
    Tally().Ended();
}

void HttpClient::State::Run() {
    const CurlFunctions& curl = *Curl();
    std::unordered_map<uint64_t, std::unique_ptr<Transfer>> active;
    auto finish = [&](Transfer& transfer, CURLcode code) {
        HttpResult result = BuildResult(transfer, code);
        if (transfer.easy) {
            curl.multi_remove_handle(multi, transfer.easy);
            curl.easy_cleanup(transfer.easy);
            transfer.easy = nullptr;
        }
        const uint64_t id = transfer.id;
        const bool encodePng = transfer.options.encodePng;
        active.erase(id);
        Complete(id, std::move(result), encodePng);
    };

    for (;;) {
        std::deque<std::unique_ptr<Transfer>> starting;
        std::vector<uint64_t> dropping;
        {
            std::lock_guard lock(mutex);
            if (stopping) break;
            starting.swap(incoming);
            dropping.swap(cancelled);
        }
        for (uint64_t id : dropping) {
            auto it = active.find(id);
            if (it == active.end()) continue;
            curl.multi_remove_handle(multi, it->second->easy);
            curl.easy_cleanup(it->second->easy);
            active.erase(it);
        }
        for (auto& next : starting) {
            Transfer& transfer = *next;
            const uint64_t id = transfer.id;
            active.emplace(id, std::move(next));
            if (transfer.refused) {
                finish(transfer, CURLE_UNSUPPORTED_PROTOCOL);
                continue;
            }
            transfer.easy = CreateEasy(transfer);
            if (!transfer.easy || curl.multi_add_handle(multi, transfer.easy) != CURLM_OK)
                finish(transfer, CURLE_OUT_OF_MEMORY);
        }

        int running = 0;
        curl.multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl.multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl.easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            const CURLcode code = message->data.result;
            if (transfer) finish(*transfer, code);
        }
        curl.multi_poll(multi, nullptr, 0, 1000, nullptr);
    }

    for (auto& [id, transfer] : active) {
        if (!transfer->easy) continue;
        curl.multi_remove_handle(multi, transfer->easy);
        curl.easy_cleanup(transfer->easy);
    }
}

void HttpClient::State::EnsureDecoder() {
    if (!decoder.joinable()) decoder = std::thread([this] { RunDecoder(); });
}

bool HttpClient::State::EnsureStarted(std::string& problem) {
    EnsureDecoder();
    if (multi) return true;
    const CurlFunctions* curl = Curl(&problem);
    if (!curl) return false;
    static std::once_flag curlReady;
    std::call_once(curlReady, [curl] { curl->global_init(CURL_GLOBAL_DEFAULT); });
    multi = curl->multi_init();
    if (!multi) {
        problem = "HTTP is not available: curl_multi_init failed";
        return false;
    }
    worker = std::thread([this] { Run(); });
    return true;
}

uint64_t HttpClient::State::AddPending(Completion done, bool onWorker) {
    // Counted before the worker can see the request: a refused address ends at once, and an end
    // counted before its start would leave the tally one too high for good.
    Tally().Add();
    std::lock_guard lock(mutex);
    const uint64_t id = nextId++;
    pending.emplace(id, PendingRequest{std::move(done), onWorker});
    return id;
}

HttpClient::HttpClient(PictureDecoder decoder) : _state(std::make_unique<State>()) {
    _state->decode = std::move(decoder);
}

HttpClient::~HttpClient() {
    size_t dropped = 0;
    {
        std::lock_guard lock(_state->mutex);
        _state->stopping = true;
        for (auto& [id, request] : _state->pending) dropped += request.inFlight ? 1 : 0;
    }
    Tally().Ended(dropped);
    _state->cancelDecode = true;
    _state->decodeReady.notify_all();
    if (_state->decoder.joinable()) _state->decoder.join();
    if (!_state->multi) return;
    Curl()->multi_wakeup(_state->multi);
    _state->worker.join();
    Curl()->multi_cleanup(_state->multi);
}

uint64_t HttpClient::Get(std::string url, Completion done, HttpOptions options) {
    return Start(std::move(url), std::move(done), options, false);
}

uint64_t HttpClient::GetOnWorker(std::string url, Completion done, HttpOptions options) {
    return Start(std::move(url), std::move(done), options, true);
}

uint64_t HttpClient::Start(std::string url, Completion done, HttpOptions options, bool onWorker) {
    auto transfer = std::make_unique<Transfer>();
    transfer->refused = !IsWebAddress(url);
    transfer->url = std::move(url);
    transfer->options = options;
    // A refused address needs no transfer, so no curl: it ends as soon as it is asked for (the
    // picker asks for its list with no address set). A completion meant for the worker still
    // waits for it.
    if (transfer->refused && !onWorker) {
        const uint64_t id = _state->AddPending(std::move(done), false);
        _state->Deliver(id, BuildResult(*transfer, CURLE_UNSUPPORTED_PROTOCOL));
        return id;
    }
    std::string problem;
    const bool started = _state->EnsureStarted(problem);
    const uint64_t id = _state->AddPending(std::move(done), onWorker);
    if (!started) {
        // Ends as a refused address does: through Poll, or at once for a completion on the worker.
        HttpResult result;
        result.error = problem;
        _state->Deliver(id, std::move(result));
        return id;
    }
    {
        std::lock_guard lock(_state->mutex);
        transfer->id = id;
        _state->incoming.push_back(std::move(transfer));
    }
    Curl()->multi_wakeup(_state->multi);
    return id;
}

uint64_t HttpClient::LoadFile(std::filesystem::path file, Completion done) {
    _state->EnsureDecoder();
    const uint64_t id = _state->AddPending(std::move(done), false);
    {
        std::lock_guard lock(_state->mutex);
        _state->toDecode.push_back({id, {}, false, std::move(file)});
    }
    _state->decodeReady.notify_one();
    return id;
}

void HttpClient::Cancel(uint64_t id) {
    {
        std::lock_guard lock(_state->mutex);
        auto it = _state->pending.find(id);
        if (it == _state->pending.end()) return;
        bool inFlight = it->second.inFlight;
        _state->pending.erase(it);
        if (_state->multi) _state->cancelled.push_back(id);
        if (inFlight) Tally().Ended();
    }
    // A file's decode has no transfer to abort: the decoder skips it.
    if (_state->multi) Curl()->multi_wakeup(_state->multi);
}

void HttpClient::Poll() {
    // Nearly every frame has nothing to hand over; a deque allocates even empty, so none is made.
    {
        std::lock_guard lock(_state->mutex);
        if (_state->finished.empty()) return;
    }
    std::deque<Finished> ready;
    {
        std::lock_guard lock(_state->mutex);
        ready.swap(_state->finished);
    }
    for (Finished& item : ready) {
        Completion done;
        {
            // Looked up one by one: an earlier completion may have cancelled a later one.
            std::lock_guard lock(_state->mutex);
            auto it = _state->pending.find(item.id);
            if (it == _state->pending.end()) continue;
            done = std::move(it->second.done);
            _state->pending.erase(it);
        }
        if (done) done(item.result);
    }
}

size_t HttpClient::Pending() const {
    std::lock_guard lock(_state->mutex);
    return _state->pending.size();
}

bool HttpClient::WaitForAllTransfers(std::chrono::milliseconds max) {
    auto& tally = Tally();
    std::unique_lock lock(tally.mutex);
    // Headless runs ask before every frame, nearly always with nothing in flight: answered
    // without reading the clock, which a timed wait does first.
    if (tally.count == 0) return true;
    return tally.idle.wait_for(lock, max, [&] { return tally.count == 0; });
}

bool HttpClient::WaitForResults(std::chrono::milliseconds max) {
    std::unique_lock lock(_state->mutex);
    return _state->resultsReady.wait_for(lock, max, [&] { return !_state->finished.empty(); });
}

}  // namespace platform
