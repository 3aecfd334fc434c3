#include "platform/linux/shell/DisplayLink.h"

#include <algorithm>
#include <utility>

DisplayLink* DisplayLink::displayLinkWithCallback(Callback callback) {
    return createAutoreleased<DisplayLink>([&](DisplayLink* link) {
        link->callback_ = std::move(callback);
        return link->init();
    });
}

void DisplayLink::setFrameInterval(int refreshes) { frameInterval_ = std::max(refreshes, 1); }

void DisplayLink::addToRunLoop(RunLoop& runLoop) {
    if (runLoop_) return;
    runLoop_ = &runLoop;
    runLoop.add(this);
}

void DisplayLink::invalidate() {
    if (RunLoop* loop = std::exchange(runLoop_, nullptr)) loop->remove(this);
}

void DisplayLink::refresh(double timestamp, int refreshesPassed) {
    if (fired_ && (refreshesSinceFire_ += refreshesPassed) < frameInterval_) return;
    fired_ = true;
    refreshesSinceFire_ = 0;
    timestamp_ = timestamp;
    if (callback_) callback_(this);
}

RunLoop& RunLoop::current() {
    thread_local RunLoop loop;
    return loop;
}

void RunLoop::add(DisplayLink* link) { links_.emplace_back(link); }

void RunLoop::remove(DisplayLink* link) {
    auto found = std::find_if(links_.begin(), links_.end(), [&](const Ref<DisplayLink>& l) { return l.get() == link; });
    if (found != links_.end()) links_.erase(found);
}

void RunLoop::displayRefresh(double timestamp, int refreshesPassed) {
    // The copy keeps every link alive through its callback, whatever the
    // callbacks add or invalidate. It takes the room of the last copy (a
    // refresh within a callback makes its own), so a refresh allocates nothing.
    std::vector<Ref<DisplayLink>> links;
    links.swap(spareCopy_);
    links.assign(links_.begin(), links_.end());
    for (const Ref<DisplayLink>& link : links) {
        if (link->runLoop_ == this) link->refresh(timestamp, refreshesPassed);
    }
    links.clear();
    spareCopy_.swap(links);
}

void VirtualDisplayClock::advance(RunLoop& runLoop) {
    tick();
    runLoop.displayRefresh(now());
}
