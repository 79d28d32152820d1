// HttpClient: asynchronous GET requests for the game's web lists, pictures and remote settings.
//
// Guarantees: only http:// and https:// addresses are fetched, also after redirects (anything else
// completes with an error and never reaches the network); TLS certificates are verified; every
// request is bounded by a connect timeout, a total timeout, a low-speed abort, a redirect limit
// and a body size cap. Each request completes exactly once unless cancelled: Get's completion runs
// inside Poll on the thread that calls Poll (the main loop), never inside Get itself. Cancel
// guarantees that a Get completion never runs afterwards. The destructor aborts transfers in
// flight at once and runs no further completion.
// Pictures are decoded on a thread of their own, so a slow picture never holds up other transfers
// nor a frame, and the destructor cancels a decode in progress rather than waiting for it. Before
// a picture is decoded its size is read from its header and checked against
// kDownloadedPictureLimits (4 megapixels): a picture past them, or whose bytes cannot hold a
// picture of its size, is refused undecoded and completes with an error saying why. LoadFile
// reads and decodes a picture file of the data folder the same way, off the main loop, and
// WaitForAllTransfers waits for those decodes too.
// Assumes: the owner calls Poll regularly (the engine does, once a frame); completions are short.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Picture.h"

namespace platform {

struct HttpOptions {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    // A transfer slower than this many bytes a second for lowSpeedSeconds is aborted.
    long lowSpeedBytesPerSec = 64;
    long lowSpeedSeconds = 5;
    size_t maxBodyBytes = 8 * 1024 * 1024;
    long maxRedirects = 3;
    // A picture, once decoded, is also encoded again as PNG (HttpResult::png), on the decoder
    // thread: for callers that keep a picture only in that form.
    bool encodePng = false;
};

struct HttpResult {
    // Empty on success; otherwise says what went wrong ("HTTP 404", "Timed out: ...").
    std::string error;
    // The HTTP status of the last response, 0 when none arrived.
    long status = 0;
    std::string text;
    std::vector<uint8_t> bytes;
    // Decoded when the request succeeded and the bytes are a PNG or JPEG picture.
    std::optional<Picture> picture;
    // The picture encoded as PNG, when HttpOptions::encodePng asked for it.
    std::vector<uint8_t> png;
    // The bytes start like a picture but were refused before decoding (past the limits, or too
    // short for their size); `error` says why.
    bool pictureRefused = false;
};

// True for the addresses HttpClient fetches: "http://" or "https://" in any letter case.
bool IsWebAddress(std::string_view url);

class HttpClient {
public:
    using Completion = std::function<void(const HttpResult&)>;
    // Decodes a downloaded picture; must give up soon after `cancel` becomes true.
    using PictureDecoder =
        std::function<std::optional<Picture>(std::span<const uint8_t> bytes, const std::atomic<bool>& cancel)>;

    // `decoder` replaces DecodePicture (for tests that need a decode of a known length).
    explicit HttpClient(PictureDecoder decoder = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET; `done` runs inside a later Poll. Returns the request's id (never 0).
    uint64_t Get(std::string url, Completion done, HttpOptions options = {});
    // Starts a GET whose `done` runs on a web thread as soon as the transfer ends, for
    // services whose design wants their completion off the main loop; `done` must only touch
    // thread-safe state. Cancel stops it unless it has already started.
    uint64_t GetOnWorker(std::string url, Completion done, HttpOptions options = {});
    // Reads a picture file and decodes it off the main loop, under the limits of downloads (the
    // data folder's pictures are copies of downloads); `done` runs inside a later Poll with the
    // picture, or with an error. The file's bytes are not kept in the result. Returns the
    // request's id, which Cancel takes.
    uint64_t LoadFile(std::filesystem::path file, Completion done);
    // Drops a request: its transfer is aborted and its completion never runs.
    void Cancel(uint64_t id);
    // Runs the completions of the requests that have finished since the last Poll.
    void Poll();
    // Requests started and neither completed nor cancelled yet.
    size_t Pending() const;
    // Blocks until no transfer or picture decode of any client in the process is under way (their
    // completions may still wait for Poll) or `max` has passed; true when none is. Headless runs call it between
    // frames, so that what a run does cannot depend on how fast the network answers.
    static bool WaitForAllTransfers(std::chrono::milliseconds max);
    // Blocks until a completion is ready for Poll or `max` has passed; true when one is ready.
    // For tools and tests: the game itself never blocks on the network.
    bool WaitForResults(std::chrono::milliseconds max);

private:
    struct State;
    uint64_t Start(std::string url, Completion done, HttpOptions options, bool onWorker);

    std::unique_ptr<State> _state;
};

// The picture step of a finished request (both clients run it where it cannot hold up a frame):
// reads `file` first when given (LoadFile), refuses bytes past kDownloadedPictureLimits from their
// header (error and pictureRefused set), decodes with `decode` (DecodePicture when empty) and
// encodes again as PNG when `encodePng`.
void DecodeResultPicture(HttpResult& result, const HttpClient::PictureDecoder& decode, const std::atomic<bool>& cancel,
                         bool encodePng, const std::filesystem::path& file = {});

}  // namespace platform
