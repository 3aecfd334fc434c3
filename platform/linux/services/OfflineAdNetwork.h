#pragma once
// A banner ad network with no connection: banners and interstitials exist and
// keep their frame and visibility, but no ad ever arrives, so banners stay empty
// and interstitials are never ready. Requests are logged.

#include "platform/linux/services/AdNetwork.h"

class OfflineAdNetwork : public AdNetwork {
public:
    std::shared_ptr<AdBanner> createBanner(const AdBannerRequest& request) override;
    std::shared_ptr<AdInterstitial> createInterstitial(const AdInterstitialRequest& request) override;
};
