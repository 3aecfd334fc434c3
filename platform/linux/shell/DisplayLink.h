#pragma once
// The display-synchronised frame timer. A display link calls its callback once
// every `frameInterval` display refreshes (60 a second) while it is in a run
// loop; the run loop holds it from addToRunLoop() until invalidate().
//
// The window shell drives the run loop from a monotonic 60 Hz clock; the
// headless shell and tests from a virtual clock that advances one refresh
// (1/60 s) per frame.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"

class RunLoop;

constexpr int kDisplayRefreshRate = 60;

class DisplayLink : public Object {
public:
    using Callback = std::function<void(DisplayLink* link)>;

    // A new link (autoreleased), not yet in a run loop.
    static DisplayLink* displayLinkWithCallback(Callback callback);
    const char* className() const override { return "CADisplayLink"; }

    // Display refreshes between calls; values below 1 count as 1.
    int frameInterval() const { return frameInterval_; }
    void setFrameInterval(int refreshes);

    // The display time of the refresh that made the latest call, in seconds;
    // 0 before the first call.
    double timestamp() const { return timestamp_; }

    // Puts the link into the run loop, which retains it; it first fires at the
    // next refresh.
    void addToRunLoop(RunLoop& runLoop);
    // Takes the link out of its run loop: it never fires again.
    void invalidate();
    bool isValid() const { return runLoop_ != nullptr; }

private:
    friend class RunLoop;
    void refresh(double timestamp, int refreshesPassed);

    Callback callback_;
    int frameInterval_ = 1;
    int refreshesSinceFire_ = 0;
    bool fired_ = false;
    double timestamp_ = 0;
    RunLoop* runLoop_ = nullptr;
};

// The run loop of one thread: the display links it fires.
class RunLoop {
public:
    // The calling thread's run loop.
    static RunLoop& current();

    // Display refreshes up to the one at the given display time: every link in
    // the loop counts them and fires (once) when its interval has come round.
    // Links added or invalidated by a callback take effect from the next
    // refresh.
    void displayRefresh(double timestamp, int refreshesPassed = 1);
    std::size_t displayLinkCount() const { return links_.size(); }

private:
    friend class DisplayLink;
    void add(DisplayLink* link);
    void remove(DisplayLink* link);

    std::vector<Ref<DisplayLink>> links_;
    // The room of the last refresh's copy of the links, used again by the next.
    std::vector<Ref<DisplayLink>> spareCopy_;
};

// A display clock that advances only when told: refresh n is at n / 60 s.
class VirtualDisplayClock {
public:
    // Advances one refresh.
    void tick() { ++refreshes_; }
    // Advances one refresh and lets the run loop fire its links.
    void advance(RunLoop& runLoop = RunLoop::current());
    std::uint64_t refreshes() const { return refreshes_; }
    double now() const { return static_cast<double>(refreshes_) / kDisplayRefreshRate; }

private:
    std::uint64_t refreshes_ = 0;
};
