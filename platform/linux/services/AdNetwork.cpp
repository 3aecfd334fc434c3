/*
 * Keeps one replaceable network slot per ad network kind, each falling back to the offline
 * network, and gives each interstitial event a readable name.
 */
#include "platform/linux/services/AdNetwork.h"

#include "platform/linux/services/OfflineAdNetwork.h"
#include "platform/linux/services/ServiceSlot.h"

namespace {

using Slot = ServiceSlot<AdNetwork, OfflineAdNetwork>;

Slot& slot(AdNetworkKind kind) {
    static Slot general;
    static Slot chineseLanguage;
    // Both slots are created on first use. Any kind other than General gets the Chinese-language
    // slot.
    return kind == AdNetworkKind::General ? general : chineseLanguage;
}

}  // namespace

std::shared_ptr<AdNetwork> adNetwork(AdNetworkKind kind) { return slot(kind).current(); }

void setAdNetwork(AdNetworkKind kind, std::shared_ptr<AdNetwork> network) { slot(kind).install(std::move(network)); }

const char* interstitialEventName(InterstitialEvent event) {
    switch (event) {
        case InterstitialEvent::Loaded: return "interstitial loaded";
        case InterstitialEvent::LoadFailed: return "interstitial failed to load";
        case InterstitialEvent::WillPresent: return "interstitial will present";
        case InterstitialEvent::Presented: return "interstitial presented";
        case InterstitialEvent::PresentFailed: return "interstitial failed to present";
        case InterstitialEvent::Dismissed: return "interstitial dismissed";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "interstitial event";
}
