#pragma once
// Easing actions: each wraps one interval action, lasts as long as it, and
// passes it f(t) in place of the progress t. The curves come in an in, out
// and in-out form; some take a parameter (rate, period, order), which copies
// and reverses carry.
//
// Every curve class is a CCEaseCurve<Curve, Family>, which gives it the
// class-level constructor, the copy and the default reverse (the same class
// around the inner action's reverse, with the same parameters). Copies and
// reverses of eases are typed CCActionEase; their class is the curve's.

#include <cstdint>

#include "engine/core/CCAction.h"
#include "platform/foundation/Ref.h"

class CCActionEase : public CCActionInterval {
public:
    static CCActionEase* actionWithAction(CCActionInterval* action);
    bool initWithAction(CCActionInterval* action);
    const char* className() const override { return "CCActionEase"; }
    CCActionEase* copy() const override;
    void startWithTarget(Object* target) override;
    void stop() override;
    // Passes t unchanged.
    void update(ccTime t) override;
    CCActionEase* reverse() const override;

    CCActionInterval* inner() const { return inner_.get(); }

    // Initialises with the parameters of a model ease (of this family) around
    // the given inner action: the copy and reverse step.
    bool initLike(const CCActionEase&, CCActionInterval* inner) { return initWithAction(inner); }

protected:
    void updateInner(ccTime t);

private:
    Ref<CCActionInterval> inner_;
};

template <class Curve, class Family>
class CCEaseCurve : public Family {
public:
    template <class... Parameters>
    static Curve* actionWithAction(CCActionInterval* action, Parameters... parameters) {
        return createAutoreleased<Curve>([&](Curve* ease) { return ease->initWithAction(action, parameters...); });
    }
    CCActionEase* copy() const override { return like<Curve>(copyOfInner()); }
    CCActionEase* reverse() const override { return reversedAs<Curve>(); }

protected:
    // A new ease of class Other (+1) with this one's parameters. This object
    // is at least a Curve: its copy and reverse come from here.
    template <class Other>
    Other* like(CCActionInterval* inner) const {
        const Curve& model = static_cast<const Curve&>(*this);
        return newObject<Other>([&](Other* made) { return made->initLike(model, inner); }).detach();
    }
    // Another curve with this one's parameters around the inner action's reverse.
    template <class Other>
    Other* reversedAs() const {
        return autoreleased(like<Other>(reverseOfInner()));
    }

private:
    CCActionInterval* copyOfInner() const;
    CCActionInterval* reverseOfInner() const;
};

// Easing with a rate (float). Built without one, the rate is 0.
class CCEaseRateAction : public CCEaseCurve<CCEaseRateAction, CCActionEase> {
public:
    using CCActionEase::initWithAction;
    bool initWithAction(CCActionInterval* action, float rate);
    const char* className() const override { return "CCEaseRateAction"; }
    // The receiving class with rate 1/rate.
    CCActionEase* reverse() const override;

    float rate() const { return rate_; }
    void setRate(float rate) { rate_ = rate; }
    bool initLike(const CCEaseRateAction& model, CCActionInterval* inner) { return initWithAction(inner, model.rate_); }

protected:
    // Turns a reverse made with this rate into one with rate 1/rate.
    static CCActionEase* withInverseRate(CCEaseRateAction* reversed);

    float rate_ = 0;
};

// powf(t, rate).
class CCEaseIn : public CCEaseCurve<CCEaseIn, CCEaseRateAction> {
public:
    const char* className() const override { return "CCEaseIn"; }
    void update(ccTime t) override;
    CCActionEase* reverse() const override;
};

// powf(t, 1/rate).
class CCEaseOut : public CCEaseCurve<CCEaseOut, CCEaseRateAction> {
public:
    const char* className() const override { return "CCEaseOut"; }
    void update(ccTime t) override;
    CCActionEase* reverse() const override;
};

// Its reverse keeps the rate.
class CCEaseInOut : public CCEaseCurve<CCEaseInOut, CCEaseRateAction> {
public:
    const char* className() const override { return "CCEaseInOut"; }
    void update(ccTime t) override;
};

class CCEaseExponentialIn : public CCEaseCurve<CCEaseExponentialIn, CCActionEase> {
public:
    const char* className() const override { return "CCEaseExponentialIn"; }
    void update(ccTime t) override;
    CCActionEase* reverse() const override;
};

class CCEaseExponentialOut : public CCEaseCurve<CCEaseExponentialOut, CCActionEase> {
public:
    const char* className() const override { return "CCEaseExponentialOut"; }
    void update(ccTime t) override;
    CCActionEase* reverse() const override;
};

class CCEaseExponentialInOut : public CCEaseCurve<CCEaseExponentialInOut, CCActionEase> {
public:
    const char* className() const override { return "CCEaseExponentialInOut"; }
    void update(ccTime t) override;
};

class CCEaseSineIn : public CCEaseCurve<CCEaseSineIn, CCActionEase> {
public:
    const char* className() const override { return "CCEaseSineIn"; }
    void update(ccTime t) override;
    CCActionEase* reverse() const override;
};

class CCEaseSineOut : public CCEaseCurve<CCEaseSineOut, CCActionEase> {
public:
    const char* className() const override { return "CCEaseSineOut"; }
    void update(ccTime t) override;
    CCActionEase* reverse() const override;
};

class CCEaseSineInOut : public CCEaseCurve<CCEaseSineInOut, CCActionEase> {
public:
    const char* className() const override { return "CCEaseSineInOut"; }
    void update(ccTime t) override;
};

// Overshooting curves (below 0 or above 1 near the ends).
class CCEaseBackIn : public CCEaseCurve<CCEaseBackIn, CCActionEase> {
public:
    const char* className() const override { return "CCEaseBackIn"; }
    void update(ccTime t) override;
    CCActionEase* reverse() const override;
};

class CCEaseBackOut : public CCEaseCurve<CCEaseBackOut, CCActionEase> {
public:
    const char* className() const override { return "CCEaseBackOut"; }
    void update(ccTime t) override;
    CCActionEase* reverse() const override;
};

class CCEaseBackInOut : public CCEaseCurve<CCEaseBackInOut, CCActionEase> {
public:
    const char* className() const override { return "CCEaseBackInOut"; }
    void update(ccTime t) override;
};

template <class Curve, class Family>
CCActionInterval* CCEaseCurve<Curve, Family>::copyOfInner() const {
    const CCActionInterval* inner = this->inner();
    return inner ? autoreleased(inner->copy()) : nullptr;
}

template <class Curve, class Family>
CCActionInterval* CCEaseCurve<Curve, Family>::reverseOfInner() const {
    const CCActionInterval* inner = this->inner();
    return inner ? inner->reverse() : nullptr;
}
