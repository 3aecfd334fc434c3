#pragma once
// The analytics service with no transport: nothing leaves the machine, each hit
// becomes one line of the system log.

#include "platform/linux/services/Analytics.h"

class OfflineAnalytics : public AnalyticsService {
public:
    void dispatch(const AnalyticsHit& hit) override;
};
