/*
 * Builds the dispatcher's handler records. The base init retains the delegate and clears the mask.
 * Each subclass first checks with dynamic_cast that the delegate implements its delegate
 * interface, then runs the base init and fills the mask from the operations the delegate declares.
 * The handlerWithDelegate factories wrap these inits in autoreleased creation.
 */
#include "engine/core/CCTouchHandler.h"

CCTouchHandler* CCTouchHandler::handlerWithDelegate(Object* delegate, int64_t priority) {
    return createAutoreleased<CCTouchHandler>(
        [&](CCTouchHandler* h) { return h->initWithDelegate(delegate, priority); });
}

bool CCTouchHandler::initWithDelegate(Object* delegate, int64_t priority) {
    if (!delegate || !init()) return false;
    delegate_ = delegate;
    priority_ = priority;
    enabledSelectors_ = 0;
    return true;
}

CCStandardTouchHandler* CCStandardTouchHandler::handlerWithDelegate(Object* delegate, int64_t priority) {
    return createAutoreleased<CCStandardTouchHandler>(
        [&](CCStandardTouchHandler* h) { return h->initWithDelegate(delegate, priority); });
}

bool CCStandardTouchHandler::initWithDelegate(Object* delegate, int64_t priority) {
    auto* touchesDelegate = dynamic_cast<CCTouchAllAtOnceDelegate*>(delegate);
    if (!touchesDelegate || !CCTouchHandler::initWithDelegate(delegate, priority)) return false;
    // Masking with CCTouchOperationAll drops any bits beyond the four operations; a delegate that
    // declares nothing gets no standard calls.
    setEnabledSelectors(touchesDelegate->standardTouchOperations() & CCTouchOperationAll);
    return true;
}

CCTargetedTouchHandler* CCTargetedTouchHandler::handlerWithDelegate(Object* delegate, int64_t priority,
                                                                    bool swallowsTouches) {
    return createAutoreleased<CCTargetedTouchHandler>(
        [&](CCTargetedTouchHandler* h) { return h->initWithDelegate(delegate, priority, swallowsTouches); });
}

bool CCTargetedTouchHandler::initWithDelegate(Object* delegate, int64_t priority) {
    return initWithDelegate(delegate, priority, false);
}

bool CCTargetedTouchHandler::initWithDelegate(Object* delegate, int64_t priority, bool swallowsTouches) {
    auto* touchDelegate = dynamic_cast<CCTouchOneByOneDelegate*>(delegate);
    if (!touchDelegate || !CCTouchHandler::initWithDelegate(delegate, priority)) return false;
    // The claimed set starts empty. Under the default declaration only Began is in the mask, so
    // claimed touches then get no move, end or cancel calls.
    claimedTouches_ = TouchSet();
    swallowsTouches_ = swallowsTouches;
    setEnabledSelectors(touchDelegate->targetedTouchOperations() & CCTouchOperationAll);
    return true;
}
