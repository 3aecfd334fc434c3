#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/CCActionRotate.h"
#include "engine/actions/CCRepeat.h"
#include "engine/actions/CCTransitionFade.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLayerColor.h"
#include "engine/core/CCTouchDispatcher.h"
#include "platform/linux/shell/DisplayLink.h"
#include "tests/support/HeadlessGL.h"

namespace {

using Log = std::vector<std::string>;

// A scene that records its enter, exit and cleanup calls.
class RecordingScene : public CCScene {
public:
    static Ref<RecordingScene> make(const std::string& name, Log* log) {
        Ref<RecordingScene> scene = newObject<RecordingScene>();
        scene->name = name;
        scene->log = log;
        return scene;
    }
    void onEnter() override {
        record("onEnter");
        CCScene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        record("didFinish");
        CCScene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        record("didStart");
        CCScene::onExitTransitionDidStart();
    }
    void onExit() override {
        record("onExit");
        CCScene::onExit();
    }
    void cleanup() override {
        record("cleanup");
        CCScene::cleanup();
    }

    std::string name;
    Log* log = nullptr;

private:
    void record(const char* event) { log->push_back(name + ":" + event); }
};

// The colour layer needs GL: a headless context, and a fresh director whose
// frames come from display refreshes at times the test gives.
class TransitionTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        if (IsSkipped()) return;
        CCDirector::purgeSharedDirector();
        director = CCDirector::sharedDirector();
        director->reshapeProjection({480, 320});
        outgoing = RecordingScene::make("A", &log);
        incoming = RecordingScene::make("B", &log);
        director->runWithScene(outgoing);
        director->startAnimation();
        frame(0);  // the timer's first frame has a delta of 0
        // The outgoing scene keeps turning while the fade runs.
        outgoing->runAction(CCRepeatForever::actionWithAction(CCRotateBy::actionWithDuration(1, 360)));
        log.clear();
    }
    void TearDown() override {
        if (!director) return;
        // Ending stops what the running scene runs; a fade cut short leaves
        // its two scenes to be cleaned up by hand.
        director->end();
        outgoing->cleanup();
        incoming->cleanup();
        CCDirector::purgeSharedDirector();
    }

    // One frame, a frame interval after the last.
    void frame(double dt = 0.125) {
        now += dt;
        RunLoop::current().displayRefresh(now);
    }
    bool dispatching() const { return director->touchDispatcher()->dispatchEvents(); }
    uint8_t fadeOpacity(CCTransitionScene* transition) const {
        return static_cast<CCLayerColor*>(transition->getChildByTag(kSceneFade))->opacity();
    }

    double now = 100;
    CCDirector* director = nullptr;
    Ref<RecordingScene> outgoing, incoming;
    Log log;
};

TEST_F(TransitionTest, FadeHandsOverTheSceneCallsAndLeavesTheNewSceneRunning) {
    CCTransitionFade* fade = CCTransitionFade::transitionWithDuration(1.2, incoming);
    EXPECT_EQ(fade->outScene(), outgoing.get());
    EXPECT_EQ(fade->color(), (ccColor4B{0, 0, 0, 0}));
    director->replaceScene(fade);

    frame();  // the switch: the transition enters and starts both scenes' hand-over
    EXPECT_EQ(director->runningScene(), fade);
    EXPECT_EQ(log, (Log{"A:didStart", "B:onEnter"}));
    EXPECT_FALSE(dispatching());
    EXPECT_FALSE(incoming->visible());
    EXPECT_EQ(fadeOpacity(fade), 0);
    EXPECT_EQ(fade->getChildByTag(kSceneFade)->zOrder(), 2);

    // The fade's first step counts as time 0; then 0.125 s a frame.
    frame();
    const float rotationBefore = outgoing->rotationX();
    for (int i = 0; i < 4; ++i) frame();  // 0.5 s
    EXPECT_FALSE(incoming->visible());
    EXPECT_EQ(fadeOpacity(fade), 212);    // 255 × 0.5 / 0.6, truncated
    EXPECT_NE(outgoing->rotationX(), rotationBefore);
    frame();  // 0.625 s: past half, the scenes have swapped under the layer
    EXPECT_TRUE(incoming->visible());
    EXPECT_FALSE(outgoing->visible());
    EXPECT_GT(fadeOpacity(fade), 240);

    for (int i = 0; i < 4; ++i) frame();  // 1.125 s
    EXPECT_EQ(director->runningScene(), fade);
    EXPECT_EQ(log, (Log{"A:didStart", "B:onEnter"}));

    int framesToHandOver = 0;
    while (director->runningScene() != incoming.get() && framesToHandOver < 10) {
        frame();
        ++framesToHandOver;
    }
    EXPECT_LE(framesToHandOver, 3);  // 1.25 s finishes; the hand-over follows within two ticks
    EXPECT_EQ(director->runningScene(), incoming.get());
    EXPECT_EQ(log, (Log{"A:didStart", "B:onEnter", "A:onExit", "B:didFinish", "A:cleanup"}));
    EXPECT_TRUE(dispatching());
    EXPECT_TRUE(incoming->isRunning());
    EXPECT_TRUE(incoming->visible());
    EXPECT_EQ(incoming->position(), (CGPoint{0, 0}));
    EXPECT_EQ(incoming->scale(), 1.0f);
    EXPECT_EQ(incoming->rotation(), 0.0f);
    EXPECT_FALSE(outgoing->isRunning());
    EXPECT_TRUE(outgoing->visible());
    EXPECT_EQ(outgoing->numberOfRunningActions(), 0u);  // cleaned up with the transition

    log.clear();
    frame();
    frame();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(director->scenesStack().size(), 1u);
}

TEST_F(TransitionTest, ColouredFadeStartsTransparent) {
    CCTransitionFade* fade = CCTransitionFade::transitionWithDuration(1, incoming, ccColor3B{255, 40, 0});
    EXPECT_EQ(fade->color(), (ccColor4B{255, 40, 0, 0}));
    EXPECT_STREQ(fade->className(), "CCTransitionFade");
    EXPECT_EQ(kSceneFade, int64_t{4208917214});
    director->replaceScene(fade);
    frame();
    auto* layer = static_cast<CCLayerColor*>(fade->getChildByTag(kSceneFade));
    EXPECT_EQ(layer->color(), (ccColor3B{255, 40, 0}));
    EXPECT_EQ(layer->opacity(), 0);
    EXPECT_EQ(layer->contentSize(), (CGSize{480, 320}));
}

}  // namespace
