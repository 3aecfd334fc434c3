/*
 * Tests the scene transitions by running each one on a director set to a 480 x 320 window, which
 * is where the ±480 and ±320 offsets in the expectations come from. A test builds a transition to
 * the incoming scene and starts it with begin. It then moves time forward with advance and
 * inspects the scenes' position, scale, rotation, anchor, visibility, camera eye and draw order,
 * and finally waits for the hand-over. maker and orientedMaker wrap each type's static factory in
 * a std::function, so one loop can drive many transition types. After each run in a loop the test
 * swaps outgoing and incoming, because the scene just handed over to is now running and the next
 * transition must leave from it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/CCTransitionFlip.h"
#include "engine/actions/CCTransitionMoveIn.h"
#include "engine/actions/CCTransitionSlideIn.h"
#include "engine/actions/CCTransitionZoom.h"
#include "engine/core/CCCamera.h"
#include "tests/support/TransitionDirector.h"

namespace {

using Make = std::function<CCTransitionScene*(ccTime, CCScene*)>;
using MakeOriented = std::function<CCTransitionSceneOriented*(ccTime, CCScene*, TransitionOrientation)>;

template <class Transition>
Make maker() {
    // The lambda captures nothing, and every call builds a new transition.
    return [](ccTime duration, CCScene* scene) -> CCTransitionScene* {
        return Transition::transitionWithDuration(duration, scene);
    };
}

template <class Transition>
MakeOriented orientedMaker() {
    // This works like maker, but it passes an explicit orientation to the factory of an oriented
    // transition.
    return [](ccTime duration, CCScene* scene, TransitionOrientation orientation) -> CCTransitionSceneOriented* {
        return Transition::transitionWithDuration(duration, scene, orientation);
    };
}

class MotionTransitionTest : public TransitionDirectorTest {
protected:
    void SetUp() override {
        // The base SetUp runs first, and if it skipped the test the director is never started.
        TransitionDirectorTest::SetUp();
        if (IsSkipped()) return;
        startDirector({480, 320});
    }
    // Which scene each draw of the transition visits, in order.
    std::vector<std::string> drawOrder(CCTransitionScene* transition) {
        // Scenes add their names to draws as they are drawn, so clearing it first keeps earlier
        // frames out of the result.
        draws.clear();
        transition->draw();
        return draws;
    }
    std::vector<std::string> expectedOrder(bool inOnTop) const {
        // The scene drawn first ends up underneath, so "incoming on top" means the outgoing scene
        // is drawn first.
        if (inOnTop) return {outgoing->name, incoming->name};
        return {incoming->name, outgoing->name};
    }
    // The sign of the eye's offset along x (azimuth 0) or y (azimuth 90).
    static float eyeSide(CCScene* scene, bool alongY) {
        float x = 0, y = 0, z = 0;
        // eyeX fills all three coordinates, and only the one on the requested axis is returned.
        scene->camera()->eyeX(&x, &y, &z);
        return alongY ? y : x;
    }
};

TEST_F(MotionTransitionTest, EveryTransitionHandsOverAndResetsTheScenes) {
    const std::vector<std::pair<const char*, Make>> transitions{
        {"CCTransitionMoveInL", maker<CCTransitionMoveInL>()},
        {"CCTransitionMoveInR", maker<CCTransitionMoveInR>()},
        {"CCTransitionMoveInT", maker<CCTransitionMoveInT>()},
        {"CCTransitionMoveInB", maker<CCTransitionMoveInB>()},
        {"CCTransitionSlideInL", maker<CCTransitionSlideInL>()},
        {"CCTransitionSlideInR", maker<CCTransitionSlideInR>()},
        {"CCTransitionSlideInT", maker<CCTransitionSlideInT>()},
        {"CCTransitionSlideInB", maker<CCTransitionSlideInB>()},
        {"CCTransitionRotoZoom", maker<CCTransitionRotoZoom>()},
        {"CCTransitionJumpZoom", maker<CCTransitionJumpZoom>()},
        {"CCTransitionShrinkGrow", maker<CCTransitionShrinkGrow>()},
        {"CCTransitionFlipX", maker<CCTransitionFlipX>()},
        {"CCTransitionFlipY", maker<CCTransitionFlipY>()},
        {"CCTransitionFlipAngular", maker<CCTransitionFlipAngular>()},
        {"CCTransitionZoomFlipX", maker<CCTransitionZoomFlipX>()},
        {"CCTransitionZoomFlipY", maker<CCTransitionZoomFlipY>()},
        {"CCTransitionZoomFlipAngular", maker<CCTransitionZoomFlipAngular>()},
    };
    for (const auto& [name, make] : transitions) {
        SCOPED_TRACE(name);
        CCTransitionScene* transition = make(1, incoming);
        // The class name must match the table entry, which proves the factory built the type the
        // trace names.
        EXPECT_STREQ(transition->className(), name);
        EXPECT_EQ(transition->outScene(), outgoing.get());
        begin(transition);
        // At 0.875 s of the 1 s run, the transition is still the running scene.
        advance(0.875);
        EXPECT_EQ(director->runningScene(), transition);
        EXPECT_LE(framesToHandOver(), 3);  // 1 s finishes; the hand-over follows within two ticks
        EXPECT_EQ(director->runningScene(), incoming.get());
        EXPECT_TRUE(incoming->visible());
        // Once handed over, the incoming scene must be fully reset: at the origin, at scale 1,
        // with no rotation, and with the camera eye back at its default depth.
        EXPECT_EQ(incoming->position(), (CGPoint{0, 0}));
        EXPECT_EQ(incoming->scale(), 1.0f);
        EXPECT_EQ(incoming->rotation(), 0.0f);
        float x = 0, y = 0, z = 0;
        incoming->camera()->eyeX(&x, &y, &z);
        EXPECT_EQ(z, CCCamera::getZEye());
        std::swap(outgoing, incoming);  // the next run starts from the scene handed over to
    }
}

TEST_F(MotionTransitionTest, MoveInStartsOffSideAndEasesOutToTheOrigin) {
    // Each MoveIn starts the incoming scene one full window width or height off screen on its own
    // side.
    const std::vector<std::pair<Make, CGPoint>> cases{
        {maker<CCTransitionMoveInL>(), {-480, 0}},
        {maker<CCTransitionMoveInR>(), {480, 0}},
        {maker<CCTransitionMoveInT>(), {0, 320}},
        {maker<CCTransitionMoveInB>(), {0, -320}},
    };
    for (const auto& [make, start] : cases) {
        // The sum x + y gives each case a different value to trace: -480, 480, 320 and -320.
        SCOPED_TRACE(start.x + start.y);
        CCTransitionScene* transition = make(1, incoming);
        begin(transition);
        EXPECT_EQ(incoming->position(), start);
        advance(0.25);
        // Ease out of rate 2: sqrt(0.25) of the way after a quarter of the time.
        EXPECT_NEAR(incoming->position().x, start.x * 0.5, 1e-3);
        EXPECT_NEAR(incoming->position().y, start.y * 0.5, 1e-3);
        // MoveIn moves only the incoming scene, and it draws that scene on top.
        EXPECT_EQ(outgoing->position(), (CGPoint{0, 0}));
        EXPECT_EQ(drawOrder(transition), expectedOrder(true));
        // Only the wait matters here, so the frame count is ignored.
        framesToHandOver();
        std::swap(outgoing, incoming);  // the next run starts from the scene handed over to
    }
}

TEST_F(MotionTransitionTest, SlideInMovesBothScenesByTheWindowLessHalfAPoint) {
    struct Case {
        Make make;
        CGPoint inStart;
        bool inOnTop;
    };
    // Each start is the window size less half a point (480 - 0.5 = 479.5). L and T draw the
    // incoming scene underneath, while R and B draw it on top.
    const std::vector<Case> cases{
        {maker<CCTransitionSlideInL>(), {-479.5, 0}, false},
        {maker<CCTransitionSlideInR>(), {479.5, 0}, true},
        {maker<CCTransitionSlideInT>(), {0, 319.5}, false},
        {maker<CCTransitionSlideInB>(), {0, -319.5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inStart.x + c.inStart.y);
        CCTransitionScene* transition = c.make(1, incoming);
        begin(transition);
        EXPECT_EQ(incoming->position(), c.inStart);
        advance(0.25);
        // Both scenes move by the same amount. For SlideInL after a quarter of the time, the
        // outgoing scene is at x = 239.75 and the incoming one at -479.5 + 239.75 = -239.75.
        const CGPoint moved{-c.inStart.x * 0.5, -c.inStart.y * 0.5};
        EXPECT_NEAR(outgoing->position().x, moved.x, 1e-3);
        EXPECT_NEAR(outgoing->position().y, moved.y, 1e-3);
        EXPECT_NEAR(incoming->position().x, c.inStart.x + moved.x, 1e-3);
        EXPECT_NEAR(incoming->position().y, c.inStart.y + moved.y, 1e-3);
        EXPECT_EQ(drawOrder(transition), expectedOrder(c.inOnTop));
        framesToHandOver();
        std::swap(outgoing, incoming);  // the next run starts from the scene handed over to
    }
}

TEST_F(MotionTransitionTest, JumpZoomShrinksJumpsOffThenJumpsInAndGrows) {
    // Over 2 s the incoming scene waits one window to the right at half size, and both scenes
    // scale about their centres.
    begin(CCTransitionJumpZoom::transitionWithDuration(2, incoming));
    EXPECT_EQ(incoming->position(), (CGPoint{480, 0}));
    EXPECT_EQ(incoming->scale(), 0.5f);
    EXPECT_EQ(incoming->anchorPoint(), (CGPoint{0.5, 0.5}));
    EXPECT_EQ(outgoing->anchorPoint(), (CGPoint{0.5, 0.5}));
    // In the first quarter the outgoing scene only shrinks to half size and stays at the origin.
    advance(0.5);
    EXPECT_FLOAT_EQ(outgoing->scale(), 0.5f);
    EXPECT_EQ(outgoing->position(), (CGPoint{0, 0}));
    advance(0.5);  // 1 s
    // By the halfway point the outgoing scene has jumped one full window to the left, while the
    // incoming scene has not moved yet.
    EXPECT_NEAR(outgoing->position().x, -480, 1e-6);
    EXPECT_NEAR(outgoing->position().y, 0, 1e-6);
    EXPECT_EQ(incoming->position(), (CGPoint{480, 0}));
    advance(0.25);  // 1.25 s: halfway through the incoming jump, at the top of its first hop
    EXPECT_NEAR(incoming->position().x, 240, 1e-6);
    EXPECT_NEAR(incoming->position().y, 0, 1e-6);
    advance(0.125);
    // Between the middle of the jump and its landing, the scene is in the air above y = 0.
    EXPECT_GT(incoming->position().y, 0);
    advance(0.125);  // 1.5 s
    // At 1.5 s the incoming scene has landed at the origin but is still at half size.
    EXPECT_NEAR(incoming->position().x, 0, 1e-6);
    EXPECT_FLOAT_EQ(incoming->scale(), 0.5f);
    advance(0.25);  // 1.75 s
    // At 1.75 s it is halfway through growing from 0.5 to 1, which gives 0.75. The outgoing scene
    // stays off screen.
    EXPECT_FLOAT_EQ(incoming->scale(), 0.75f);
    EXPECT_NEAR(outgoing->position().x, -480, 1e-6);
}

TEST_F(MotionTransitionTest, RotoZoomSpinsTheOutgoingSceneAwayThenTheIncomingOneIn) {
    // Across 2 s the outgoing scene spins and shrinks in the first half, and the incoming scene
    // grows from 0.001 in the second half.
    begin(CCTransitionRotoZoom::transitionWithDuration(2, incoming));
    EXPECT_FLOAT_EQ(incoming->scale(), 0.001f);
    EXPECT_EQ(incoming->anchorPoint(), (CGPoint{0.5, 0.5}));
    advance(0.5);
    // The outgoing scene turns 360 degrees by 0.5 s and 720 by 1 s, and it ends at scale 0.001.
    EXPECT_FLOAT_EQ(outgoing->rotation(), 360);
    EXPECT_FLOAT_EQ(incoming->scale(), 0.001f);
    advance(0.5);  // 1 s
    EXPECT_FLOAT_EQ(outgoing->rotation(), 720);
    EXPECT_NEAR(outgoing->scale(), 0.001f, 1e-6);
    advance(0.5);  // 1.5 s: the incoming scene is half way back
    EXPECT_NEAR(incoming->scale(), 0.001 + 0.999 * 0.5 * 1.0, 1e-3);
    // The incoming scene spins the other way: at 1.5 s its rotation is -360 and its scale is 0.001
    // + 0.999 · 0.5 ≈ 0.5005.
    EXPECT_FLOAT_EQ(incoming->rotation(), -360);
}

TEST_F(MotionTransitionTest, ShrinkGrowScalesAboutPointsBesideTheCentre) {
    begin(CCTransitionShrinkGrow::transitionWithDuration(1, incoming));
    // The incoming scene scales about a point two thirds of the way across, and the outgoing scene
    // about a point one third across.
    EXPECT_EQ(incoming->anchorPoint(), (CGPoint{2 / 3.0f, 0.5}));
    EXPECT_EQ(outgoing->anchorPoint(), (CGPoint{1 / 3.0f, 0.5}));
    EXPECT_FLOAT_EQ(incoming->scale(), 0.001f);
    advance(0.25);
    // At a quarter of the time, each scale has made half of its change: the incoming scene is at ≈
    // 0.5005 and the outgoing one at 0.505.
    EXPECT_NEAR(incoming->scale(), 0.001 + 0.999 * 0.5, 1e-4);
    EXPECT_NEAR(outgoing->scale(), 1 - 0.99 * 0.5, 1e-4);
}

TEST_F(MotionTransitionTest, FlipOrientationChoosesTheWayTheIncomingSceneTurns) {
    struct Case {
        const char* name;
        MakeOriented make;
        // The orientation that starts the incoming scene at 270 degrees.
        TransitionOrientation upward;
        bool alongY;
    };
    const std::vector<Case> cases{
        {"FlipX", orientedMaker<CCTransitionFlipX>(), kCCTransitionOrientationRightOver, false},
        {"FlipY", orientedMaker<CCTransitionFlipY>(), kCCTransitionOrientationUpOver, true},
        {"FlipAngular", orientedMaker<CCTransitionFlipAngular>(), kCCTransitionOrientationRightOver, false},
        {"ZoomFlipX", orientedMaker<CCTransitionZoomFlipX>(), kCCTransitionOrientationRightOver, false},
        {"ZoomFlipY", orientedMaker<CCTransitionZoomFlipY>(), kCCTransitionOrientationUpOver, true},
        {"ZoomFlipAngular", orientedMaker<CCTransitionZoomFlipAngular>(), kCCTransitionOrientationUpOver,
         false},
    };
    for (const Case& c : cases) {
        // Both orientation values are tried, and each is cast to TransitionOrientation. The getter
        // must return the same number.
        for (int orientation : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(orientation));
                auto* transition = c.make(1, incoming, static_cast<TransitionOrientation>(orientation));
            EXPECT_EQ(transition->orientation(), orientation);
            begin(transition);
            // The incoming scene is hidden at the start and still hidden at 0.25 s, while the
            // outgoing scene remains visible.
            EXPECT_FALSE(incoming->visible());
            advance(0.25);
            EXPECT_TRUE(outgoing->visible());
            advance(0.5);  // 0.75 s: the incoming scene shown, half way through its quarter turn
            EXPECT_FALSE(outgoing->visible());
            EXPECT_TRUE(incoming->visible());
            // Zenith 315 (from 270 by +90) or 45 (from 90 by -90): the eye's sides differ.
            const bool upward = orientation == c.upward;
            // The eye lies on the negative side of the axis exactly when this orientation is the
            // case's upward one.
            EXPECT_EQ(eyeSide(incoming, c.alongY) < 0, upward);
            framesToHandOver();
            std::swap(outgoing, incoming);
        }
    }
}

TEST_F(MotionTransitionTest, ZoomFlipScalesTheScenesThroughHalfSize) {
    // ZoomFlip shrinks the scenes to half size as they turn: the incoming scene starts at 0.5, and
    // at 0.75 s it is halfway back, at 0.75.
    begin(CCTransitionZoomFlipX::transitionWithDuration(1, incoming));
    EXPECT_FLOAT_EQ(incoming->scale(), 0.5f);
    advance(0.5);
    EXPECT_FLOAT_EQ(outgoing->scale(), 0.5f);
    advance(0.25);
    EXPECT_FLOAT_EQ(incoming->scale(), 0.75f);
    // If no orientation is given, the factory picks LeftOver.
    EXPECT_EQ(CCTransitionZoomFlipX::transitionWithDuration(1, incoming)->orientation(),
              kCCTransitionOrientationLeftOver);
}

TEST_F(MotionTransitionTest, WithoutAnOutgoingSceneATransitionHandsOverAtOnce) {
    // Ending and purging the director gives a fresh director with no running scene, so the
    // transition is created with a null outScene.
    director->end();
    CCDirector::purgeSharedDirector();
    director = CCDirector::sharedDirector();
    director->reshapeProjection({480, 320});
    auto* slide = CCTransitionSlideInR::transitionWithDuration(1, incoming);
    EXPECT_EQ(slide->outScene(), nullptr);
    director->runWithScene(slide);
    director->startAnimation();
    // With nothing to slide out, the transition still hands over within three frames and leaves
    // the incoming scene at the origin.
    EXPECT_LE(framesToHandOver(), 3);
    EXPECT_EQ(director->runningScene(), incoming.get());
    EXPECT_EQ(incoming->position(), (CGPoint{0, 0}));
}

}  // namespace
