/*
 * Builds analytics hits and routes them to the installed service. A tracker stamps each hit with
 * its tracking id and current screen name, then passes it to its service's dispatch if the service
 * still exists. The service keeps a single default tracker, which the two free send functions use.
 * The service comes from a slot that falls back to the offline implementation.
 */
#include "platform/linux/services/Analytics.h"

#include "platform/linux/services/OfflineAnalytics.h"
#include "platform/linux/services/ServiceSlot.h"

namespace {
ServiceSlot<AnalyticsService, OfflineAnalytics>& slot() {
    static ServiceSlot<AnalyticsService, OfflineAnalytics> analytics;
    return analytics;
}
}  // namespace

AnalyticsTracker::AnalyticsTracker(std::weak_ptr<AnalyticsService> service, std::string trackingId)
    : service_(std::move(service)), trackingId_(std::move(trackingId)) {}

void AnalyticsTracker::sendEvent(const std::string& category, const std::string& action) {
    AnalyticsHit hit;
    hit.kind = AnalyticsHit::Kind::Event;
    hit.category = category;
    hit.action = action;
    send(std::move(hit));
}

void AnalyticsTracker::sendScreenView() {
    AnalyticsHit hit;
    hit.kind = AnalyticsHit::Kind::ScreenView;
    send(std::move(hit));
}

void AnalyticsTracker::send(AnalyticsHit hit) {
    hit.trackingId = trackingId_;
    // The screen name is read at send time, so a later setScreenName does not change hits already
    // sent.
    hit.screenName = screenName_;
    // A tracker that outlived its service sends nothing.
    if (std::shared_ptr<AnalyticsService> service = service_.lock()) service->dispatch(hit);
}

std::shared_ptr<AnalyticsTracker> AnalyticsService::trackerWithTrackingId(const std::string& trackingId) {
    // This tracker replaces the previous default; trackers already handed out keep their own ids.
    // If no shared_ptr owns the service, weak_from_this is empty and the tracker sends nothing.
    defaultTracker_ = std::make_shared<AnalyticsTracker>(weak_from_this(), trackingId);
    return defaultTracker_;
}

std::shared_ptr<AnalyticsTracker> AnalyticsService::defaultTracker() {
    // Created on first use with an empty tracking id.
    if (!defaultTracker_) defaultTracker_ = std::make_shared<AnalyticsTracker>(weak_from_this(), std::string());
    return defaultTracker_;
}

std::shared_ptr<AnalyticsService> analyticsService() { return slot().current(); }

void setAnalyticsService(std::shared_ptr<AnalyticsService> service) { slot().install(std::move(service)); }

void sendAnalyticsEvent(const std::string& category, const std::string& action) {
    analyticsService()->defaultTracker()->sendEvent(category, action);
}

void sendAnalyticsScreenView(const std::string& screenName) {
    std::shared_ptr<AnalyticsTracker> tracker = analyticsService()->defaultTracker();
    // The name stays on the default tracker, so later events carry it too.
    tracker->setScreenName(screenName);
    tracker->sendScreenView();
}
