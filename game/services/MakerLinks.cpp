/*
 * Builds placeholder store and social addresses. gameStorePageUrl prefers the app page built from
 * the settings' store id and falls back to the maker's page when that id is not all digits.
 */
#include "game/services/MakerLinks.h"

#include <algorithm>
#include <cctype>

#include "platform/linux/services/ServiceSettings.h"

std::string makerSocialPageUrl(bool first) {
    return first ? "https://example.com/kestrova/social/like" : "https://example.com/kestrova/social/share";
}

std::string makerStorePageUrl(const std::string& bundleIdentifier) {
    // Any identifier containing the maker's prefix, anywhere in it, gets the maker's own listing.
    return bundleIdentifier.find("com.quindoral") != std::string::npos ? "https://example.com/apps/maker/quindoral"
                                                                       : "https://example.com/apps/maker";
}

std::string storeAppPageUrl(const std::string& storeId) {
    // A non-empty id of digits only, such as "123", is appended to the link; "12a" gives no
    // address.
    const bool digits = !storeId.empty() && std::all_of(storeId.begin(), storeId.end(), [](unsigned char c) {
        return std::isdigit(c) != 0;
    });
    return digits ? "https://example.com/apps/id" + storeId : std::string();
}

std::string gameStorePageUrl() {
    const std::string own = storeAppPageUrl(serviceSettings().storeAppId);
    return own.empty() ? makerStorePageUrl(kGameBundleIdentifier) : own;
}
