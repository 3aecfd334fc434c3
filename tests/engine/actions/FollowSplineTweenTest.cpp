/*
 * Tests the follow action, the Catmull-Rom and cardinal spline moves, the point array behind them,
 * the named-property tween and the orbit camera, against a 480 × 320 projection set in SetUp. The
 * follow tests place a hero node and check where the following node lands, with and without a
 * world boundary. The spline tests use the square helper and check positions part way, at the end,
 * on reverse and with an empty array. The tween test registers Gauge's setter under "level" before
 * tweening it, and expects an EngineException for a key the target lacks.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "engine/actions/CCActionCamera.h"
#include "engine/actions/CCActionCatmullRom.h"
#include "engine/actions/CCActionTween.h"
#include "engine/actions/CCFloatProperties.h"
#include "engine/actions/CCFollow.h"
#include "engine/core/CCCamera.h"
#include "engine/core/CCDirector.h"
#include "platform/foundation/EngineException.h"
#include "tests/engine/actions/ActionTestSupport.h"

namespace {

// A node with a float property of its own, reachable by the tween as "level".
class Gauge : public CCNodeRGBA {
public:
    const char* className() const override { return "Gauge"; }
    void setLevel(float value) { level = value; }
    float level = 0;
};

// The four corners come in walking order, so the spline has three segments.
CCPointArray* square() {
    CCPointArray* points = CCPointArray::arrayWithCapacity(4);
    for (CGPoint p : {CGPoint{0, 0}, CGPoint{100, 0}, CGPoint{100, 100}, CGPoint{0, 100}}) points->addControlPoint(p);
    return points;
}

void expectAt(CCNode* node, double x, double y) {
    EXPECT_NEAR(node->position().x, x, 1e-9);
    EXPECT_NEAR(node->position().y, y, 1e-9);
}

class FollowSplineTweenTest : public testing::Test {
protected:
    // The 480 × 320 projection puts the screen centre at (240, 160); every follow position below
    // is measured from there.
    void SetUp() override { CCDirector::sharedDirector()->reshapeProjection({480, 320}); }

    Ref<CCNodeRGBA> node = makeNode();
    Ref<CCNodeRGBA> hero = makeNode();
};

TEST_F(FollowSplineTweenTest, FollowCentresTheFollowedNodeWithinTheBoundary) {
    hero->setPosition({700, 100});
    CCFollow* free = CCFollow::actionWithTarget(hero);
    runSteps(free, node, {0});
    // Without a boundary, the node is offset so that the hero sits at the centre: 240 − 700 = −460
    // and 160 − 100 = 60.
    expectAt(node, 240 - 700, 160 - 100);

    node->setPosition({1, 1});
    runSteps(CCFollow::actionWithTarget(hero, {{0, 0}, {480, 320}}), node, {0, 0.1});
    expectAt(node, 1, 1);  // the world is the screen: fully covered, never moved

    CCFollow* wide = CCFollow::actionWithTarget(hero, {{0, 0}, {960, 320}});
    runSteps(wide, node, {0});
    // In a 960 × 320 world, x may range over [480 − 960, 0] = [−480, 0] and y only 0. So x = −460
    // fits, while y = 60 clamps to 0.
    expectAt(node, -460, 0);
    hero->setPosition({1000, -50});
    wide->step(0.1);
    // A hero at x 1000 asks for 240 − 1000 = −760, which clamps to −480.
    expectAt(node, -480, 0);
    hero->setPosition({-20, 0});
    CCFollow* copy = autoreleased(wide->copy());
    // A hero at x −20 asks for 260, which clamps to 0.
    runSteps(copy, node, {0});
    expectAt(node, 0, 0);  // the copy keeps the boundary
    EXPECT_TRUE(copy->boundarySet());
}

TEST_F(FollowSplineTweenTest, FollowEndsWhenTheFollowedNodeStopsRunning) {
    CCFollow* follow = CCFollow::actionWithTarget(hero);
    follow->startWithTarget(node);
    // The follow counts as done while the hero is not running. onEnter and onExit toggle that, and
    // stop clears the target.
    EXPECT_TRUE(follow->isDone());
    hero->onEnter();
    EXPECT_FALSE(follow->isDone());
    hero->onExit();
    EXPECT_TRUE(follow->isDone());
    follow->stop();
    EXPECT_EQ(follow->target(), nullptr);
}

TEST_F(FollowSplineTweenTest, CatmullRomPassesThroughItsPointsAndKeepsOutsideMoves) {
    CCCatmullRomTo* spline = CCCatmullRomTo::actionWithDuration(3, square());
    spline->startWithTarget(node);
    spline->update(0.5);  // segment 1 at local time 0.5
    expectAt(node, 106.25, 50);
    // Just past a third of the way, the node sits on the second point.
    spline->update(1.0 / 3 + 1e-12);
    EXPECT_NEAR(node->position().x, 100, 1e-6);
    EXPECT_NEAR(node->position().y, 0, 1e-6);
    // The 10-unit nudge is kept: the end lands on the last point plus (10, 0), and a repeated
    // final update does not add it a second time.
    node->setPosition({node->position().x + 10, node->position().y});
    spline->update(1);
    expectAt(node, 10, 100);
    spline->update(1);
    expectAt(node, 10, 100);
}

TEST_F(FollowSplineTweenTest, SplineByReverseLeadsBackToTheStart) {
    node->setPosition({50, 50});
    CCCatmullRomBy* spline = CCCatmullRomBy::actionWithDuration(2, square());
    // The By form adds the point offsets to the start: (50, 50) + (0, 100) = (50, 150).
    runSteps(spline, node, {0, 2});
    expectAt(node, 50, 150);
    CCCardinalSplineTo* back = spline->reverse();
    EXPECT_STREQ(back->className(), "CCCatmullRomBy");
    runSteps(back, node, {0, 1});
    expectAt(node, 50 + 106.25, 150 - 50);  // half way back, mirroring the way out
    back->step(1);
    expectAt(node, 50, 50);

    // A reversed To spline walks the point list backwards, so it ends on the first original point,
    // (0, 0), and its first control point becomes (0, 100).
    CCCardinalSplineTo* reversedTo = CCCardinalSplineTo::actionWithDuration(1, square(), 0)->reverse();
    runSteps(reversedTo, node, {0, 1});
    expectAt(node, 0, 0);
    EXPECT_EQ(reversedTo->points()->getControlPointAtIndex(0), (CGPoint{0, 100}));
}

TEST_F(FollowSplineTweenTest, PointArrayClampsReadsAndChecksWrites) {
    CCPointArray* points = square();
    // Out-of-range reads clamp: −3 gives the first point and 99 the last.
    EXPECT_EQ(points->getControlPointAtIndex(-3), (CGPoint{0, 0}));
    EXPECT_EQ(points->getControlPointAtIndex(99), (CGPoint{0, 100}));
    // The copy holds its own points, so the reverseInline below does not affect it.
    Ref<CCPointArray> copy = Ref<CCPointArray>::adopt(points->copy());
    points->reverseInline();
    EXPECT_EQ(points->getControlPointAtIndex(0), (CGPoint{0, 100}));
    EXPECT_EQ(copy->getControlPointAtIndex(0), (CGPoint{0, 0}));
    // Trace: the reversed list is (0,100), (100,100), (100,0), (0,0). Inserting at 4 appends
    // (7,7), removing index 0 drops (0,100), and replacing index 0 sets (8,8).
    points->insertControlPoint({7, 7}, 4);
    points->removeControlPointAtIndex(0);
    points->replaceControlPoint({8, 8}, 0);
    EXPECT_EQ(points->controlPoints(), (std::vector<CGPoint>{{8, 8}, {100, 0}, {0, 0}, {7, 7}}));
    // Writes past the end throw: inserting at 9 in a list of 4, and removing at 4.
    EXPECT_THROW(points->insertControlPoint({1, 1}, 9), EngineException);
    EXPECT_THROW(points->removeControlPointAtIndex(4), EngineException);

    // A spline without points leaves the node alone.
    node->setPosition({3, 4});
    runSteps(CCCatmullRomTo::actionWithDuration(1, CCPointArray::arrayWithCapacity(0)), node, {0, 0.5});
    expectAt(node, 3, 4);
}

TEST_F(FollowSplineTweenTest, TweenDrivesANamedFloatProperty) {
    registerFloatProperty("level", &Gauge::setLevel);
    Ref<Gauge> gauge = newObject<Gauge>();
    // Frames of 0 and 1 take the 2 s tween halfway, to 50.
    CCActionTween* tween = CCActionTween::actionWithDuration(2, "level", 0, 100);
    runSteps(tween, gauge, {0, 1});
    EXPECT_FLOAT_EQ(gauge->level, 50);
    // The reverse runs from 100 to 0 starting from its own value, not from the current 50, so a
    // quarter of the way gives 75.
    runSteps(tween->reverse(), gauge, {0, 0.5});
    EXPECT_FLOAT_EQ(gauge->level, 75);
    Ref<Gauge> other = newObject<Gauge>();
    runSteps(autoreleased(tween->copy()), other, {0, 2});
    EXPECT_FLOAT_EQ(other->level, 100);

    // "rotation" works on a plain node without registering it.
    runSteps(CCActionTween::actionWithDuration(1, "rotation", 0, 90), node, {0, 1});
    EXPECT_FLOAT_EQ(node->rotationX(), 90);

    CCActionTween* unknown = CCActionTween::actionWithDuration(1, "level", 0, 1);
    unknown->startWithTarget(node);  // a plain node has no "level"
    try {
        // The missing key is only detected at update, not at start.
        unknown->update(0.5);
        FAIL() << "an unknown key must raise";
    } catch (const EngineException& e) {
        EXPECT_EQ(e.name(), "NSUnknownKeyException");
    }
}

TEST_F(FollowSplineTweenTest, OrbitCameraMovesTheEyeOnASphere) {
    CCOrbitCamera* orbit = CCOrbitCamera::actionWithDuration(1, 1, 1, 0, 180, 0, 90);
    orbit->startWithTarget(node);
    orbit->update(0.5);
    float x, y, z;
    node->camera()->eyeX(&x, &y, &z);
    // Radius 1.5 eye distances, zenith 90°, azimuth 45°.
    const float r = 1.5f * FLT_EPSILON;
    // At zenith 90° the eye lies in the z = 0 plane, and an azimuth of 45° splits the radius
    // evenly, so x = y = r·√0.5.
    EXPECT_NEAR(x, r * std::sqrt(0.5f), r * 1e-5);
    EXPECT_NEAR(y, r * std::sqrt(0.5f), r * 1e-5);
    EXPECT_NEAR(z, 0, r * 1e-5);
    float radius, zenith, azimuth;
    orbit->sphericalRadius(&radius, &zenith, &azimuth);
    EXPECT_NEAR(radius, 1.5f, 1e-5);
    EXPECT_NEAR(zenith, M_PI / 2, 1e-5);
    EXPECT_NEAR(azimuth, M_PI / 4, 1e-5);
    // The camera's reverse is a reverse-time wrapper.
    EXPECT_STREQ(orbit->reverse()->className(), "CCReverseTime");
}

}  // namespace
