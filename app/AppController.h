#pragma once
// The game's application. At launch it signs the player in to the leaderboard
// when there is one, makes the store-purchase handler the store's transaction
// observer, sets up analytics, sets up the view and the director, counts the
// launch for the rating prompt, reports it to analytics and starts the
// rewarded-video network; the title opens once the view has its size (or,
// for the launcher's --level, that level at once).
//
// The life cycle: coming back marks the game as resumed (a running level then
// opens its pause screen at its next frame) and asks the ad network for an
// interstitial and a rewarded video; a return to the foreground counts a use
// for the rating prompt. A completed rewarded video pays 100 coins. Escape is
// the back key of the screen shown; on the title it quits.
//
// The director is never covered here: alerts are drawn by the engine and
// there is no leaderboard view, so no modal view holds the director back.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/DirectorApp.h"
#include "platform/linux/services/RewardedVideoNetwork.h"

class AnalyticsTracker;

class AppController : public DirectorApp, public RewardedVideoDelegate {
public:
    // Level 0 opens the title; 1..60 opens that level at once.
    explicit AppController(int32_t firstLevel = 0) : firstLevel_(firstLevel) {}

    // Registers the classes the game finds by name (its screens and its levels);
    // once, before the application launches.
    static void registerClasses();
    // Bundle files the game cannot run without.
    static std::vector<std::string> requiredBundleFiles();
    // Whether the level (1..60) has a level class to be played with.
    static bool levelAvailable(int32_t level);

    void applicationDidBecomeActive() override;
    void applicationWillEnterForeground() override;
    bool applicationDidRequestBack() override;

    void rewardedVideoDidDisplay(const std::string& location) override;
    void rewardedVideoDidDismiss(const std::string& location) override;
    void rewardedVideoDidComplete(const std::string& location, int reward) override;

    // The analytics tracker made at launch.
    AnalyticsTracker* tracker() const { return tracker_.get(); }

protected:
    void willLaunch() override;
    void didLaunch() override;
    CCScene* firstScene(CGSize window) override;

private:
    int32_t firstLevel_;
    std::shared_ptr<AnalyticsTracker> tracker_;
};
