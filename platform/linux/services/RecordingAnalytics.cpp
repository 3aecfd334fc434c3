/*
 * Counts the recorded hits with a linear scan over the list, which is kept in order.
 */
#include "platform/linux/services/RecordingAnalytics.h"

int RecordingAnalytics::eventCount(const std::string& category, const std::string& action) const {
    int count = 0;
    for (const AnalyticsHit& hit : hits_)
        if (hit.kind == AnalyticsHit::Kind::Event && hit.category == category && hit.action == action) ++count;
    return count;
}
