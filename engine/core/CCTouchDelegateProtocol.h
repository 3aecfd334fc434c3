#pragma once
// The two ways a delegate receives touches from the touch dispatcher.
//
// A one-by-one (targeted) delegate is asked about each touch as it begins and
// claims it by answering true; it then receives that touch's moves and its end
// or cancellation. An all-at-once (standard) delegate receives the set of
// touches that no swallowing targeted delegate took.
//
// Apart from ccTouchBegan, every operation is optional: a delegate declares
// the ones it implements with a mask of CCTouchOperation bits, and the
// dispatcher sends only those. Delegates must also be runtime objects (derive
// from Object): the dispatcher keeps them alive while they are registered.

#include <cstdint>

#include "platform/linux/ui/Touch.h"

// The operations of a touch delegate, one bit each.
enum CCTouchOperation : uint32_t {
    CCTouchOperationBegan = 1u << 0,
    CCTouchOperationMoved = 1u << 1,
    CCTouchOperationEnded = 1u << 2,
    CCTouchOperationCancelled = 1u << 3,
    CCTouchOperationAll = CCTouchOperationBegan | CCTouchOperationMoved | CCTouchOperationEnded |
                          CCTouchOperationCancelled,
};

class CCTouchOneByOneDelegate {
public:
    virtual ~CCTouchOneByOneDelegate() = default;

    // The operations the delegate implements; ccTouchBegan is sent whatever
    // the mask says.
    virtual uint32_t targetedTouchOperations() const { return CCTouchOperationBegan; }

    // Answers whether the delegate claims the touch.
    virtual bool ccTouchBegan(Touch* touch, const TouchEvent* event) = 0;
    virtual void ccTouchMoved(Touch* /*touch*/, const TouchEvent* /*event*/) {}
    virtual void ccTouchEnded(Touch* /*touch*/, const TouchEvent* /*event*/) {}
    virtual void ccTouchCancelled(Touch* /*touch*/, const TouchEvent* /*event*/) {}
};

class CCTouchAllAtOnceDelegate {
public:
    virtual ~CCTouchAllAtOnceDelegate() = default;

    // The operations the delegate implements; none by default.
    virtual uint32_t standardTouchOperations() const { return 0; }

    virtual void ccTouchesBegan(const TouchSet& /*touches*/, const TouchEvent* /*event*/) {}
    virtual void ccTouchesMoved(const TouchSet& /*touches*/, const TouchEvent* /*event*/) {}
    virtual void ccTouchesEnded(const TouchSet& /*touches*/, const TouchEvent* /*event*/) {}
    virtual void ccTouchesCancelled(const TouchSet& /*touches*/, const TouchEvent* /*event*/) {}
};
