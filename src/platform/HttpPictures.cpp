// The picture step of HttpClient, shared by the desktop client (on its decoder thread) and the
// browser's (in the fetch's callback, there being no other thread).
//
// Guarantees: bytes that start like a picture are checked against kDownloadedPictureLimits from
// their header before the decoder sees them; a refusal is an error of the result, so every caller
// that reports a failed picture reports it once, with the reason.
#include "platform/Http.h"

#include "platform/InputFile.h"

namespace platform {

void DecodeResultPicture(HttpResult& result, const HttpClient::PictureDecoder& decode, const std::atomic<bool>& cancel,
                         bool encodePng, const std::filesystem::path& file) {
    if (!file.empty()) {
        std::string bytes;
        const InputFileStatus status = ReadInputFile(file, kMaxPictureFileBytes, bytes);
        if (status != InputFileStatus::Ok) {
            result.error = "Cannot read the picture " + file.string() + ": " +
                           DescribeInputFileStatus(status, kMaxPictureFileBytes);
            return;
        }
        result.bytes.assign(bytes.begin(), bytes.end());
        if (!LooksLikePicture(result.bytes)) {
            result.error = "The file " + file.string() + " is not a PNG or JPEG picture";
            result.bytes.clear();
            return;
        }
    }
    if (const std::string problem = PictureShapeProblem(result.bytes, kDownloadedPictureLimits); !problem.empty()) {
        result.error = "Picture refused before decoding: " + problem;
        result.pictureRefused = true;
    } else {
        result.picture =
            decode ? decode(result.bytes, cancel) : DecodePicture(result.bytes, kDownloadedPictureLimits, &cancel);
        if (result.picture && encodePng) result.png = EncodePng(*result.picture);
    }
    // A file's bytes are the caller's already; only the picture is news.
    if (!file.empty()) result.bytes.clear();
}

}  // namespace platform
