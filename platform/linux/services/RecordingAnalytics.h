#pragma once
// An analytics service for tests: keeps every hit it is given, in order.

#include <string>
#include <vector>

#include "platform/linux/services/Analytics.h"

class RecordingAnalytics : public AnalyticsService {
public:
    void dispatch(const AnalyticsHit& hit) override { hits_.push_back(hit); }

    const std::vector<AnalyticsHit>& hits() const { return hits_; }
    // How many events with this category and action were sent.
    int eventCount(const std::string& category, const std::string& action) const;

private:
    std::vector<AnalyticsHit> hits_;
};
