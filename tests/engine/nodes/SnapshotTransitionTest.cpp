#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/actions/CCTransitionFade.h"
#include "engine/core/CCLayerColor.h"
#include "engine/nodes/CCProgressTimer.h"
#include "engine/nodes/CCTransitionCrossFade.h"
#include "engine/nodes/CCTransitionProgress.h"
#include "tests/support/PixelTarget.h"
#include "tests/support/TransitionDirector.h"

namespace {

using RGB = std::array<int, 3>;
using Make = std::function<CCTransitionScene*(ccTime, CCScene*)>;

constexpr int kWidth = 40;
constexpr int kHeight = 20;
const RGB kRed{255, 0, 0};
const RGB kBlue{0, 0, 255};

template <class Transition>
Make maker() {
    return [](ccTime duration, CCScene* scene) -> CCTransitionScene* {
        return Transition::transitionWithDuration(duration, scene);
    };
}

// A window of kWidth x kHeight points, drawn into a framebuffer of that size.
// The outgoing scene is red all over, the incoming one blue.
class SnapshotTransitionTest : public TransitionDirectorTest {
protected:
    void SetUp() override {
        TransitionDirectorTest::SetUp();
        if (IsSkipped()) return;
        startDirector({kWidth, kHeight});
        outgoing->addChild(CCLayerColor::layerWithColor({255, 0, 0, 255}));
        incoming->addChild(CCLayerColor::layerWithColor({0, 0, 255, 255}));
        target = std::make_unique<GLPixelTarget>(kWidth, kHeight, 1024);
    }
    void TearDown() override {
        target.reset();
        TransitionDirectorTest::TearDown();
    }

    // Draws what the director runs and answers the colour at a point given
    // as fractions of the window.
    RGB seenAt(double x, double y) {
        target->clear();
        gl().Viewport(0, 0, kWidth, kHeight);
        director->runningScene()->visit();
        return target->pixel(static_cast<int>(x * kWidth), static_cast<int>(y * kHeight));
    }

    std::unique_ptr<GLPixelTarget> target;
};

TEST_F(SnapshotTransitionTest, ProgressTransitionsWipeTheSnapshotHalfWay) {
    // Whether the outgoing scene or the incoming one is seen at a point.
    enum Seen { kOut, kIn };
    struct Probe {
        double x, y;
        Seen seen;
    };
    struct Case {
        const char* name;
        Make make;
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases{
        // Half the sweep left: the right half for counter-clockwise, the left for clockwise.
        {"RadialCCW", maker<CCTransitionProgressRadialCCW>(), {{0.8, 0.5, kOut}, {0.2, 0.5, kIn}}},
        {"RadialCW", maker<CCTransitionProgressRadialCW>(), {{0.8, 0.5, kIn}, {0.2, 0.5, kOut}}},
        {"Horizontal", maker<CCTransitionProgressHorizontal>(), {{0.8, 0.9, kOut}, {0.2, 0.1, kIn}}},
        {"Vertical", maker<CCTransitionProgressVertical>(), {{0.1, 0.2, kOut}, {0.9, 0.8, kIn}}},
        // A centred rectangle of half the window's width and height.
        {"InOut", maker<CCTransitionProgressInOut>(), {{0.5, 0.5, kIn}, {0.3, 0.7, kIn}, {0.2, 0.5, kOut},
                                                       {0.5, 0.85, kOut}}},
        {"OutIn", maker<CCTransitionProgressOutIn>(), {{0.5, 0.5, kOut}, {0.3, 0.7, kOut}, {0.2, 0.5, kIn},
                                                       {0.5, 0.85, kIn}}},
    };
    // The outgoing and incoming scenes' colours.
    std::array<RGB, 2> colours{kRed, kBlue};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCTransitionScene* transition = c.make(1, incoming);
        begin(transition);
        CCNode* timer = transition->getChildByTag(kSceneRadial);
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->zOrder(), 2);
        advance(0.5);
        for (const Probe& probe : c.probes) {
            SCOPED_TRACE(probe.x * 100 + probe.y);
            EXPECT_EQ(seenAt(probe.x, probe.y), probe.seen == kOut ? colours[0] : colours[1]);
        }
        framesToHandOver();
        EXPECT_EQ(director->runningScene(), incoming.get());
        EXPECT_EQ(transition->getChildByTag(kSceneRadial), nullptr);
        EXPECT_EQ(seenAt(0.5, 0.5), colours[1]);
        // The next run starts from the scene handed over to.
        std::swap(outgoing, incoming);
        std::swap(colours[0], colours[1]);
    }
}

TEST_F(SnapshotTransitionTest, WipingOutShowsTheIncomingSceneUnderTheSnapshotAtOnce) {
    auto* horizontal = CCTransitionProgressHorizontal::transitionWithDuration(1, incoming);
    begin(horizontal);
    EXPECT_TRUE(incoming->visible());
    EXPECT_FALSE(outgoing->visible());
    auto* timer = static_cast<CCProgressTimer*>(horizontal->getChildByTag(kSceneRadial));
    EXPECT_EQ(timer->percentage(), 100);
    EXPECT_EQ(timer->position(), (CGPoint{kWidth / 2.0, kHeight / 2.0}));
    EXPECT_EQ(seenAt(0.1, 0.5), kRed);
    advance(0.25);
    EXPECT_FLOAT_EQ(timer->percentage(), 75);
}

TEST_F(SnapshotTransitionTest, InOutShowsTheOutgoingSceneUntilItsFirstStep) {
    auto* inOut = CCTransitionProgressInOut::transitionWithDuration(1, incoming);
    director->replaceScene(inOut);
    frame();
    EXPECT_TRUE(outgoing->visible());
    auto* timer = static_cast<CCProgressTimer*>(inOut->getChildByTag(kSceneRadial));
    EXPECT_EQ(timer->percentage(), 0);
    EXPECT_EQ(seenAt(0.5, 0.5), kRed);
}

TEST_F(SnapshotTransitionTest, TheBaseProgressTransitionHasNoTimerAndHandsOverAtOnce) {
    CCTransitionProgress* base = CCTransitionProgress::transitionWithDuration(5, incoming);
    director->replaceScene(base);
    frame();
    EXPECT_EQ(base->getChildByTag(kSceneRadial), nullptr);
    EXPECT_LE(framesToHandOver(), 2);
    EXPECT_EQ(director->runningScene(), incoming.get());
}

TEST_F(SnapshotTransitionTest, CrossFadeFadesTheOutgoingSnapshotOverTheIncomingOne) {
    Ref<CCTransitionCrossFade> fade(CCTransitionCrossFade::transitionWithDuration(2, incoming));
    begin(fade);
    CCNode* layer = fade->getChildByTag(kSceneFade);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->zOrder(), 2);
    draws.clear();
    EXPECT_EQ(seenAt(0.5, 0.5), kRed);
    EXPECT_TRUE(draws.empty());  // only the snapshots are drawn, never the live scenes

    advance(1);
    const RGB halfway = seenAt(0.5, 0.5);
    // The snapshot's sprite premultiplies its colour by the opacity and the
    // blend multiplies by it again: half opacity leaves a quarter of the red.
    EXPECT_NEAR(halfway[0], 64, 2);
    EXPECT_EQ(halfway[1], 0);
    EXPECT_NEAR(halfway[2], 128, 2);
    EXPECT_TRUE(outgoing->visible());

    advance(0.875);
    EXPECT_EQ(director->runningScene(), fade.get());
    EXPECT_LE(framesToHandOver(), 3);
    EXPECT_EQ(fade->getChildByTag(kSceneFade), nullptr);
    EXPECT_EQ(seenAt(0.5, 0.5), kBlue);
}

}  // namespace
