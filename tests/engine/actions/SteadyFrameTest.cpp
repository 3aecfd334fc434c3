// Once a frame is steady, the director's frame allocates nothing: the
// scheduler tick, running actions, timers that autorelease, the visit, the
// atlas upload and draw, and the autorelease pool's drain; nor do the shell's
// turn and the helpers that nodes call each frame.

#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/CCActionRotate.h"
#include "engine/actions/CCRepeat.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCDrawingPrimitives.h"
#include "engine/core/CCScene.h"
#include "engine/core/CCShaderCache.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteBatchNode.h"
#include "engine/render/CCTexture2D.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Ref.h"
#include "platform/linux/shell/DisplayLink.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/PixelTarget.h"

namespace {

// A sprite whose timer hands it out autoreleased, as convenience getters do.
class AutoreleasingSprite : public CCSprite {
public:
    const char* className() const override { return "AutoreleasingSprite"; }
    // Each call retains the sprite and hands it to the autorelease pool, so every frame adds pool
    // entries that the frame's drain must release.
    void tick(double) { retain()->autorelease(); }
};

}  // namespace

using SteadyFrameTest = HeadlessGLTest;

TEST_F(SteadyFrameTest, ASteadyDirectorFrameAllocatesNothing) {
    // The test is skipped when allocations are not counted, because an unmeasured count cannot be
    // compared.
    if (!allocationsCounted()) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    const Ref<CCTexture2D> texture = whiteTexture(4);
    GLPixelTarget target(64, 64, 1024);
    // Purging first means the test builds its scene on a fresh shared director.
    CCDirector::purgeSharedDirector();
    CCDirector* director = CCDirector::sharedDirector();
    director->reshapeProjection({64, 64});
    CCScene* scene = CCScene::node();
    CCSpriteBatchNode* batch = CCSpriteBatchNode::batchNodeWithTexture(texture.get());
    scene->addChild(batch);
    for (int i = 0; i < 50; ++i) {
        auto* sprite = createAutoreleased<AutoreleasingSprite>(
            [&](AutoreleasingSprite* s) { return s->initWithTexture(texture.get()); });
        // The 50 sprites sit 8 points apart in rows of 8.
        sprite->setPosition({static_cast<double>(i % 8) * 8, static_cast<double>(i / 8) * 8});
        batch->addChild(sprite);
        // The rotation periods cycle through 0.5, 1.5 and 2.5 s, so the repeats come round at
        // different frames.
        sprite->runAction(CCRepeatForever::actionWithAction(CCRotateBy::actionWithDuration(0.5 + i % 3, 360)));
        sprite->schedule(SEL(AutoreleasingSprite, tick));
    }
    director->runWithScene(scene);
    auto frame = [&] {
        // Draining after each draw releases the entries that tick added during the frame, as a run
        // loop turn would.
        director->drawScene();
        AutoreleasePool::drainCurrent();
    };
    // Long enough for every repeated action to have come round.
    for (int i = 0; i < 240; ++i) frame();

    // Only the 60 frames after warm-up are counted, so growth during the first frames does not
    // show up.
    const uint64_t before = allocationCount();
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(allocationCount() - before, 0u);

    director->end();
    frame();
    CCDirector::purgeSharedDirector();
}

TEST_F(SteadyFrameTest, TheShellsTurnAndPerFrameHelpersAllocateNothingOnceWarm) {
    if (!allocationsCounted()) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    GLPixelTarget target(64, 64, 1024);
    RunLoop loop;
    int fired = 0;
    // The display link fires its callback each time the loop gets a display refresh.
    DisplayLink::displayLinkWithCallback([&](DisplayLink*) { ++fired; })->addToRunLoop(loop);
    // The drain clears what setting up the link autoreleased before any measuring starts.
    AutoreleasePool::drainCurrent();
    const CGPoint way[] = {{2, 2}, {30, 40}, {60, 10}};
    double now = 0;
    CCGLProgram* program = nullptr;
    bool tablet = false;
    auto turn = [&] {
        // Each turn moves the clock forward by one refresh period, so every turn is a new refresh.
        loop.displayRefresh(now += 1.0 / kDisplayRefreshRate);
        drainMainQueue();
        drawPolygonOutline(way, 3, false);
        program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture);
        tablet = deviceIdiom() == kDeviceIdiomPad;
    };
    // The first turn warms the shader cache, the main queue and the drawing helpers, and it is
    // left out of the count.
    turn();
    const uint64_t before = allocationCount();
    for (int i = 0; i < 10; ++i) turn();
    EXPECT_EQ(allocationCount() - before, 0u);
    // The callback fires 11 times: once for the warm-up turn and once for each of the 10 measured
    // turns.
    EXPECT_EQ(fired, 11);
    EXPECT_TRUE(program);
    EXPECT_EQ(tablet, deviceProfile().idiom == kDeviceIdiomPad);
}
