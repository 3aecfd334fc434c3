/*
 * Tests the easing wrappers by reading the progress each one hands its inner action for a given
 * outer progress, and by running some of them over real moves. The eased helper builds a fresh 1 s
 * RecordingAction, wraps it with a factory, starts it and updates it once, then returns the last
 * value the inner action logged. The curve and polynomial factories let one table cover wrappers
 * built with rate or period arguments as well as those whose order is set after construction.
 * Further tests check exact endpoints, defaults that replace 0, and what copies and reverses keep
 * of rate, period and order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/actions/CCActionEase.h"
#include "engine/actions/CCActionEaseBounce.h"
#include "engine/actions/CCActionEaseElastic.h"
#include "engine/actions/CCActionEasePolynomial.h"
#include "engine/actions/CCActionMove.h"
#include "tests/engine/actions/ActionTestSupport.h"

namespace {

using EaseFactory = std::function<CCActionEase*(CCActionInterval*)>;

class EaseActionTest : public testing::Test {
protected:
    Ref<CCNodeRGBA> node = makeNode();
    CallLog log;

    // The progress the ease hands its inner action for t.
    ccTime eased(const EaseFactory& make, ccTime t) {
        // A new inner action per call means nothing carries over between two readings from the
        // same factory.
        RecordingAction* inner = RecordingAction::make("inner", 1, &log);
        CCActionEase* ease = make(inner);
        ease->startWithTarget(node);
        ease->update(t);
        return inner->updates.back();
    }
};

template <class Curve, class... Parameters>
EaseFactory curve(Parameters... parameters) {
    // The lambda copies the parameters, so the factory stays usable after curve returns. It passes
    // them after the inner action on every build.
    return [=](CCActionInterval* inner) { return Curve::actionWithAction(inner, parameters...); };
}

template <class Curve>
EaseFactory polynomial(uint64_t order) {
    return [=](CCActionInterval* inner) {
        // The order is set after construction, and it is this setter that turns 0 into 1, as a
        // later test checks.
        Curve* ease = Curve::actionWithAction(inner);
        ease->setPolynomialOrder(order);
        return ease;
    };
}

TEST_F(EaseActionTest, CurvesAtQuarterHalfAndThreeQuarters) {
    struct Case {
        const char* name;
        EaseFactory make;
        double at25, at50, at75;
    };
    // Each row gives the expected progress at 0.25, 0.5 and 0.75. For example, In rate 2 is t²:
    // 0.0625, 0.25, 0.5625; Out rate 2 is √t: 0.5, 0.7071, 0.8660; PolynomialIn 3 is t³: 0.015625,
    // 0.125, 0.421875. The Elastic and Back rows go below 0 or above 1.
    const Case cases[] = {
        {"In rate 2", curve<CCEaseIn>(2.0f), 0.0625, 0.25, 0.5625},
        {"Out rate 2", curve<CCEaseOut>(2.0f), 0.5, 0.70710677, 0.8660254},
        {"InOut rate 2", curve<CCEaseInOut>(2.0f), 0.125, 0.5, 0.875},
        {"ExponentialIn", curve<CCEaseExponentialIn>(), 0.00552427173, 0.03125, 0.176776695},
        {"ExponentialOut", curve<CCEaseExponentialOut>(), 0.823223305, 0.96875, 0.994475728},
        {"ExponentialInOut", curve<CCEaseExponentialInOut>(), 0.015625, 0.5, 0.984375},
        {"SineIn", curve<CCEaseSineIn>(), 0.0761204717, 0.292893234, 0.617316598},
        {"SineOut", curve<CCEaseSineOut>(), 0.382683442, 0.707106797, 0.923879545},
        {"SineInOut", curve<CCEaseSineInOut>(), 0.146446617, 0.5, 0.853553414},
        {"ElasticIn", curve<CCEaseElasticIn>(), -0.00552427173, -0.0156250022, 0.0883883448},
        {"ElasticOut", curve<CCEaseElasticOut>(), 0.911611669, 1.015625, 1.00552427},
        {"ElasticInOut 0.45", curve<CCEaseElasticInOut>(0.45f), 0.0119694402, 0.5, 0.988030559},
        {"BounceIn", curve<CCEaseBounceIn>(), 0.0273437556, 0.234374989, 0.52734375},
        {"BounceOut", curve<CCEaseBounceOut>(), 0.47265625, 0.765625011, 0.972656244},
        {"BounceInOut", curve<CCEaseBounceInOut>(), 0.117187494, 0.5, 0.882812506},
        {"BackIn", curve<CCEaseBackIn>(), -0.0641365647, -0.087697506, 0.182590306},
        {"BackOut", curve<CCEaseBackOut>(), 0.817409694, 1.08769751, 1.06413656},
        {"BackInOut", curve<CCEaseBackInOut>(), -0.0996818393, 0.5, 1.09968184},
        {"PolynomialIn 3", polynomial<CCEasePolynomialIn>(3), 0.015625, 0.125, 0.421875},
        {"PolynomialOut 3", polynomial<CCEasePolynomialOut>(3), 0.578125, 0.875, 0.984375},
        {"PolynomialInOut 6", polynomial<CCEasePolynomialInOut>(6), 0.00781249928, 0.5, 0.992187501},
    };
    // The 2e-6 tolerance allows for float arithmetic. The row name is streamed so that a failure
    // names its curve.
    for (const Case& c : cases) {
        EXPECT_NEAR(eased(c.make, 0.25), c.at25, 2e-6) << c.name;
        EXPECT_NEAR(eased(c.make, 0.5), c.at50, 2e-6) << c.name;
        EXPECT_NEAR(eased(c.make, 0.75), c.at75, 2e-6) << c.name;
    }
}

TEST_F(EaseActionTest, PinnedValues) {
    EXPECT_EQ(eased(curve<CCEaseIn>(2.0f), 0.5), 0.25);
    // The expectation uses float pow so that the comparison can be exact.
    EXPECT_EQ(eased(curve<CCEaseOut>(2.0f), 0.5), static_cast<double>(std::pow(0.5f, 0.5f)));
    EXPECT_EQ(eased(curve<CCEaseExponentialIn>(), 0), 0.0);
    EXPECT_EQ(eased(curve<CCEaseExponentialIn>(), 1), 1.0);
    EXPECT_EQ(eased(curve<CCEaseExponentialOut>(), 0), 0.0);
    EXPECT_EQ(eased(curve<CCEaseExponentialOut>(), 1), 1.0);
    // The expected value is a quadratic term plus 0.75, about 0.765625 as in the table row,
    // checked within DOUBLE_EQ's few-ulp tolerance.
    EXPECT_DOUBLE_EQ(eased(curve<CCEaseBounceOut>(), 0.5), 7.5625 * std::pow(0.5 - 0.5454545617103577, 2) + 0.75);
    // Readings at 0.5 and at the largest double below 0.5 must both be 0.5, so the two halves of
    // InOut meet without a jump.
    EXPECT_NEAR(eased(polynomial<CCEasePolynomialInOut>(6), 0.5), 0.5, 1e-7);
    EXPECT_NEAR(eased(polynomial<CCEasePolynomialInOut>(6), std::nextafter(0.5, 0.0)), 0.5, 1e-7);
    // Each of these curves must hit 0 and 1 exactly at the ends, not merely come close.
    for (const EaseFactory& make : {curve<CCEaseElasticIn>(), curve<CCEaseElasticOut>(), curve<CCEaseElasticInOut>(),
                                    curve<CCEaseBounceIn>(), curve<CCEaseBounceOut>(), curve<CCEaseBounceInOut>(),
                                    curve<CCEaseExponentialInOut>()}) {
        EXPECT_EQ(eased(make, 0), 0.0);
        EXPECT_EQ(eased(make, 1), 1.0);
    }
}

TEST_F(EaseActionTest, BackInDipsBelowZero) {
    double lowest = 1;
    // Sampling from 0.01 to 0.99 in steps of 0.01 finds BackIn's lowest point near −0.1.
    for (int i = 1; i < 100; ++i) lowest = std::min(lowest, eased(curve<CCEaseBackIn>(), i / 100.0));
    EXPECT_NEAR(lowest, -0.1, 1e-3);
}

TEST_F(EaseActionTest, EaseInWithoutRateJumpsToTheEnd) {
    // Built without a rate: powf(t, 0) = 1 from the first frame.
    CCMoveBy* move = CCMoveBy::actionWithDuration(2, {100, 0});
    CCEaseIn* ease = CCEaseIn::actionWithAction(move);
    // The single-argument factory leaves the rate at 0.
    EXPECT_EQ(ease->rate(), 0.0f);
    runSteps(ease, node, {0});
    EXPECT_EQ(node->position(), (CGPoint{100, 0}));
    // One more second of the 2 s move keeps the node at (100, 0), and the action is not yet done:
    // the early jump does not end it.
    ease->step(1);
    EXPECT_EQ(node->position(), (CGPoint{100, 0}));
    EXPECT_FALSE(ease->isDone());
}

TEST_F(EaseActionTest, ParametersSurviveCopiesAndReverses) {
    CCEasePolynomialIn* in = CCEasePolynomialIn::actionWithAction(CCMoveBy::actionWithDuration(1, {1, 0}));
    in->setPolynomialOrder(3);
    // A copy keeps its concrete class and order 3.
    auto* copy = dynamic_cast<CCEasePolynomialIn*>(autoreleased(in->copy()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->polynomialOrder(), 3u);
    // Reversing the In form yields the Out form with the same order; InOut reverses to itself.
    auto* out = dynamic_cast<CCEasePolynomialOut*>(in->reverse());
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->polynomialOrder(), 3u);

    CCEasePolynomialInOut* inOut = CCEasePolynomialInOut::actionWithAction(CCMoveBy::actionWithDuration(1, {1, 0}));
    inOut->setPolynomialOrder(3);
    EXPECT_EQ(dynamic_cast<CCEasePolynomialInOut*>(inOut->reverse())->polynomialOrder(), 3u);

    auto* rateReverse = dynamic_cast<CCEaseIn*>(CCEaseIn::actionWithAction(CCMoveBy::actionWithDuration(1, {1, 0}), 2.0f)->reverse());
    ASSERT_NE(rateReverse, nullptr);
    // EaseIn's reverse takes the reciprocal rate, 1 / 2 = 0.5, while EaseInOut's reverse keeps 3.
    EXPECT_EQ(rateReverse->rate(), 0.5f);
    auto* inOutRate = dynamic_cast<CCEaseInOut*>(CCEaseInOut::actionWithAction(CCMoveBy::actionWithDuration(1, {1, 0}), 3.0f)->reverse());
    EXPECT_EQ(inOutRate->rate(), 3.0f);

    auto* elastic = dynamic_cast<CCEaseElasticOut*>(CCEaseElasticIn::actionWithAction(CCMoveBy::actionWithDuration(1, {1, 0}), 0.5f)->reverse());
    ASSERT_NE(elastic, nullptr);
    // ElasticIn reverses to ElasticOut and keeps period 0.5. With no period given, the period is
    // 0.3.
    EXPECT_EQ(elastic->period(), 0.5f);
    EXPECT_EQ(CCEaseElasticIn::actionWithAction(CCMoveBy::actionWithDuration(1, {1, 0}))->period(), 0.3f);

    // The Exponential and Back forms swap In and Out when reversed; BounceInOut stays InOut.
    EXPECT_STREQ(CCEaseExponentialIn::actionWithAction(CCMoveBy::actionWithDuration(1, {1, 0}))->reverse()->className(), "CCEaseExponentialOut");
    EXPECT_STREQ(CCEaseBounceInOut::actionWithAction(CCMoveBy::actionWithDuration(1, {1, 0}))->reverse()->className(), "CCEaseBounceInOut");
    EXPECT_STREQ(CCEaseBackOut::actionWithAction(CCMoveBy::actionWithDuration(1, {1, 0}))->reverse()->className(), "CCEaseBackIn");
}

TEST_F(EaseActionTest, ReversedEaseRunsTheInnerReverse) {
    node->setPosition({0, 0});
    CCActionEase* reversed = CCEaseSineIn::actionWithAction(CCMoveBy::actionWithDuration(1, {100, 0}))->reverse();
    // Frames of 0, 0.5 and 0.5 cover the whole second, so the inner reversed MoveBy lands at −100
    // and the ease is done.
    runSteps(reversed, node, {0, 0.5, 0.5});
    EXPECT_NEAR(node->position().x, -100, 1e-9);
    EXPECT_TRUE(reversed->isDone());
}

TEST_F(EaseActionTest, ZeroParametersAreMadeUsable) {
    CCEaseElasticInOut* inOut = CCEaseElasticInOut::actionWithAction(RecordingAction::make("i", 1, &log), 0.0f);
    inOut->startWithTarget(node);
    // Once the action has been updated, the zero period reads as 0.45.
    inOut->update(0.3);
    EXPECT_EQ(inOut->period(), 0.45f);
    // The in and out forms read a period of 0 as the default 0.3 (no division by zero).
    EXPECT_EQ(eased(curve<CCEaseElasticOut>(0.0f), 0.25), eased(curve<CCEaseElasticOut>(), 0.25));
    CCEasePolynomialInOut* polynomialEase = CCEasePolynomialInOut::actionWithAction(RecordingAction::make("p", 1, &log));
    polynomialEase->setPolynomialOrder(0);
    // Order 0 is stored as 1, and InOut of order 1 hands back t unchanged: 0.25 gives 0.25.
    EXPECT_EQ(polynomialEase->polynomialOrder(), 1u);
    EXPECT_NEAR(eased(polynomial<CCEasePolynomialInOut>(0), 0.25), 0.25, 1e-7);
}

}  // namespace
