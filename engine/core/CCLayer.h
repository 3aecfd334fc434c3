#pragma once
// CCLayer: a full-screen node that receives input while it is running.
//
// With touch enabled, a layer registers with the director's touch dispatcher
// on entering and unregisters on exiting: all at once (a standard delegate that
// receives sets of touches) or one by one (a targeted delegate that claims
// single touches, every touch by default, and may swallow them). With the
// accelerometer enabled, it receives the accelerometer's samples from the end
// of its enter transition until it exits; there is one receiver device-wide,
// the layer that took it last.
//
// A layer is the size of the window, anchored at its centre, and its position
// places its bottom-left corner.
//
// Subclasses that handle touches override the callbacks of their mode and
// declare them (standardTouchOperations or targetedTouchOperations).

#include <cstdint>

#include "engine/core/CCNode.h"
#include "engine/core/CCTouchDelegateProtocol.h"
#include "platform/linux/ui/Accelerometer.h"

using CCAccelerometerDelegate = AccelerometerDelegate;

enum class CCLayerTouchMode : uint8_t {
    AllAtOnce = 0,  // standard delegate
    OneByOne = 1,   // targeted delegate
};

class CCLayer : public CCNode,
                public CCAccelerometerDelegate,
                public CCTouchAllAtOnceDelegate,
                public CCTouchOneByOneDelegate {
public:
    static CCLayer* node();

    bool init() override;
    const char* className() const override { return "CCLayer"; }

    // Adds the layer to the director's touch dispatcher in its touch mode.
    virtual void registerWithTouchDispatcher();

    virtual bool isAccelerometerEnabled() const { return accelerometerEnabled_; }
    virtual void setAccelerometerEnabled(bool enabled);
    virtual void setAccelerometerInterval(float seconds);

    virtual bool isTouchEnabled() const { return touchEnabled_; }
    virtual void setTouchEnabled(bool enabled);
    // Lower priorities are served first. Changing priority, mode or swallowing
    // while touch is enabled registers the layer anew.
    virtual int64_t touchPriority() const { return touchPriority_; }
    virtual void setTouchPriority(int64_t priority);
    virtual CCLayerTouchMode touchMode() const { return touchMode_; }
    virtual void setTouchMode(CCLayerTouchMode mode);
    // Whether a claimed touch is kept from the handlers after the layer (one by one only).
    virtual bool touchSwallow() const { return touchSwallow_; }
    virtual void setTouchSwallow(bool swallow);
    // Older names.
    [[deprecated("use setTouchEnabled")]]
    void setIsTouchEnabled(bool enabled) { setTouchEnabled(enabled); }
    [[deprecated("use setAccelerometerEnabled")]]
    void setIsAccelerometerEnabled(bool enabled) {
        setAccelerometerEnabled(enabled);
    }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // A one-by-one layer claims every touch unless a subclass says otherwise.
    bool ccTouchBegan(Touch* touch, const TouchEvent* event) override;

private:
    // Unregisters and registers again when touch is enabled.
    void reregisterIfTouchEnabled();

    bool touchEnabled_ = false;
    int64_t touchPriority_ = 0;
    CCLayerTouchMode touchMode_ = CCLayerTouchMode::AllAtOnce;
    bool touchSwallow_ = true;
    bool accelerometerEnabled_ = false;
};
