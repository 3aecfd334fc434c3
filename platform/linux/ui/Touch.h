#pragma once
// Touches as the platform reports them: one object per finger (or the mouse)
// that keeps its identity from the moment it begins until it ends or is
// cancelled, and is never reused for another finger.

#include <cstddef>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class Touch : public Object {
public:
    const char* className() const override { return "UITouch"; }
    std::string description() const override;

    // Locations in the view's points, origin at the top left.
    CGPoint locationInView() const { return location_; }
    CGPoint previousLocationInView() const { return previousLocation_; }
    TouchPhase phase() const { return phase_; }
    unsigned tapCount() const { return tapCount_; }
    // Seconds on the shell's clock when the touch last changed.
    double timestamp() const { return timestamp_; }

    // The shell's side: a new touch, and each change to it.
    static Touch* touchAt(CGPoint location, double timestamp);
    void update(TouchPhase phase, CGPoint location, double timestamp);

private:
    CGPoint location_;
    CGPoint previousLocation_;
    TouchPhase phase_ = TouchPhase::Began;
    unsigned tapCount_ = 1;
    double timestamp_ = 0;
};

// A set of touches, each held once, in the order they were added. Copying a
// set copies its membership (the touches are shared).
class TouchSet {
public:
    TouchSet() = default;
    explicit TouchSet(Touch* touch) { add(touch); }

    void add(Touch* touch);
    void remove(Touch* touch);
    bool contains(const Touch* touch) const;
    std::size_t count() const { return touches_.size(); }
    bool empty() const { return touches_.empty(); }
    // Some member, or nothing when the set is empty.
    Touch* anyObject() const { return touches_.empty() ? nullptr : touches_.front().get(); }

    auto begin() const { return touches_.begin(); }
    auto end() const { return touches_.end(); }

private:
    std::vector<Ref<Touch>> touches_;
};

// The event a set of touches arrived with: every touch on the screen.
class TouchEvent {
public:
    TouchEvent(double timestamp, TouchSet allTouches) : timestamp_(timestamp), allTouches_(std::move(allTouches)) {}
    double timestamp() const { return timestamp_; }
    const TouchSet& allTouches() const { return allTouches_; }

private:
    double timestamp_;
    TouchSet allTouches_;
};

// What receives touch events: the window's root view.
class TouchResponder {
public:
    virtual ~TouchResponder() = default;
    virtual void touchesBegan(const TouchSet& touches, const TouchEvent* event) = 0;
    virtual void touchesMoved(const TouchSet& touches, const TouchEvent* event) = 0;
    virtual void touchesEnded(const TouchSet& touches, const TouchEvent* event) = 0;
    virtual void touchesCancelled(const TouchSet& touches, const TouchEvent* event) = 0;
};
