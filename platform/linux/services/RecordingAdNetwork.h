#pragma once
// A banner ad network for tests: keeps every banner and interstitial it made,
// counts their loads and presentations, lets the test decide readiness and
// fire the interstitial callbacks, and can refuse to make banners.

#include <memory>
#include <vector>

#include "platform/linux/services/AdNetwork.h"

class RecordingBanner : public AdBanner {
public:
    using AdBanner::AdBanner;
    void load() override { ++loadCount; }
    int loadCount = 0;
};

class RecordingInterstitial : public AdInterstitial {
public:
    using AdInterstitial::AdInterstitial;
    void load() override { ++loadCount; }
    bool isReady() const override { return ready; }
    void present() override { ++presentCount; }
    // Delivers a callback to the delegate, as the network would.
    void fire(InterstitialEvent event) { report(event); }

    bool ready = false;
    int loadCount = 0;
    int presentCount = 0;
};

class RecordingAdNetwork : public AdNetwork {
public:
    std::shared_ptr<AdBanner> createBanner(const AdBannerRequest& request) override;
    std::shared_ptr<AdInterstitial> createInterstitial(const AdInterstitialRequest& request) override;

    bool refuseBanners = false;
    std::vector<std::shared_ptr<RecordingBanner>> banners;
    std::vector<std::shared_ptr<RecordingInterstitial>> interstitials;
};
