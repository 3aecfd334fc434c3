#pragma once
// The action model: an action changes a target over time. It is started on a
// target, stepped once per frame with the delta time, asked whether it is
// done, and stopped when it is.
//
// CCAction is the protocol every action follows; CCFiniteTimeAction adds a
// duration; CCActionInterval turns the elapsed time into a progress from 0 to 1
// and hands it to update(). Action families derive from these and override
// their operations.
//
// Copies: copy() answers a new, unstarted action (+1 reference, the caller
// owns it) of the same class with the configured parameters only, never the
// running state. Every concrete action class overrides it.

#include <cstdint>
#include <string>

#include "engine/core/ccTypes.h"
#include "platform/foundation/Object.h"

class CCAction : public Object {
public:
    static CCAction* action();

    bool init() override;
    const char* className() const override { return "CCAction"; }
    // "<Name = 0x... | Tag = n>"
    std::string description() const override;
    virtual CCAction* copy() const;

    virtual void startWithTarget(Object* target);
    virtual void stop();
    virtual bool isDone() const;
    // One frame with the delta time (seconds).
    virtual void step(ccTime dt);
    // Applies the change for a progress from 0 to 1.
    virtual void update(ccTime t);

    int64_t tag() const { return tag_; }
    void setTag(int64_t tag) { tag_ = tag; }
    Object* target() const { return target_; }
    Object* originalTarget() const { return originalTarget_; }

protected:
    Object* originalTarget_ = nullptr;  // not retained; kept after stop
    Object* target_ = nullptr;          // not retained; cleared by stop
    int64_t tag_ = -1;                  // -1: untagged
};

class CCFiniteTimeAction : public CCAction {
public:
    const char* className() const override { return "CCFiniteTimeAction"; }
    // A new autoreleased action playing the opposite change, or none.
    virtual CCFiniteTimeAction* reverse() const { return nullptr; }

    ccTime duration() const { return duration_; }
    void setDuration(ccTime duration) { duration_ = duration; }

protected:
    ccTime duration_ = 0;
};

class CCActionInterval : public CCFiniteTimeAction {
public:
    // The duration an interval action made with duration 0 gets (2^-23).
    static constexpr ccTime kMinimumDuration = 1.1920928955078125e-07;

    static CCActionInterval* actionWithDuration(ccTime duration);

    // Refused: an interval action is always made with a duration.
    bool init() override;
    bool initWithDuration(ccTime duration);
    const char* className() const override { return "CCActionInterval"; }
    CCActionInterval* copy() const override;

    bool isDone() const override;
    void step(ccTime dt) override;
    void startWithTarget(Object* target) override;
    CCActionInterval* reverse() const override { return nullptr; }

    ccTime elapsed() const { return elapsed_; }

protected:
    ccTime elapsed_ = 0;
    bool firstTick_ = true;
};
