#pragma once
// The usage-analytics client: a process-wide service that hands out trackers,
// and trackers that build event and screen-view hits. Every hit is
// fire-and-forget: the game reads no result and sees no failure.

#include <memory>
#include <string>

struct AnalyticsHit {
    enum class Kind { Event, ScreenView };
    Kind kind = Kind::Event;
    std::string trackingId;
    std::string category;    // events only
    std::string action;      // events only
    std::string screenName;  // the tracker's screen name when the hit was built
};

class AnalyticsService;

class AnalyticsTracker {
public:
    AnalyticsTracker(std::weak_ptr<AnalyticsService> service, std::string trackingId);

    const std::string& trackingId() const { return trackingId_; }
    const std::string& screenName() const { return screenName_; }
    void setScreenName(std::string name) { screenName_ = std::move(name); }

    // An event with a category and an action, no label and no value.
    void sendEvent(const std::string& category, const std::string& action);
    void sendScreenView();

private:
    void send(AnalyticsHit hit);

    std::weak_ptr<AnalyticsService> service_;
    std::string trackingId_;
    std::string screenName_;
};

// Services are owned through shared_ptr (trackers keep a weak link back).
class AnalyticsService : public std::enable_shared_from_this<AnalyticsService> {
public:
    virtual ~AnalyticsService() = default;

    void setDispatchInterval(double seconds) { dispatchInterval_ = seconds; }
    double dispatchInterval() const { return dispatchInterval_; }

    // A new tracker for the id; it becomes the default tracker.
    std::shared_ptr<AnalyticsTracker> trackerWithTrackingId(const std::string& trackingId);
    // The tracker hits go through: the last one created, or one without an id before that.
    std::shared_ptr<AnalyticsTracker> defaultTracker();

    // Hands one finished hit to the transport.
    virtual void dispatch(const AnalyticsHit& hit) = 0;

private:
    double dispatchInterval_ = 0;
    std::shared_ptr<AnalyticsTracker> defaultTracker_;
};

// The installed service, or the offline one when none is installed.
std::shared_ptr<AnalyticsService> analyticsService();
// Installs a service (nothing: back to the offline default).
void setAnalyticsService(std::shared_ptr<AnalyticsService> service);

// The game's two kinds of hit, through the default tracker.
void sendAnalyticsEvent(const std::string& category, const std::string& action);
void sendAnalyticsScreenView(const std::string& screenName);
