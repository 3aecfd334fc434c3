/*
 * Drives the shared display-link director, with frames made by feeding refresh timestamps to the
 * run loop. The tests cover delta time, pausing, the scene stack with the order of life-cycle
 * calls, both projections and point conversion, statistics and cache purging. Recording scenes
 * write "name:event" into one log, and a Ticker scheduled in SetUp logs each tick, so one vector
 * shows how ticks, exits, cleanups, enters and draws interleave. Each test starts from a purged
 * director and leaves a fresh one behind. A derived fixture adds a real view on a headless GL
 * display.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iomanip>
#include <memory>
#include <regex>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/CCDirector.h"
#include "engine/core/CCDirectorDisplayLink.h"
#include "engine/core/CCDirectorStats.h"
#include "engine/core/CCGLView.h"
#include "engine/core/CCScene.h"
#include "engine/core/CCScheduler.h"
#include "engine/core/CCSharedCaches.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/core/CCWallClock.h"
#include "engine/core/CCTransitionRole.h"
#include "engine/core/MatrixStack.h"
#include "engine/core/kmMat4.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/linux/gl/GLFunctions.h"
#include "platform/linux/gl/HeadlessGLDisplay.h"
#include "platform/linux/shell/DisplayLink.h"
#include "tests/support/LogCapture.h"

namespace {

using Log = std::vector<std::string>;

// A scene that records its life-cycle calls and its draws into a shared log.
template <class Base>
class Recording : public Base {
public:
    // Builds the scene and wires its name and log. The log is only pointed to, so it must stay
    // alive for as long as the scene can receive calls.
    static Ref<Recording> make(const std::string& name, Log* log) {
        Ref<Recording> scene = newObject<Recording>();
        scene->name = name;
        scene->log = log;
        return scene;
    }
    // Each callback records before forwarding to Base, so the log order is the director's call
    // order and the base behaviour, such as isRunning, still takes place.
    void onEnter() override {
        record("onEnter");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        record("didFinish");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        record("didStart");
        Base::onExitTransitionDidStart();
    }
    void onExit() override {
        record("onExit");
        Base::onExit();
    }
    void cleanup() override {
        record("cleanup");
        Base::cleanup();
    }
    // Draw does not forward to Base, so a frame leaves only the record.
    void draw() override { record("draw"); }

    std::string name;
    Log* log = nullptr;

private:
    void record(const char* event) { log->push_back(name + ":" + event); }
};

using RecordingScene = Recording<CCScene>;

// Mixing CCTransitionRole into a scene is what the transition test relies on to have the director
// handle this scene differently from a plain one.
class TransitionScene : public CCScene, public CCTransitionRole {};
using RecordingTransition = Recording<TransitionScene>;

// A per-frame update that records the delta times it is given and can run a
// request during the tick.
class Ticker : public Object {
public:
    // std::exchange clears the request before calling it, so it runs in one tick only, and any new
    // request the call itself sets is kept for a later tick.
    void update(ccTime dt) {
        deltas.push_back(dt);
        if (log) log->push_back("tick");
        if (duringTick) std::exchange(duringTick, nullptr)();
    }
    std::vector<ccTime> deltas;
    Log* log = nullptr;
    std::function<void()> duringTick;
};

// Counts calls for a custom projection and remembers which director reported a reshape.
class RecordingDelegate : public CCDirectorDelegate {
public:
    void updateProjection() override { ++customProjections; }
    void directorDidReshapeProjection(CCDirector* director) override { reshapedBy = director; }
    int customProjections = 0;
    CCDirector* reshapedBy = nullptr;
};

class DirectorTest : public ::testing::Test {
protected:
    // Any director left from an earlier test is purged first. The cast assumes the shared director
    // is the display-link kind, as the first test checks. The ticker is scheduled at priority 0,
    // unpaused, so every frame with a tick shows in deltas.
    void SetUp() override {
        CCDirector::purgeSharedDirector();
        director = static_cast<CCDirectorDisplayLink*>(CCDirector::sharedDirector());
        ticker = newObject<Ticker>();
        director->scheduler()->scheduleUpdateForTarget(ticker.get(), 0, false);
    }
    // Leaves a fresh director (content scale 1) and fresh matrix stacks behind.
    void TearDown() override {
        // Delegates are locals of the test bodies and are already gone here, so the pointer is
        // cleared before anything else can reach it.
        director->setDelegate(nullptr);
        CCDirector::purgeSharedDirector();
        CCDirector::sharedDirector();
        matrixStacksFree();
    }

    // One display refresh at the given display time (seconds).
    void refreshAt(double timestamp) { RunLoop::current().displayRefresh(timestamp); }

    // Drops entries ending in the suffix, used with ":draw" so that scene changes can be compared
    // without per-frame draws.
    Log entriesWithout(const std::string& suffix) const {
        Log kept;
        for (const auto& entry : log)
            if (!entry.ends_with(suffix)) kept.push_back(entry);
        return kept;
    }

    // The director is owned by the shared-director machinery; the fixture only holds a pointer to
    // it.
    CCDirectorDisplayLink* director = nullptr;
    Ref<Ticker> ticker;
    Log log;
};

// With no view set, the description shows the reshaped 480 x 320 size and a null view. Only the
// address is matched loosely.
TEST_F(DirectorTest, SharedDirectorIsTheDisplayLinkDirector) {
    EXPECT_STREQ(director->className(), "CCDirectorDisplayLink");
    EXPECT_EQ(director->projection(), kCCDirectorProjection3D);
    EXPECT_DOUBLE_EQ(director->animationInterval(), 1.0 / 60);
    EXPECT_EQ(director->runningThread(), std::this_thread::get_id());
    EXPECT_NE(director->touchDispatcher(), nullptr);
    EXPECT_FLOAT_EQ(director->contentScaleFactor(), 1);
    director->reshapeProjection({480, 320});
    const std::regex described("<CCDirectorDisplayLink = 0x[0-9a-f]+ \\| Size: 480 x 320, view = \\(null\\)>");
    EXPECT_TRUE(std::regex_match(director->description(), described)) << director->description();
}

// The base director measures the delta on the wall clock, with the same rules.
TEST_F(DirectorTest, WallClockDeltaTimeIsNeverNegative) {
    // The fake clock reads now. The first call only primes the last time.
    double now = 50;
    auto savedClock = setWallClock([&] { return now; });
    auto base = newObject<CCDirector>();
    base->calculateDeltaTime();
    std::vector<ccTime> deltas;
    // 50 to 50.25 gives 0.25, and going back to 50.0 gives 0. 50.0 to 53 gives 3, so the backward
    // reading still became the new last time.
    for (double at : {50.25, 50.0, 53.0}) {
        now = at;
        base->calculateDeltaTime();
        deltas.push_back(base->deltaTime());
    }
    base->setNextDeltaTimeZero(true);
    now = 54;
    base->calculateDeltaTime();
    deltas.push_back(base->deltaTime());
    // setWallClock returned the previous clock, which is put back before checking so that later
    // tests use the real one.
    setWallClock(savedClock);
    EXPECT_EQ(deltas, (std::vector<ccTime>{0.25, 0, 3, 0}));
}

// Delta time: zero on the first frame, after each start of the frame timer and
// when asked; never negative; not capped.
TEST_F(DirectorTest, DeltaTimeFollowsTheFrameTimer) {
    // Each start of the timer makes the next frame's delta 0, as do the first frame and the
    // explicit request. 16.0 to 16.25 gives 0.25 after the zeroed frame, and 21.0 to 21.5 gives
    // 0.5 after the restart, for 8 frames in all.
    director->startAnimation();
    refreshAt(10.0);
    refreshAt(10.5);
    refreshAt(15.5);  // a long gap is not capped
    refreshAt(15.0);  // a timestamp that goes back gives 0
    director->setNextDeltaTimeZero(true);
    refreshAt(16.0);
    refreshAt(16.25);
    director->stopAnimation();
    refreshAt(20.0);  // no timer, no frame
    director->startAnimation();
    refreshAt(21.0);
    refreshAt(21.5);
    EXPECT_EQ(ticker->deltas, (std::vector<ccTime>{0, 0.5, 5.0, 0, 0, 0.25, 0, 0.5}));
    EXPECT_EQ(director->totalFrames(), 8u);
}

TEST_F(DirectorTest, PauseStopsTheTickButNotTheFrames) {
    std::vector<bool> announced;
    // The observer receives one boolean per announcement; the expected vectors show the order.
    director->addPausedObserver([&](bool before) { announced.push_back(before); });
    director->startAnimation();
    refreshAt(1.0);
    refreshAt(1.0 + 1 / 60.0);
    ASSERT_EQ(ticker->deltas.size(), 2u);

    director->pause();
    director->pause();  // the second pause keeps the interval saved by the first
    EXPECT_TRUE(director->isPaused());
    // 0.25 s is 15 refreshes at 60 Hz.
    EXPECT_DOUBLE_EQ(director->animationInterval(), 0.25);
    // Only the first pause announces anything.
    EXPECT_EQ(announced, (std::vector<bool>{true, false}));
    const uint64_t framesBefore = director->totalFrames();
    // Refreshes 1, 16 and 31 fire the slowed timer, so 31 refreshes give the 3 frames checked
    // next, while the ticker stays at two deltas.
    for (int refresh = 1; refresh <= 31; ++refresh) refreshAt(2.0 + refresh / 60.0);
    // A new timer fires at its first refresh, then every 15 refreshes.
    EXPECT_EQ(director->totalFrames() - framesBefore, 3u);
    EXPECT_EQ(ticker->deltas.size(), 2u);

    director->resume();
    EXPECT_FALSE(director->isPaused());
    EXPECT_DOUBLE_EQ(director->animationInterval(), 1.0 / 60);
    refreshAt(5.0);
    refreshAt(5.5);
    // Resuming restarts the timer, so 5.0 gives 0 and 5.5 gives 0.5. The second delta is read back
    // rather than recomputed from 1/60 to avoid float rounding.
    EXPECT_EQ(ticker->deltas, (std::vector<ccTime>{0, ticker->deltas[1], 0, 0.5}));
    EXPECT_EQ(announced, (std::vector<bool>{true, false, true, false}));
}

// The notification node is drawn after the running scene, outside its graph.
TEST_F(DirectorTest, RunWithSceneEntersAndDrawsAtOnce) {
    // runWithScene draws a frame at once, without starting the timer. That frame is one tick with
    // delta 0, then the scene's enter calls, then its draw, then the notification node's draw.
    ticker->log = &log;
    auto scene = RecordingScene::make("A", &log);
    auto notification = Recording<CCNode>::make("N", &log);
    director->setNotificationNode(notification.get());
    director->runWithScene(scene.get());
    EXPECT_EQ(director->runningScene(), scene.get());
    EXPECT_EQ(log, (Log{"tick", "A:onEnter", "A:didFinish", "A:draw", "N:draw"}));
    EXPECT_FALSE(director->isAnimating());
    EXPECT_EQ(ticker->deltas, (std::vector<ccTime>{0}));
}

// A change requested between frames switches at the next frame, after its
// tick; one requested during the tick switches in the same frame.
TEST_F(DirectorTest, ReplaceSceneSwitchesAfterTheTick) {
    // Replacing keeps the stack at one scene. The outgoing scene exits and is cleaned up before
    // the incoming one enters.
    auto a = RecordingScene::make("A", &log), b = RecordingScene::make("B", &log), c = RecordingScene::make("C", &log);
    director->runWithScene(a.get());
    ticker->log = &log;
    log.clear();

    director->replaceScene(b.get());
    EXPECT_EQ(director->runningScene(), a.get());
    director->drawScene();
    EXPECT_EQ(log, (Log{"tick", "A:didStart", "A:onExit", "A:cleanup", "B:onEnter", "B:didFinish", "B:draw"}));

    log.clear();
    ticker->duringTick = [&] { director->replaceScene(c.get()); };
    director->drawScene();
    EXPECT_EQ(log, (Log{"tick", "B:didStart", "B:onExit", "B:cleanup", "C:onEnter", "C:didFinish", "C:draw"}));
    EXPECT_EQ(director->scenesStack().size(), 1u);
}

TEST_F(DirectorTest, PushAndPopKeepTheSceneBelow) {
    auto a = RecordingScene::make("A", &log), b = RecordingScene::make("B", &log);
    director->runWithScene(a.get());
    log.clear();

    // Pushing exits A without cleanup, so it can be re-entered. Popping cleans up B and brings A
    // back running.
    director->pushScene(b.get());
    director->drawScene();
    EXPECT_EQ(entriesWithout(":draw"), (Log{"A:didStart", "A:onExit", "B:onEnter", "B:didFinish"}));

    log.clear();
    director->popScene();
    director->drawScene();
    EXPECT_EQ(entriesWithout(":draw"), (Log{"B:didStart", "B:onExit", "B:cleanup", "A:onEnter", "A:didFinish"}));
    EXPECT_EQ(director->runningScene(), a.get());
    EXPECT_TRUE(a->isRunning());
}

TEST_F(DirectorTest, PopToRootExitsTheUpperScenesAtOnce) {
    auto a = RecordingScene::make("A", &log), b = RecordingScene::make("B", &log), c = RecordingScene::make("C", &log);
    director->runWithScene(a.get());
    director->pushScene(b.get());
    director->pushScene(c.get());
    director->drawScene();
    log.clear();

    // These calls happen during popToRootScene itself, before any frame.
    director->popToRootScene();
    // C is running and exits; B is not and is only cleaned up.
    EXPECT_EQ(log, (Log{"C:didStart", "C:onExit", "C:cleanup", "B:cleanup"}));
    log.clear();
    director->drawScene();
    // At the next frame the switch gives C its exit calls again, then A enters, leaving only A on
    // the stack.
    EXPECT_EQ(entriesWithout(":draw"), (Log{"C:didStart", "C:onExit", "A:onEnter", "A:didFinish"}));
    EXPECT_EQ(director->scenesStack().size(), 1u);
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheDirector) {
    auto a = RecordingScene::make("A", &log);
    director->runWithScene(a.get());
    director->startAnimation();
    log.clear();
    // Popping the last scene exits and cleans it up at once. It also stops the animation and
    // removes the display link from the run loop.
    director->popScene();
    EXPECT_EQ(log, (Log{"A:didStart", "A:onExit", "A:cleanup"}));
    EXPECT_EQ(director->runningScene(), nullptr);
    EXPECT_TRUE(director->scenesStack().empty());
    EXPECT_FALSE(director->isAnimating());
    EXPECT_EQ(RunLoop::current().displayLinkCount(), 0u);
}

TEST_F(DirectorTest, ChangesOnAnEmptyStackAreIgnoredAndLogged) {
    auto a = RecordingScene::make("A", &log);
    LogCapture captured;
    // Each of the two changes is refused with one log line and touches no scene.
    director->replaceScene(a.get());
    director->popScene();
    director->drawScene();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(director->runningScene(), nullptr);
    EXPECT_EQ(captured.lines().size(), 2u);

    // On an empty stack a push works like a first run once a frame is drawn.
    director->pushScene(a.get());
    director->drawScene();
    EXPECT_EQ(director->runningScene(), a.get());
}

// A transition receives the outgoing scene still entered; the scene that
// replaces the transition gets no enter calls from the director.
TEST_F(DirectorTest, TransitionsDeliverTheEnterAndExitCalls) {
    auto a = RecordingScene::make("A", &log), b = RecordingScene::make("B", &log);
    auto fade = RecordingTransition::make("T", &log);
    director->runWithScene(a.get());
    log.clear();

    // When A is replaced by the transition, the log shows no calls to A.
    director->replaceScene(fade.get());
    director->drawScene();
    EXPECT_EQ(entriesWithout(":draw"), (Log{"T:onEnter", "T:didFinish"}));
    log.clear();
    // B is installed with no enter calls from the director; only the transition exits and is
    // cleaned up.
    director->replaceScene(b.get());
    director->drawScene();
    EXPECT_EQ(entriesWithout(":draw"), (Log{"T:didStart", "T:onExit", "T:cleanup"}));
    EXPECT_EQ(director->runningScene(), b.get());
}

// Reads the top matrix of the given stack.
kmMat4 currentMatrix(uint32_t mode) {
    kmMat4 matrix;
    matrixStackGet(mode, &matrix);
    return matrix;
}

// Copies the 16 floats so two matrices compare element by element.
std::vector<float> elements(const kmMat4& matrix) { return {matrix.mat, matrix.mat + 16}; }

// (x, y, 0) through projection x model-view, as normalised device coordinates.
std::pair<float, float> deviceCoordinates(float x, float y) {
    // The matrix is indexed column-major: x' = m0·x + m4·y + m12, and w uses m3, m7 and m15. With
    // z = 0, the third column drops out, and the division by w applies the perspective of the 3D
    // projection.
    kmMat4 projection = currentMatrix(KM_GL_PROJECTION), modelView = currentMatrix(KM_GL_MODELVIEW), m;
    mat4Multiply(&m, &projection, &modelView);
    float w = m.mat[3] * x + m.mat[7] * y + m.mat[15];
    return {(m.mat[0] * x + m.mat[4] * y + m.mat[12]) / w, (m.mat[1] * x + m.mat[5] * y + m.mat[13]) / w};
}

// Both projections show the window's points, origin at the bottom left, on the
// plane z = 0 (the 3D one within its eye distance's rounding); the content
// scale changes pixels, not points.
TEST_F(DirectorTest, ProjectionsMapTheWindowOntoTheViewport) {
    RecordingDelegate delegate;
    director->setDelegate(&delegate);
    // A content scale of 2 doubles the pixel size but must leave the point mapping unchanged.
    director->setContentScaleFactor(2);
    for (auto [kind, tolerance] : {std::pair{kCCDirectorProjection2D, 1e-6}, {kCCDirectorProjection3D, 2e-3}}) {
        SCOPED_TRACE(kind);
        director->setProjection(kind);
        director->reshapeProjection({480, 320});
        EXPECT_EQ(director->winSize(), CGSizeMake(480, 320));
        EXPECT_EQ(director->winSizeInPixels(), CGSizeMake(960, 640));
        EXPECT_EQ(delegate.reshapedBy, director);
        // Corners map to ±1 and the centre to 0. (120, 240) gives 120 / 480 * 2 - 1 = -0.5 and 240
        // / 320 * 2 - 1 = 0.5.
        for (auto [x, y, ndcX, ndcY] : {std::tuple{0.f, 0.f, -1.f, -1.f}, {480.f, 320.f, 1.f, 1.f},
                                        {240.f, 160.f, 0.f, 0.f}, {120.f, 240.f, -0.5f, 0.5f}}) {
            auto [gotX, gotY] = deviceCoordinates(x, y);
            EXPECT_NEAR(gotX, ndcX, tolerance);
            EXPECT_NEAR(gotY, ndcY, tolerance);
        }
    }
    // The eye distance is derived from the pixel height, 640, not the point height.
    EXPECT_FLOAT_EQ(director->getZEye(), static_cast<float>(640 / 1.156599998474121 / 2));
    kmMat4 identity;
    mat4Identity(&identity);
    director->setProjection(kCCDirectorProjection2D);
    EXPECT_EQ(elements(currentMatrix(KM_GL_MODELVIEW)), elements(identity));

    const kmMat4 before = currentMatrix(KM_GL_PROJECTION);
    // The custom kind hands the work to the delegate once. An unknown kind is stored but leaves
    // the projection matrix as it was.
    director->setProjection(kCCDirectorProjectionCustom);
    EXPECT_EQ(delegate.customProjections, 1);
    director->setProjection(static_cast<CCDirectorProjection>(7));
    EXPECT_EQ(director->projection(), 7);
    EXPECT_EQ(elements(currentMatrix(KM_GL_PROJECTION)), elements(before));
}

// Under 2D, y flips against the 320-point height and converting back restores the view point.
// Under 3D the result only has to be within half a point.
TEST_F(DirectorTest, ConvertsBetweenViewAndGLPoints) {
    director->reshapeProjection({480, 320});
    director->setProjection(kCCDirectorProjection2D);
    for (CGPoint viewPoint : {CGPointMake(0, 0), CGPointMake(100, 20), CGPointMake(480, 320)}) {
        CGPoint glPoint = director->convertToGL(viewPoint);
        EXPECT_NEAR(glPoint.x, viewPoint.x, 1e-3);
        EXPECT_NEAR(glPoint.y, 320 - viewPoint.y, 1e-3);
        CGPoint back = director->convertToUI(glPoint);
        EXPECT_NEAR(back.x, viewPoint.x, 1e-3);
        EXPECT_NEAR(back.y, viewPoint.y, 1e-3);
    }
    director->setProjection(kCCDirectorProjection3D);
    CGPoint glPoint = director->convertToGL(CGPointMake(100, 20));
    EXPECT_NEAR(glPoint.x, 100, 0.5);
    EXPECT_NEAR(glPoint.y, 300, 0.5);
}

// Under the 2D projection every whole and half point of a screen reaches the
// game exactly, so the middle of the screen belongs to its right half and the
// edges stay on the screen; anything drawn on top of the projection still goes
// through the matrices.
TEST_F(DirectorTest, EveryPointAScreenDeliversConvertsExactly) {
    // Each profile sets its scale and size before the 2D projection is applied. Every whole and
    // half point along three rows and three columns must map to (x, height - y) exactly.
    for (const DeviceProfile& device : {DeviceProfile::phone(), DeviceProfile::phoneHD(), DeviceProfile::tallPhoneHD(),
                                        DeviceProfile::tablet(), DeviceProfile::tabletHD()}) {
        const CGSize size = device.windowSize;
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " @" << device.scale);
        director->setContentScaleFactor(device.scale);
        director->reshapeProjection(size);
        director->setProjection(kCCDirectorProjection2D);
        const CGPoint middle = director->convertToGL({size.width / 2, size.height / 2});
        EXPECT_EQ(middle.x, size.width / 2) << std::setprecision(17) << middle.x;
        EXPECT_EQ(middle.y, size.height / 2) << std::setprecision(17) << middle.y;
        std::vector<CGPoint> moved;
        auto convert = [&](double x, double y) {
            if (director->convertToGL({x, y}) != CGPointMake(x, size.height - y)) moved.push_back({x, y});
        };
        for (double x = 0; x <= size.width; x += 0.5)
            for (double y : {0.0, size.height / 2, size.height}) convert(x, y);
        for (double y = 0; y <= size.height; y += 0.5)
            for (double x : {0.0, size.width / 2, size.width}) convert(x, y);
        // The streamed message is only evaluated when the check fails, so moved.front() is read
        // only when moved is non-empty.
        EXPECT_TRUE(moved.empty()) << moved.size() << " points moved, the first (" << moved.front().x << ", "
                                   << moved.front().y << ")";

        // A translation of 10 pushed on the model-view moves the GL point to 90, showing
        // conversion goes through the current matrices. The pop restores the stack for the next
        // profile.
        matrixStackPushCurrent();
        matrixStackTranslate(10, 0, 0);
        const CGPoint shifted = director->convertToGL({100, 20});
        EXPECT_NEAR(shifted.x, 90, 1e-3);
        EXPECT_NEAR(shifted.y, size.height - 20, 1e-3);
        matrixStackPopCurrent();
    }
}

class CountingLabels : public CCDirectorStatsLabels {
public:
    // Records only the frame rate of each update; visiting draws nothing.
    explicit CountingLabels(std::vector<double>* rates) : rates_(rates) {}
    void update(double, double frameRate, uint64_t) override { rates_->push_back(frameRate); }
    void visit() override {}

private:
    std::vector<double>* rates_;
};

// 15 refreshes give two updates, at frames 8 and 15. 8 / (7 / 60) comes from 8 frames over 7
// deltas, and 60 from 7 frames over 7 sixtieths.
TEST_F(DirectorTest, StatisticsUpdateEverySeventhFrameAtSixtyFramesASecond) {
    std::vector<double> rates;
    CCDirector::setStatsLabelsFactory([&] { return std::make_unique<CountingLabels>(&rates); });
    director->createStatsLabel();
    director->setDisplayStats(true);
    director->startAnimation();
    for (int refresh = 0; refresh < 15; ++refresh) refreshAt(1.0 + refresh / 60.0);
    // The factory is reset so later directors do not build labels pointing at this test's vector.
    CCDirector::setStatsLabelsFactory(nullptr);
    // The first frame has a delta of 0, so 8 frames make the first 7 deltas.
    ASSERT_EQ(rates.size(), 2u);
    EXPECT_NEAR(rates[0], 8 / (7 / 60.0), 1e-6);
    EXPECT_NEAR(rates[1], 60, 1e-6);
    EXPECT_EQ(drawCallCounter, 0u);
}

TEST_F(DirectorTest, EndPurgesTheSharedCachesThatExist) {
    Log purged;
    for (auto [cache, name] : {std::pair{CCSharedCache::bitmapFontConfigurations, "fonts"},
                               {CCSharedCache::animations, "animations"},
                               {CCSharedCache::spriteFrames, "frames"},
                               {CCSharedCache::textures, "textures"},
                               {CCSharedCache::unusedTextures, "unused"}}) {
        // The name is captured by copy so each lambda keeps its own label.
        registerSharedCachePurge(cache, [&purged, name = name] { purged.push_back(name); });
    }
    director->purgeCachedData();
    EXPECT_EQ(purged, (Log{"fonts"}));  // unused textures only with a view
    purged.clear();
    director->end();
    EXPECT_EQ(purged, (Log{"fonts", "animations", "frames", "textures"}));
    // Registering null removes purges that capture the local vector before it goes out of scope.
    for (auto cache : {CCSharedCache::bitmapFontConfigurations, CCSharedCache::animations,
                       CCSharedCache::spriteFrames, CCSharedCache::textures, CCSharedCache::unusedTextures})
        registerSharedCachePurge(cache, nullptr);
}

}  // namespace

namespace {

// The director with a real view on the headless GL display.
class DirectorWithViewTest : public DirectorTest {
protected:
    // The display is installed and the device profile saved before the director is built. A
    // missing view skips the test, and TearDown still runs.
    void SetUp() override {
        setGLDisplay(&display);
        savedDevice = deviceProfile();
        DirectorTest::SetUp();
        view = CCGLView::viewWithFrame(CGRectMake(0, 0, 48, 32));
        if (!view) GTEST_SKIP() << "no headless GL on this machine";
    }
    // Runs the steps in the reverse order of SetUp: the director ends and lets go of the view
    // before it is purged, and the device profile and display are restored last.
    void TearDown() override {
        director->end();
        DirectorTest::TearDown();
        AutoreleasePool::drainCurrent();
        setDeviceProfile(savedDevice);
        setGLDisplay(nullptr);
    }

    HeadlessGLDisplay display;
    DeviceProfile savedDevice;
    CCGLView* view = nullptr;
};

TEST_F(DirectorWithViewTest, FramesAreClearedAndPresentedInTheView) {
    // Setting the view takes the window size from its frame and routes its touches to the
    // director's dispatcher.
    director->setView(view);
    EXPECT_EQ(director->winSize(), CGSizeMake(48, 32));
    EXPECT_EQ(view->touchDelegate(), static_cast<CCTouchDelegate*>(director->touchDispatcher()));
    view->layoutIfNeeded();
    director->setProjection(kCCDirectorProjection2D);
    GLint viewport[4];
    // After layout and the 2D projection the viewport covers the view's 48 x 32 pixels.
    gl().GetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 48, 32}));

    gl().ClearColor(1, 1, 1, 1);  // the frame clears with the director's black
    director->setGLDefaultValues();
    auto scene = RecordingScene::make("A", &log);
    director->runWithScene(scene.get());
    EXPECT_EQ(display.presentedCount(), 1u);
    // Running the scene presents one frame. Its first pixel is opaque black despite the white
    // clear colour set above.
    FrameImage frame = display.readLastFrame();
    ASSERT_EQ(frame.width, 48);
    EXPECT_EQ((std::vector<int>{frame.rgba[0], frame.rgba[1], frame.rgba[2], frame.rgba[3]}),
              (std::vector<int>{0, 0, 0, 255}));

    // Ending detaches the view and zeroes the window size.
    director->end();
    EXPECT_EQ(director->view(), nullptr);
    EXPECT_EQ(director->winSize(), CGSizeZero);
}

TEST_F(DirectorWithViewTest, RetinaDisplayNeedsAScreenOfScaleTwo) {
    // With a scale-1 profile, turning retina on fails with or without a view, while turning it off
    // succeeds.
    setDeviceProfile(DeviceProfile::phone());
    EXPECT_FALSE(director->enableRetinaDisplay(true));  // no view yet
    director->setView(view);
    EXPECT_FALSE(director->enableRetinaDisplay(true));
    EXPECT_TRUE(director->enableRetinaDisplay(false));

    setDeviceProfile(DeviceProfile::phoneHD());
    // A scale-2 profile sets the scale on both director and view and doubles pixels, not points.
    // Asking again still succeeds.
    EXPECT_TRUE(director->enableRetinaDisplay(true));
    EXPECT_FLOAT_EQ(director->contentScaleFactor(), 2);
    EXPECT_DOUBLE_EQ(view->contentScaleFactor(), 2);
    EXPECT_EQ(director->winSizeInPixels(), CGSizeMake(96, 64));
    EXPECT_TRUE(director->enableRetinaDisplay(true));

    view->layoutIfNeeded();  // the view's layout reshapes the director
    EXPECT_EQ(director->winSize(), CGSizeMake(48, 32));
    EXPECT_EQ(director->winSizeInPixels(), CGSizeMake(96, 64));
}

}  // namespace
