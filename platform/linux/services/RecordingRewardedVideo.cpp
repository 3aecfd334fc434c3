/*
 * A test rewarded-video client: each call appends a text entry to calls, and start also keeps its
 * arguments. The fire methods play the network's callbacks into the delegate that start stored.
 */
#include "platform/linux/services/RecordingRewardedVideo.h"

void RecordingRewardedVideo::start(const std::string& id, const std::string& secret, RewardedVideoDelegate* target) {
    appId = id;
    // Kept so a test can check that the signature was passed through.
    signature = secret;
    delegate = target;
    calls.push_back("start");
}

void RecordingRewardedVideo::showInterstitial(const std::string& location) {
    calls.push_back("showInterstitial " + location);
}

void RecordingRewardedVideo::cacheRewardedVideo(const std::string& location) {
    calls.push_back("cacheRewardedVideo " + location);
}

bool RecordingRewardedVideo::hasRewardedVideo(const std::string& location) {
    calls.push_back("hasRewardedVideo " + location);
    // Records the query first, then answers with whatever the test has set.
    return videoReady;
}

void RecordingRewardedVideo::showRewardedVideo(const std::string& location) {
    calls.push_back("showRewardedVideo " + location);
}

void RecordingRewardedVideo::fireDisplay() {
    // Does nothing before start or after a start with a null delegate; every fired callback names
    // the home location.
    if (delegate) delegate->rewardedVideoDidDisplay(kRewardedVideoHomeLocation);
}

void RecordingRewardedVideo::fireDismiss() {
    if (delegate) delegate->rewardedVideoDidDismiss(kRewardedVideoHomeLocation);
}

void RecordingRewardedVideo::fireComplete(int reward) {
    if (delegate) delegate->rewardedVideoDidComplete(kRewardedVideoHomeLocation, reward);
}
