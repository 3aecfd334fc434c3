/*
 * Defines the home location name and keeps the process-wide rewarded-video client, which is the
 * offline one until another is installed.
 */
#include "platform/linux/services/RewardedVideoNetwork.h"

#include "platform/linux/services/OfflineRewardedVideo.h"
#include "platform/linux/services/ServiceSlot.h"

const char* const kRewardedVideoHomeLocation = "Home Screen";

namespace {
ServiceSlot<RewardedVideoNetwork, OfflineRewardedVideo>& slot() {
    static ServiceSlot<RewardedVideoNetwork, OfflineRewardedVideo> network;
    return network;
}
}  // namespace

std::shared_ptr<RewardedVideoNetwork> rewardedVideoNetwork() { return slot().current(); }

// Installing null empties the slot, so the next lookup builds a fresh offline client.
void setRewardedVideoNetwork(std::shared_ptr<RewardedVideoNetwork> network) { slot().install(std::move(network)); }
