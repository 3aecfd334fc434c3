#pragma once
// Visibility, opacity and colour over time. Opacity and colour need a node
// that answers CCRGBAProtocol; values are truncated and passed on as their low
// 8 bits, so an ease that overshoots wraps them.

#include <cstdint>

#include "engine/core/CCAction.h"
#include "engine/core/ccTypes.h"

// Hides the node for the first half of each blink and shows it for the
// second; stopping restores the visibility it had at the start.
class CCBlink : public CCActionInterval {
public:
    static CCBlink* actionWithDuration(ccTime duration, uint64_t blinks);
    bool initWithDuration(ccTime duration, uint64_t blinks);
    const char* className() const override { return "CCBlink"; }
    CCBlink* copy() const override;
    void startWithTarget(Object* target) override;
    void update(ccTime t) override;
    void stop() override;
    CCBlink* reverse() const override;

private:
    uint64_t times_ = 0;
    bool originalState_ = false;
};

// Opacity 0 → 255, whatever the node had.
class CCFadeIn : public CCActionInterval {
public:
    static CCFadeIn* actionWithDuration(ccTime duration);
    const char* className() const override { return "CCFadeIn"; }
    CCFadeIn* copy() const override;
    void update(ccTime t) override;
    CCActionInterval* reverse() const override;
};

// Opacity 255 → 0, whatever the node had.
class CCFadeOut : public CCActionInterval {
public:
    static CCFadeOut* actionWithDuration(ccTime duration);
    const char* className() const override { return "CCFadeOut"; }
    CCFadeOut* copy() const override;
    void update(ccTime t) override;
    CCActionInterval* reverse() const override;
};

class CCFadeTo : public CCActionInterval {
public:
    static CCFadeTo* actionWithDuration(ccTime duration, uint8_t opacity);
    bool initWithDuration(ccTime duration, uint8_t opacity);
    const char* className() const override { return "CCFadeTo"; }
    CCFadeTo* copy() const override;
    void startWithTarget(Object* target) override;
    void update(ccTime t) override;

private:
    uint8_t toOpacity_ = 0;
    uint8_t fromOpacity_ = 0;
};

class CCTintTo : public CCActionInterval {
public:
    static CCTintTo* actionWithDuration(ccTime duration, uint8_t red, uint8_t green, uint8_t blue);
    bool initWithDuration(ccTime duration, uint8_t red, uint8_t green, uint8_t blue);
    const char* className() const override { return "CCTintTo"; }
    CCTintTo* copy() const override;
    void startWithTarget(Object* target) override;
    void update(ccTime t) override;

private:
    ccColor3B to_{};
    ccColor3B from_{};
};

class CCTintBy : public CCActionInterval {
public:
    static CCTintBy* actionWithDuration(ccTime duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    bool initWithDuration(ccTime duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    const char* className() const override { return "CCTintBy"; }
    CCTintBy* copy() const override;
    void startWithTarget(Object* target) override;
    // No clamping: a channel that passes 255 wraps.
    void update(ccTime t) override;
    CCTintBy* reverse() const override;

private:
    int16_t deltaR_ = 0, deltaG_ = 0, deltaB_ = 0;
    int16_t fromR_ = 0, fromG_ = 0, fromB_ = 0;
};
