/*
 * The offline leaderboard's reports: each calls its completion at once, on the caller's thread,
 * with the same unavailable message.
 */
#include "platform/linux/services/OfflineLeaderboard.h"

namespace {
constexpr const char* kUnavailable = "The leaderboard service is not available.";
}

void OfflineLeaderboard::reportScore(const std::string&, int64_t, Completion completion) {
    // A null completion is skipped; the category and value are ignored either way.
    if (completion) completion(std::string(kUnavailable));
}

void OfflineLeaderboard::reportAchievement(const std::string&, double, Completion completion) {
    if (completion) completion(std::string(kUnavailable));
}
