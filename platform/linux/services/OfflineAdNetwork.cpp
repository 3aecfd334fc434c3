/*
 * An offline ad network: the factories return banner and interstitial objects built from the
 * request, and loading either one only writes a log line, so no ad content is ever produced.
 */
#include "platform/linux/services/OfflineAdNetwork.h"

#include "platform/foundation/Log.h"

namespace {

class OfflineBanner : public AdBanner {
public:
    using AdBanner::AdBanner;
    void load() override { systemLog("ads (offline): banner request, no ad"); }
};

class OfflineInterstitial : public AdInterstitial {
public:
    using AdInterstitial::AdInterstitial;
    void load() override { systemLog("ads (offline): interstitial request, no ad"); }
    // Never ready, so a caller that checks readiness before presenting never reaches present,
    // which does nothing anyway.
    bool isReady() const override { return false; }
    void present() override {}
};

}  // namespace

std::shared_ptr<AdBanner> OfflineAdNetwork::createBanner(const AdBannerRequest& request) {
    return std::make_shared<OfflineBanner>(request);
}

std::shared_ptr<AdInterstitial> OfflineAdNetwork::createInterstitial(const AdInterstitialRequest& request) {
    return std::make_shared<OfflineInterstitial>(request);
}
