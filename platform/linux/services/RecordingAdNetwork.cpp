/*
 * A test ad network that keeps each banner and interstitial it makes, so a test can inspect or
 * drive them afterwards.
 */
#include "platform/linux/services/RecordingAdNetwork.h"

std::shared_ptr<AdBanner> RecordingAdNetwork::createBanner(const AdBannerRequest& request) {
    // While refusing, it returns null and records nothing, so tests can exercise callers that get
    // no banner.
    if (refuseBanners) return nullptr;
    banners.push_back(std::make_shared<RecordingBanner>(request));
    return banners.back();
}

std::shared_ptr<AdInterstitial> RecordingAdNetwork::createInterstitial(const AdInterstitialRequest& request) {
    interstitials.push_back(std::make_shared<RecordingInterstitial>(request));
    return interstitials.back();
}
