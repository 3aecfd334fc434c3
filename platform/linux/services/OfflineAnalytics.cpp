/*
 * Writes each analytics hit to the system log instead of sending it, choosing the logged fields by
 * the hit's kind.
 */
#include "platform/linux/services/OfflineAnalytics.h"

#include "platform/foundation/Log.h"

void OfflineAnalytics::dispatch(const AnalyticsHit& hit) {
    if (hit.kind == AnalyticsHit::Kind::Event) {
        systemLog("analytics (offline): event \"%s\" \"%s\"", hit.category.c_str(), hit.action.c_str());
    } else {
        systemLog("analytics (offline): screen view \"%s\"", hit.screenName.c_str());
    }
}
