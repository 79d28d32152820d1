// AdShowResult: how a shown video ad ended; only Finished earns the reward.
#pragma once

namespace platform {

enum class AdShowResult { Failed = 0, Skipped = 1, Finished = 2 };

// The result's name as the game logs it: "Failed", "Skipped" or "Finished" ("Unknown" otherwise).
inline const char* AdShowResultName(AdShowResult result) {
    switch (result) {
        case AdShowResult::Failed: return "Failed";
        case AdShowResult::Skipped: return "Skipped";
        case AdShowResult::Finished: return "Finished";
    }
    return "Unknown";
}

}  // namespace platform
