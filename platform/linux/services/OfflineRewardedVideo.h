#pragma once
// The rewarded-video network with no connection: it starts, has nothing to
// show and never calls its delegate. Calls are logged (never the signature).

#include "platform/linux/services/RewardedVideoNetwork.h"

class OfflineRewardedVideo : public RewardedVideoNetwork {
public:
    void start(const std::string& appId, const std::string& signature, RewardedVideoDelegate* delegate) override;
    void showInterstitial(const std::string& location) override;
    void cacheRewardedVideo(const std::string& location) override;
    bool hasRewardedVideo(const std::string& location) override;
    void showRewardedVideo(const std::string& location) override;
};
