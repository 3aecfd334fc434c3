#pragma once
// Identifiers of the outside services (analytics, ad networks, the store).
// They belong to whoever ships the game and are never part of the source: the
// launcher reads them from its own configuration and sets them before the
// system starts. Empty by default, which the offline clients accept.

#include <string>

struct ServiceSettings {
    std::string analyticsTrackingId;
    std::string rewardedVideoAppId;
    // A secret: passed to the rewarded-video network only, never logged.
    std::string rewardedVideoSignature;
    std::string generalAdUnitId;
    std::string chineseBannerSlot;
    std::string chineseInterstitialSlot;
    std::string chinesePublisherId;
    // The game's id in the store, for the link to its review page.
    std::string storeAppId;
};

ServiceSettings serviceSettings();
void setServiceSettings(ServiceSettings settings);
