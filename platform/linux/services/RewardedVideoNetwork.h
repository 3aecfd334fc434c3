#pragma once
// Client of the interstitial and rewarded-video ad network. Every call names a
// location; the game only uses the network's home-screen location.

#include <memory>
#include <string>

extern const char* const kRewardedVideoHomeLocation;

class RewardedVideoDelegate {
public:
    virtual ~RewardedVideoDelegate() = default;
    // Called on the main thread; the completion comes once per fully watched video.
    virtual void rewardedVideoDidDisplay(const std::string& location) = 0;
    virtual void rewardedVideoDidDismiss(const std::string& location) = 0;
    virtual void rewardedVideoDidComplete(const std::string& location, int reward) = 0;
};

class RewardedVideoNetwork {
public:
    virtual ~RewardedVideoNetwork() = default;
    // The signature is a secret: clients pass it on and never log it.
    virtual void start(const std::string& appId, const std::string& signature, RewardedVideoDelegate* delegate) = 0;
    virtual void showInterstitial(const std::string& location) = 0;
    virtual void cacheRewardedVideo(const std::string& location) = 0;
    virtual bool hasRewardedVideo(const std::string& location) = 0;
    virtual void showRewardedVideo(const std::string& location) = 0;
};

// The installed client, or the offline one when none is installed.
std::shared_ptr<RewardedVideoNetwork> rewardedVideoNetwork();
// Installs a client (nothing: back to the offline default).
void setRewardedVideoNetwork(std::shared_ptr<RewardedVideoNetwork> network);
