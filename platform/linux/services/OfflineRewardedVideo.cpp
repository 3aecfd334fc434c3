/*
 * An offline rewarded-video client: every call writes one log line and no ad is loaded or shown.
 * The delegate passed to start is dropped, so no callback ever comes.
 */
#include "platform/linux/services/OfflineRewardedVideo.h"

#include "platform/foundation/Log.h"

void OfflineRewardedVideo::start(const std::string& appId, const std::string& signature, RewardedVideoDelegate*) {
    // Logs only whether each value is empty, so neither the app id nor the signature reaches the
    // log.
    systemLog("rewarded video (offline): started, app id %s, signature %s", appId.empty() ? "unset" : "set",
              signature.empty() ? "unset" : "set");
}

void OfflineRewardedVideo::showInterstitial(const std::string& location) {
    systemLog("rewarded video (offline): no interstitial for \"%s\"", location.c_str());
}

void OfflineRewardedVideo::cacheRewardedVideo(const std::string& location) {
    systemLog("rewarded video (offline): no video to load for \"%s\"", location.c_str());
}

// Always false, so a caller that waits for a cached video never goes on to show one.
bool OfflineRewardedVideo::hasRewardedVideo(const std::string&) { return false; }

void OfflineRewardedVideo::showRewardedVideo(const std::string& location) {
    systemLog("rewarded video (offline): no video to show for \"%s\"", location.c_str());
}
