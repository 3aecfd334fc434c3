#pragma once
// A rewarded-video network for tests: records its calls in order (as
// "start", "showInterstitial <location>", "cacheRewardedVideo <location>",
// "hasRewardedVideo <location>", "showRewardedVideo <location>"), answers
// readiness as the test sets it and fires the delegate's callbacks on request.

#include <string>
#include <vector>

#include "platform/linux/services/RewardedVideoNetwork.h"

class RecordingRewardedVideo : public RewardedVideoNetwork {
public:
    void start(const std::string& appId, const std::string& signature, RewardedVideoDelegate* delegate) override;
    void showInterstitial(const std::string& location) override;
    void cacheRewardedVideo(const std::string& location) override;
    bool hasRewardedVideo(const std::string& location) override;
    void showRewardedVideo(const std::string& location) override;

    // The callbacks the network would send for a video at the home-screen location.
    void fireDisplay();
    void fireDismiss();
    void fireComplete(int reward);

    bool videoReady = false;
    std::string appId;
    std::string signature;
    RewardedVideoDelegate* delegate = nullptr;
    std::vector<std::string> calls;
};
