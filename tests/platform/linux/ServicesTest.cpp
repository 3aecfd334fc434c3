/*
 * Tests the replaceable service slots for analytics, ads and rewarded video. A recording
 * implementation is installed with a setter, and the free functions and accessors route through
 * it. Setting nullptr brings back the offline implementation, which only logs. Further cases check
 * objects that outlive their service or are dropped by their own delegate during a callback.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/linux/services/AdNetwork.h"
#include "platform/linux/services/Analytics.h"
#include "platform/linux/services/OfflineAdNetwork.h"
#include "platform/linux/services/OfflineRewardedVideo.h"
#include "platform/linux/services/RecordingAdNetwork.h"
#include "platform/linux/services/RecordingAnalytics.h"
#include "platform/linux/services/RecordingRewardedVideo.h"
#include "tests/support/LogCapture.h"

namespace {

TEST(AnalyticsTest, HitsGoThroughTheInstalledServiceUntilItIsRemoved) {
    auto recorder = std::make_shared<RecordingAnalytics>();
    setAnalyticsService(recorder);
    sendAnalyticsEvent("/Kestrova/app", "launch");
    analyticsService()->setDispatchInterval(30);
    std::shared_ptr<AnalyticsTracker> tracker = analyticsService()->trackerWithTrackingId("tracking-from-settings");
    EXPECT_EQ(analyticsService()->defaultTracker(), tracker);
    sendAnalyticsScreenView("/Kestrova");
    // After removal, events go to the offline service, which logs them, so the recorder keeps only
    // the two hits sent while it was installed.
    setAnalyticsService(nullptr);

    LogCapture log;
    sendAnalyticsEvent("/Kestrova/app", "newuser");
    EXPECT_TRUE(log.contains("analytics (offline): event \"/Kestrova/app\" \"newuser\""));

    ASSERT_EQ(recorder->hits().size(), 2u);
    EXPECT_EQ(recorder->dispatchInterval(), 30);
    EXPECT_EQ(recorder->eventCount("/Kestrova/app", "launch"), 1);
    // The first event is sent before any tracker exists and so has an empty tracking id. The
    // screen view is sent after trackerWithTrackingId made that tracker the default, so it carries
    // its id.
    EXPECT_EQ(recorder->hits()[0].trackingId, "");
    const AnalyticsHit& view = recorder->hits()[1];
    EXPECT_EQ(view.kind, AnalyticsHit::Kind::ScreenView);
    EXPECT_EQ(view.screenName, "/Kestrova");
    EXPECT_EQ(view.trackingId, "tracking-from-settings");
}

TEST(AnalyticsTest, TrackerThatOutlivesItsServiceSendsNothing) {
    std::shared_ptr<AnalyticsTracker> tracker;
    {
        auto recorder = std::make_shared<RecordingAnalytics>();
        tracker = recorder->trackerWithTrackingId("id");
    }
    // There is no expectation here: the test passes if sending through a tracker whose recorder
    // has been destroyed returns normally.
    tracker->sendEvent("/Kestrova/app", "launch");
}

TEST(AdNetworkTest, OfflineNetworkKeepsBannerPlacesButHasNoAds) {
    LogCapture log;
    OfflineAdNetwork network;
    AdBannerRequest request;
    request.frame = CGRectMake(80, 0, 320, 50);
    // The offline banner keeps the frame it was created with and its hidden state, although
    // loading finds no ad.
    std::shared_ptr<AdBanner> banner = network.createBanner(request);
    banner->load();
    banner->setHidden(true);
    EXPECT_EQ(banner->frame(), request.frame);
    EXPECT_TRUE(banner->isHidden());
    std::shared_ptr<AdInterstitial> interstitial = network.createInterstitial({});
    interstitial->load();
    EXPECT_FALSE(interstitial->isReady());
    EXPECT_TRUE(log.contains("banner request, no ad"));
    EXPECT_TRUE(log.contains("interstitial request, no ad"));
}

// Drops its only reference to the interstitial from inside the callback.
class DroppingDelegate : public AdInterstitialDelegate {
public:
    void interstitialDidReport(AdInterstitial&, InterstitialEvent event) override {
        events.push_back(event);
        // Resetting held here destroys the delegate's only reference while the interstitial is
        // still calling into the delegate.
        held.reset();
    }
    std::shared_ptr<AdInterstitial> held;
    std::vector<InterstitialEvent> events;
};

TEST(AdNetworkTest, DelegateMayDropTheInterstitialThatReportsToIt) {
    DroppingDelegate delegate;
    RecordingAdNetwork network;
    AdInterstitialRequest request;
    request.delegate = &delegate;
    delegate.held = network.createInterstitial(request);
    // Clearing the network's list leaves delegate.held as the only owner. The temporary from
    // lock() keeps the interstitial alive until the end of the fire statement, and then it is
    // destroyed, which expired() confirms.
    std::weak_ptr<RecordingInterstitial> watched = network.interstitials[0];
    network.interstitials.clear();
    watched.lock()->fire(InterstitialEvent::Dismissed);
    EXPECT_EQ(delegate.events, std::vector<InterstitialEvent>{InterstitialEvent::Dismissed});
    EXPECT_TRUE(watched.expired());
}

TEST(RewardedVideoTest, OfflineNetworkNeverLogsTheSignatureAndHasNoVideo) {
    LogCapture log;
    OfflineRewardedVideo network;
    // The log must record that a signature was set without ever containing its value.
    network.start("0123456789abcdef01234567", "secret-signature", nullptr);
    network.cacheRewardedVideo(kRewardedVideoHomeLocation);
    EXPECT_FALSE(network.hasRewardedVideo(kRewardedVideoHomeLocation));
    EXPECT_TRUE(log.contains("signature set"));
    EXPECT_FALSE(log.contains("secret-signature"));
}

class CountingVideoDelegate : public RewardedVideoDelegate {
public:
    void rewardedVideoDidDisplay(const std::string&) override { ++displayed; }
    void rewardedVideoDidDismiss(const std::string&) override { ++dismissed; }
    void rewardedVideoDidComplete(const std::string&, int reward) override { rewards += reward; }
    int displayed = 0, dismissed = 0, rewards = 0;
};

TEST(RewardedVideoTest, RecordingNetworkRecordsCallsAndFiresCallbacks) {
    auto network = std::make_shared<RecordingRewardedVideo>();
    setRewardedVideoNetwork(network);
    CountingVideoDelegate delegate;
    rewardedVideoNetwork()->start("app", "signature", &delegate);
    // videoReady is set by the test and decides what hasRewardedVideo answers.
    network->videoReady = true;
    EXPECT_TRUE(rewardedVideoNetwork()->hasRewardedVideo(kRewardedVideoHomeLocation));
    rewardedVideoNetwork()->showRewardedVideo(kRewardedVideoHomeLocation);
    network->fireDisplay();
    network->fireComplete(7);
    network->fireDismiss();
    setRewardedVideoNetwork(nullptr);

    // Only calls made through the network interface are recorded; the fire methods are not. After
    // removal, hasRewardedVideo goes to the offline network, answers false and adds nothing to
    // calls.
    EXPECT_EQ(network->calls, (std::vector<std::string>{"start", "hasRewardedVideo Home Screen",
                                                         "showRewardedVideo Home Screen"}));
    EXPECT_EQ(network->signature, "signature");
    EXPECT_EQ(delegate.displayed, 1);
    EXPECT_EQ(delegate.dismissed, 1);
    EXPECT_EQ(delegate.rewards, 7);
    EXPECT_FALSE(rewardedVideoNetwork()->hasRewardedVideo(kRewardedVideoHomeLocation));
}

}  // namespace
