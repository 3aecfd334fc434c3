#pragma once
// The touch dispatcher's record of one registered delegate: the delegate
// (retained: a registered delegate stays alive until it is removed), its
// priority (lower values are served first) and the mask of the operations it
// implements. Targeted handlers also hold the touches their delegate claimed.

#include <cstdint>

#include "engine/core/CCTouchDelegateProtocol.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"

class CCTouchHandler : public Object {
public:
    static CCTouchHandler* handlerWithDelegate(Object* delegate, int64_t priority);

    // Retains the delegate; the mask starts empty. False for a null delegate.
    virtual bool initWithDelegate(Object* delegate, int64_t priority);
    const char* className() const override { return "CCTouchHandler"; }

    Object* delegate() const { return delegate_.get(); }
    void setDelegate(Object* delegate) { delegate_ = delegate; }
    int64_t priority() const { return priority_; }
    void setPriority(int64_t priority) { priority_ = priority; }
    uint32_t enabledSelectors() const { return enabledSelectors_; }
    void setEnabledSelectors(uint32_t mask) { enabledSelectors_ = mask; }

private:
    Ref<Object> delegate_;
    int64_t priority_ = 0;
    uint32_t enabledSelectors_ = 0;
};

// A handler of an all-at-once delegate.
class CCStandardTouchHandler : public CCTouchHandler {
public:
    static CCStandardTouchHandler* handlerWithDelegate(Object* delegate, int64_t priority);

    // Also fills the mask from the delegate's declared operations; false when
    // the delegate is not a CCTouchAllAtOnceDelegate.
    bool initWithDelegate(Object* delegate, int64_t priority) override;
    const char* className() const override { return "CCStandardTouchHandler"; }

    CCTouchAllAtOnceDelegate* touchesDelegate() const { return dynamic_cast<CCTouchAllAtOnceDelegate*>(delegate()); }
};

// A handler of a one-by-one delegate.
class CCTargetedTouchHandler : public CCTouchHandler {
public:
    static CCTargetedTouchHandler* handlerWithDelegate(Object* delegate, int64_t priority, bool swallowsTouches);

    // False when the delegate is not a CCTouchOneByOneDelegate.
    bool initWithDelegate(Object* delegate, int64_t priority) override;
    virtual bool initWithDelegate(Object* delegate, int64_t priority, bool swallowsTouches);
    const char* className() const override { return "CCTargetedTouchHandler"; }

    CCTouchOneByOneDelegate* touchDelegate() const { return dynamic_cast<CCTouchOneByOneDelegate*>(delegate()); }
    bool swallowsTouches() const { return swallowsTouches_; }
    void setSwallowsTouches(bool swallows) { swallowsTouches_ = swallows; }
    // The touches claimed from their beginning until their end reaches this handler.
    TouchSet& claimedTouches() { return claimedTouches_; }

private:
    TouchSet claimedTouches_;
    bool swallowsTouches_ = false;
};
