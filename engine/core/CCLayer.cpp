/*
 * Connects a layer to the director's touch dispatcher and to the shared accelerometer according to
 * its flags, and keeps those registrations in step with its running state. While the layer is not
 * running, the setters only store flags. onEnter registers for touch, onEnterTransitionDidFinish
 * takes the accelerometer, and onExit drops both. Mode, priority and swallowing are passed to the
 * dispatcher only when the layer is added, so changing any of them while touch is enabled means
 * unregistering and registering again.
 */
#include "engine/core/CCLayer.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCTouchDispatcher.h"

namespace {

// Every caller in this file treats a null dispatcher as nothing to register with or remove from.
CCTouchDispatcher* touchDispatcher() { return CCDirector::sharedDirector()->touchDispatcher(); }

Accelerometer& sharedAccelerometer() { return Accelerometer::sharedAccelerometer(); }

}  // namespace

CCLayer* CCLayer::node() { return createAutoreleased<CCLayer>(); }

bool CCLayer::init() {
    if (!CCNode::init()) return false;
    // Set directly: the anchor in points follows from the content size.
    anchorPoint_ = {0.5, 0.5};
    // This runs after the anchor is set, so setContentSize derives the anchor in points from (0.5,
    // 0.5). A 480×320 window gives (240, 160).
    setContentSize(CCDirector::sharedDirector()->winSize());
    setIgnoreAnchorPointForPosition(true);
    return true;
}

void CCLayer::registerWithTouchDispatcher() {
    CCTouchDispatcher* dispatcher = touchDispatcher();
    // With no dispatcher the layer stays unregistered, but touchEnabled_ keeps its value.
    if (!dispatcher) return;
    if (touchMode_ == CCLayerTouchMode::AllAtOnce)
        dispatcher->addStandardDelegate(this, touchPriority_);
    else
        dispatcher->addTargetedDelegate(this, touchPriority_, touchSwallow_);
}

void CCLayer::setAccelerometerEnabled(bool enabled) {
    // The same value does nothing, so enabling twice never re-takes the delegate from another
    // layer.
    if (enabled == accelerometerEnabled_) return;
    accelerometerEnabled_ = enabled;
    // When the layer is not running, only the flag changes and onEnterTransitionDidFinish takes
    // the delegate later. Disabling clears the device-wide delegate even if another layer holds it
    // now.
    if (isRunning_) sharedAccelerometer().setDelegate(enabled ? this : nullptr);
}

// The interval belongs to the shared accelerometer, so it also applies to whichever layer receives
// the samples.
void CCLayer::setAccelerometerInterval(float seconds) { sharedAccelerometer().setUpdateInterval(seconds); }

void CCLayer::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    // When the layer is not running, registration waits for onEnter.
    if (!isRunning_) return;
    if (enabled)
        registerWithTouchDispatcher();
    else if (CCTouchDispatcher* dispatcher = touchDispatcher())
        dispatcher->removeDelegate(this);
}

void CCLayer::reregisterIfTouchEnabled() {
    if (!touchEnabled_) return;
    // The layer is disabled and then enabled because setTouchEnabled acts only on a real change.
    // The enable step registers with the new settings. When the layer is not running, both calls
    // only flip the flag.
    setTouchEnabled(false);
    setTouchEnabled(true);
}

void CCLayer::setTouchPriority(int64_t priority) {
    if (priority == touchPriority_) return;
    touchPriority_ = priority;
    reregisterIfTouchEnabled();
}

void CCLayer::setTouchMode(CCLayerTouchMode mode) {
    if (mode == touchMode_) return;
    touchMode_ = mode;
    reregisterIfTouchEnabled();
}

void CCLayer::setTouchSwallow(bool swallow) {
    if (swallow == touchSwallow_) return;
    touchSwallow_ = swallow;
    reregisterIfTouchEnabled();
}

void CCLayer::onEnter() {
    // Registration comes before CCNode::onEnter, which enters the children and marks the layer
    // running.
    if (touchEnabled_) registerWithTouchDispatcher();
    CCNode::onEnter();
}

void CCLayer::onEnterTransitionDidFinish() {
    // The accelerometer is taken only once the enter transition ends, so a layer that is still
    // transitioning in gets no samples.
    if (accelerometerEnabled_) sharedAccelerometer().setDelegate(this);
    CCNode::onEnterTransitionDidFinish();
}

void CCLayer::onExit() {
    if (touchEnabled_) {
        if (CCTouchDispatcher* dispatcher = touchDispatcher()) dispatcher->removeDelegate(this);
    }
    // Cleared even when another layer took the accelerometer since.
    if (accelerometerEnabled_) sharedAccelerometer().setDelegate(nullptr);
    // The children exit after the layer's own registrations are gone.
    CCNode::onExit();
}

bool CCLayer::ccTouchBegan(Touch* /*touch*/, const TouchEvent* /*event*/) { return true; }
