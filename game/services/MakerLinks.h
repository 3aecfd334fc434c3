#pragma once
// The web addresses the title screen, the cross-promotion panel and the
// level-end screen's "Share" use: the maker's pages on two social networks,
// its page in the store, the store's page of one app and the game's own. All
// are neutral placeholders until real pages exist.

#include <string>

// The game's own bundle identifier.
inline constexpr const char* kGameBundleIdentifier = "com.quindoral.kestrova";

std::string makerSocialPageUrl(bool first);
// The maker's store page; builds of the maker's own identifier link to its
// own listing, other builds to the general one.
std::string makerStorePageUrl(const std::string& bundleIdentifier);
// The store page of an app by its store id; empty for an id of anything but digits.
std::string storeAppPageUrl(const std::string& storeId);
// The game's own store page: its page by the store id of the settings, or the
// maker's page while no store id is set.
std::string gameStorePageUrl();
