#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/CCGrid.h"
#include "engine/actions/CCTransitionPageTurn.h"
#include "engine/actions/CCTransitionSplit.h"
#include "engine/actions/CCTransitionTiles.h"
#include "engine/core/CCLayerGradient.h"
#include "engine/core/CCTouchDispatcher.h"
#include "platform/linux/image/PNGWriter.h"
#include "tests/support/TransitionDirector.h"
#include "tests/support/PixelTarget.h"

namespace {

using Log = std::vector<std::string>;
using Make = std::function<CCTransitionScene*(ccTime, CCScene*)>;

constexpr int kWidth = 480;
constexpr int kHeight = 320;

template <class Transition>
Make maker() {
    return [](ccTime duration, CCScene* scene) -> CCTransitionScene* {
        return Transition::transitionWithDuration(duration, scene);
    };
}

Make pageTurn(bool backwards) {
    return [backwards](ccTime duration, CCScene* scene) -> CCTransitionScene* {
        return CCTransitionPageTurn::transitionWithDuration(duration, scene, backwards);
    };
}

// A child that records the enter, exit and cleanup calls its scene passes
// down, under the scene's name.
class LifecycleRecorder : public CCNode {
public:
    static Ref<LifecycleRecorder> make(const std::string* sceneName, Log* log) {
        Ref<LifecycleRecorder> recorder = newObject<LifecycleRecorder>();
        recorder->sceneName_ = sceneName;
        recorder->log_ = log;
        return recorder;
    }
    void onEnter() override {
        record("onEnter");
        CCNode::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        record("didFinish");
        CCNode::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        record("didStart");
        CCNode::onExitTransitionDidStart();
    }
    void onExit() override {
        record("onExit");
        CCNode::onExit();
    }
    void cleanup() override {
        record("cleanup");
        CCNode::cleanup();
    }

private:
    void record(const char* event) { log_->push_back(*sceneName_ + ":" + event); }

    const std::string* sceneName_ = nullptr;
    Log* log_ = nullptr;
};

// Which scene a pixel shows: the outgoing one, the incoming one, or neither
// (the cleared black of the capture).
enum Seen { kOut, kIn, kNone };

struct Probe {
    double x, y;  // fractions of the window
    Seen seen;
};

// A 480 x 320 window drawn into a framebuffer of that size. The outgoing
// scene starts as a red-to-yellow gradient, the incoming one as a
// blue-to-cyan gradient; both record their lifecycle calls.
class GridTransitionTest : public TransitionDirectorTest {
protected:
    void SetUp() override {
        TransitionDirectorTest::SetUp();
        if (IsSkipped()) return;
        startDirector({kWidth, kHeight});
        red = outgoing.get();
        // Diagonal, so that a mirrored (curled) part looks different.
        outgoing->addChild(CCLayerGradient::layerWithColor({255, 0, 0, 255}, {255, 255, 0, 255}, {1, -1}));
        incoming->addChild(CCLayerGradient::layerWithColor({0, 0, 255, 255}, {0, 255, 255, 255}, {1, -1}));
        outgoing->addChild(LifecycleRecorder::make(&outgoing->name, &calls).get());
        incoming->addChild(LifecycleRecorder::make(&incoming->name, &calls).get());
        calls.clear();
        target = std::make_unique<GLPixelTarget>(kWidth, kHeight, 1024);
        // The director's own projection, as in a real frame.
        director->setProjection(director->projection());
    }
    void TearDown() override {
        target.reset();
        TransitionDirectorTest::TearDown();
    }

    // Draws what the director runs, as a frame would.
    void render() {
        target->clear();
        gl().Viewport(0, 0, kWidth, kHeight);
        director->runningScene()->visit();
    }
    // Which scene the last render shows at a point given as fractions of the window.
    Seen seenAt(double x, double y) const {
        return classify(target->pixel(static_cast<int>(x * kWidth), static_cast<int>(y * kHeight)));
    }
    Seen classify(const std::array<int, 3>& rgb) const {
        const bool redScene = rgb[0] > 128 && rgb[2] < 64;
        const bool blueScene = rgb[2] > 128 && rgb[0] < 64;
        if (!redScene && !blueScene) return kNone;
        return (redScene == (outgoing.get() == red)) ? kOut : kIn;
    }

    bool dispatching() const { return director->touchDispatcher()->dispatchEvents(); }
    static CCGridBase* gridOf(CCNode* node) { return dynamic_cast<CCGridBase*>(node->grid()); }
    static ccQuad3 tileOf(CCNode* node, CGPoint position) {
        return dynamic_cast<CCTiledGrid3D*>(node->grid())->tile(position);
    }
    std::vector<std::string> drawOrder(CCTransitionScene* transition) {
        draws.clear();
        transition->draw();
        return draws;
    }
    // The calls both scenes see from the transition's start to the point given.
    Log startCalls() const { return {outgoing->name + ":didStart", incoming->name + ":onEnter"}; }
    Log allCalls() const {
        return {outgoing->name + ":didStart", incoming->name + ":onEnter", outgoing->name + ":onExit",
                incoming->name + ":didFinish", outgoing->name + ":cleanup"};
    }

    std::unique_ptr<GLPixelTarget> target;
    CCScene* red = nullptr;
    Log calls;
};

// Which node carries a transition's grid.
enum Carrier { kOutScene, kInScene, kTransition };

TEST_F(GridTransitionTest, EveryGridTransitionRunsFromStartThroughTheMiddleToTheHandOver) {
    struct Case {
        const char* name;
        Make make;
        Carrier carrier;
        CGSize gridSize;
        bool inOnTop;
        bool inVisibleAtStart;
        // When the probes look, and what they see then.
        double probeTime;
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases{
        // Half the tiles are off: the count is checked tile by tile below.
        {"CCTransitionTurnOffTiles", maker<CCTransitionTurnOffTiles>(), kOutScene, {18, 12}, false, true, 0.5, {}},
        // Columns 0 and 2 have moved down and column 1 up, by 42% of the window's height.
        {"CCTransitionSplitCols",
         maker<CCTransitionSplitCols>(),
         kTransition,
         {3, 1},
         true,
         false,
         0.375,
         {{0.17, 0.9, kNone}, {0.17, 0.1, kOut}, {0.5, 0.1, kNone}, {0.5, 0.9, kOut}, {0.83, 0.9, kNone}}},
        // Rows 0 and 2 have moved left and row 1 right, by 42% of the window's width.
        {"CCTransitionSplitRows",
         maker<CCTransitionSplitRows>(),
         kTransition,
         {1, 3},
         true,
         false,
         0.375,
         {{0.9, 0.17, kNone}, {0.1, 0.17, kOut}, {0.1, 0.5, kNone}, {0.9, 0.5, kOut}, {0.9, 0.83, kNone}}},
        // Probes 1% in from a tile's bottom-left corner: covered only while its score is above about 0.8.
        {"CCTransitionFadeTR",
         maker<CCTransitionFadeTR>(),
         kOutScene,
         {18, 12},
         false,
         true,
         0.5,
         {{0.01, 0.01, kIn}, {8 / 18.0 + 0.01, 3 / 12.0 + 0.01, kIn}, {17 / 18.0 + 0.01, 11 / 12.0 + 0.01, kOut}}},
        {"CCTransitionFadeBL",
         maker<CCTransitionFadeBL>(),
         kOutScene,
         {18, 12},
         false,
         true,
         0.5,
         {{0.01, 0.01, kOut}, {8 / 18.0 + 0.01, 3 / 12.0 + 0.01, kOut}, {17 / 18.0 + 0.01, 11 / 12.0 + 0.01, kIn}}},
        {"CCTransitionFadeUp",
         maker<CCTransitionFadeUp>(),
         kOutScene,
         {18, 12},
         false,
         true,
         0.5,
         {{0.5, 0.01, kIn}, {0.5, 3 / 12.0 + 0.01, kIn}, {0.5, 6 / 12.0 + 0.01, kOut}, {0.5, 0.99, kOut}}},
        {"CCTransitionFadeDown",
         maker<CCTransitionFadeDown>(),
         kOutScene,
         {18, 12},
         false,
         true,
         0.5,
         {{0.5, 0.01, kOut}, {0.5, 6 / 12.0 + 0.01, kOut}, {0.5, 11 / 12.0 + 0.01, kIn}}},
        // The page curls away from the right-hand edge.
        {"CCTransitionPageTurn", pageTurn(false), kOutScene, {16, 12}, false, true, 0.5,
         {{0.05, 0.5, kOut}, {0.95, 0.05, kIn}}},
        // Played backwards, the incoming page curls in over the outgoing scene.
        {"CCTransitionPageTurn backwards", pageTurn(true), kInScene, {16, 12}, true, true, 0.5,
         {{0.05, 0.5, kIn}, {0.95, 0.05, kOut}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        Ref<CCTransitionScene> transition(c.make(1, incoming));
        begin(transition);
        CCNode* carrier = c.carrier == kOutScene  ? static_cast<CCNode*>(outgoing.get())
                          : c.carrier == kInScene ? static_cast<CCNode*>(incoming.get())
                                                  : transition.get();

        // Start: the first step has installed the grid; touches are off.
        EXPECT_EQ(director->runningScene(), transition.get());
        EXPECT_FALSE(dispatching());
        EXPECT_EQ(calls, startCalls());
        ASSERT_NE(gridOf(carrier), nullptr);
        EXPECT_TRUE(gridOf(carrier)->active());
        EXPECT_EQ(gridOf(carrier)->gridSize(), c.gridSize);
        EXPECT_EQ(incoming->visible(), c.inVisibleAtStart);
        EXPECT_TRUE(outgoing->visible());
        // A hidden scene draws nothing.
        Log order = c.inOnTop ? Log{outgoing->name, incoming->name} : Log{incoming->name, outgoing->name};
        if (!incoming->visible()) std::erase(order, incoming->name);
        EXPECT_EQ(drawOrder(transition), order);

        // Middle.
        advance(c.probeTime);
        EXPECT_EQ(director->runningScene(), transition.get());
        EXPECT_FALSE(dispatching());
        EXPECT_EQ(calls, startCalls());
        EXPECT_TRUE(gridOf(carrier)->active());
        render();
        if (const char* folder = std::getenv("KESTROVA_SCREENSHOTS")) {
            const FrameImage image = target->image();
            std::string name = c.name;
            std::replace(name.begin(), name.end(), ' ', '-');
            EXPECT_TRUE(writePNGFile(std::string(folder) + "/" + name + ".png", image.width, image.height,
                                     image.rgba.data()));
        }
        for (const Probe& probe : c.probes) {
            SCOPED_TRACE(std::to_string(probe.x) + ", " + std::to_string(probe.y));
            EXPECT_EQ(seenAt(probe.x, probe.y), probe.seen);
        }

        // End: the grid stopped in the finishing step, the incoming scene runs.
        advance(0.875 - c.probeTime);
        EXPECT_EQ(director->runningScene(), transition.get());
        EXPECT_LE(framesToHandOver(), 3);  // 1 s finishes; the hand-over follows within two ticks
        EXPECT_EQ(director->runningScene(), incoming.get());
        EXPECT_TRUE(dispatching());
        EXPECT_EQ(calls, allCalls());
        EXPECT_FALSE(gridOf(carrier)->active());
        EXPECT_TRUE(incoming->visible());
        EXPECT_EQ(incoming->position(), (CGPoint{0, 0}));
        render();
        EXPECT_EQ(seenAt(0.5, 0.5), kIn);
        EXPECT_EQ(seenAt(0.02, 0.98), kIn);
        // The next run starts from the scene handed over to.
        std::swap(outgoing, incoming);
    }
}

TEST_F(GridTransitionTest, TurnOffTilesHalfWayShowsExactlyHalfTheTilesOff) {
    begin(CCTransitionTurnOffTiles::transitionWithDuration(1, incoming));
    advance(0.5);
    render();
    int off = 0, on = 0;
    for (int x = 0; x < 18; ++x) {
        for (int y = 0; y < 12; ++y) {
            const Seen seen = seenAt((x + 0.5) / 18, (y + 0.5) / 12);
            off += seen == kIn;
            on += seen == kOut;
        }
    }
    EXPECT_EQ(off, 108);
    EXPECT_EQ(on, 108);
}

TEST_F(GridTransitionTest, TheScenesSwapUnderTheSplitHalfWay) {
    auto* split = CCTransitionSplitCols::transitionWithDuration(1, incoming);
    begin(split);
    advance(0.375);
    EXPECT_FALSE(incoming->visible());
    // Eased in and out with rate 3: 0.5 × 0.75³ of the whole, so the split is
    // 0.421875 of its way and a column has moved that much of 320 pixels.
    const ccQuad3 column0 = tileOf(split, {0, 0});
    EXPECT_FLOAT_EQ(column0.bl.y, -135);
    EXPECT_FLOAT_EQ(column0.tr.y, 320 - 135);
    advance(0.25);  // 0.625 s: closing up again
    EXPECT_TRUE(incoming->visible());
    EXPECT_FALSE(outgoing->visible());
    EXPECT_FLOAT_EQ(tileOf(split, {1, 0}).bl.y, 135);
    render();
    EXPECT_EQ(seenAt(0.5, 0.9), kIn);
    EXPECT_EQ(seenAt(0.5, 0.1), kNone);
}

TEST_F(GridTransitionTest, TileAndPageGridsFollowTheWindowsShape) {
    struct Case {
        CGSize window;
        CGSize tiles;
        CGSize page;
    };
    const std::vector<Case> cases{
        {{480, 320}, {18, 12}, {16, 12}},
        {{1024, 768}, {16, 12}, {16, 12}},
        {{320, 480}, {8, 12}, {12, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.width);
        director->reshapeProjection(c.window);
        auto* tiles = CCTransitionFadeUp::transitionWithDuration(1, incoming);
        begin(tiles);
        EXPECT_EQ(gridOf(outgoing)->gridSize(), c.tiles);
        framesToHandOver();
        std::swap(outgoing, incoming);
        auto* page = CCTransitionPageTurn::transitionWithDuration(1, incoming);
        EXPECT_FALSE(page->backwards());
        begin(page);
        EXPECT_EQ(gridOf(outgoing)->gridSize(), c.page);
        framesToHandOver();
        std::swap(outgoing, incoming);
    }
}

}  // namespace
