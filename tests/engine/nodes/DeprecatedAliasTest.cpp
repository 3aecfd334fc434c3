// Every older operation name next to its current name: each row calls both
// and compares what they did.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/actions/CCActionGrid3D.h"
#include "engine/actions/CCActionTiledGrid.h"
#include "engine/actions/CCAnimate.h"
#include "engine/actions/CCDelayTime.h"
#include "engine/actions/CCSequence.h"
#include "engine/core/CCActionManager.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCFileUtils.h"
#include "engine/core/CCGLView.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCScheduler.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/core/MatrixStack.h"
#include "engine/core/ccRandom.h"
#include "engine/nodes/CCMenuItemAtlasFont.h"
#include "engine/nodes/CCMenuItemFont.h"
#include "engine/nodes/CCMenuItemImage.h"
#include "engine/nodes/CCRenderTexture.h"
#include "engine/nodes/UIImage.h"
#include "engine/render/CCAnimation.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteBatchNode.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/TextTexture.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Folders.h"
#include "platform/linux/image/ImageDecoder.h"
#include "tests/support/HeadlessGL.h"

// This file exists to call the older names; nothing else may.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

// One table entry: the alias label that names the row in failure output, and a closure that calls
// the older name and the current one and makes the expectations on both.
struct Row {
    const char* alias;
    std::function<void()> compare;
};

// Runs the rows in the order given, on one shared fixture. State that a row changes and does not
// put back, such as the director's pause flag or the file suffix, carries into the rows after it.
// So each row must undo such changes itself.
void runRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        // Tags every expectation failure raised inside the closure with the alias. Without it, a
        // failure could not be told apart from one in another row.
        SCOPED_TRACE(row.alias);
        row.compare();
    }
}

// An object made by the given initialiser, owned here.
template <class T, class Init>
Ref<T> made(Init init) {
    // Hands the initialiser to newObject and returns the Ref it gives back, so the test holds the
    // object for the rest of the row. The init* aliases are reached this way, without their
    // autoreleasing constructors.
    return newObject<T>(init);
}

// Counts the timer calls and menu activations it receives.
class Receiver : public Object {
public:
    // Timer callback; the elapsed time is ignored and only the call is counted.
    void tick(ccTime) { ++ticks; }
    // Menu target callback; the sender is ignored and only the activation is counted.
    void picked(Object*) { ++picks; }
    // Counters are plain public fields. Callers reset or read them directly, as itemShape does
    // before each activation.
    int ticks = 0;
    int picks = 0;
};

// A fresh director with a 480 x 320 window and a 2D projection, in a
// headless GL context; the matrices it loads are put back afterwards.
class DeprecatedAliasTest : public HeadlessGLTest {
protected:
    // Order matters: the GL context comes first, then the matrix stacks are created and their
    // current tops saved, and only then is a new director built and given its projection.
    void SetUp() override {
        HeadlessGLTest::SetUp();
        // When the headless GL base skips the test, nothing below runs. director stays null, and
        // TearDown uses that to skip its own cleanup.
        if (IsSkipped()) return;
        matrixStacksLazyInit();
        // Pushes a copy of the current matrix on both the projection and modelview stacks. The
        // director's projection setup below then writes into the copies, and TearDown's pops bring
        // back what was there before.
        forBothStacks(matrixStackPushCurrent);
        // Drops any director left by an earlier test, so the next call builds a fresh one with
        // default state.
        CCDirector::purgeSharedDirector();
        director = CCDirector::sharedDirector();
        // Sizes the projection to 480 by 320 before choosing the 2D projection, so that projection
        // is built for that size.
        director->reshapeProjection({480, 320});
        director->setProjection(kCCDirectorProjection2D);
        // 16 x 16 pixels at 4 bytes each gives 1024 bytes, every one set to 200. This is a flat,
        // opaque-ish grey used as the shared sprite texture.
        std::vector<uint8_t> pixels(16 * 16 * 4, 200);
        // The initialiser reads the pixels vector by reference. It runs inside made, while the
        // vector is still alive.
        texture = made<CCTexture2D>([&](CCTexture2D* t) {
            return t->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 16, 16, {16, 16});
        });
        // Eight 2 x 2 frames along the top row of the texture, at x = 0, 2, 4 and so on up to 14.
        // Together they span the full 16-pixel width and give the animations eight distinct
        // frames.
        for (int i = 0; i < 8; ++i) frames.emplace_back(CCSpriteFrame::frameWithTexture(texture, {2.0 * i, 0, 2, 2}));
    }
    // Cleanup is skipped when SetUp returned early; the pushes it would undo never happened then.
    void TearDown() override {
        if (!director) return;
        // The director is purged before the stacks are popped, so nothing it owns can touch the
        // matrices after they are put back.
        CCDirector::purgeSharedDirector();
        forBothStacks(matrixStackPopCurrent);
    }

    // Non-owning pointer to the shared director created in SetUp; null only when the test was
    // skipped.
    CCDirector* director = nullptr;
    // The grey texture built in SetUp, held by the fixture so every frame and sprite made from it
    // stays valid for the whole test.
    Ref<CCTexture2D> texture;
    // The eight frames cut from texture, in left-to-right order. Indexing such as frames[3] relies
    // on that order.
    CCSpriteFrameList frames;

private:
    // Applies f once with the projection stack selected and once with the modelview stack. The
    // modelview stack is left selected afterwards, since it is selected last.
    template <class F>
    static void forBothStacks(F f) {
        for (uint32_t mode : {KM_GL_PROJECTION, KM_GL_MODELVIEW}) {
            matrixStackSelectMode(mode);
            f();
        }
    }
};

// ---- Engine core

// Timers scheduled on a scheduler of their own, then run for five half-second ticks.
int ticksAfter(const std::function<void(CCScheduler*, Receiver*)>& schedule) {
    // The scheduler takes the receiver only as a timer target. The receiver lives on the stack,
    // and its count is read after the loop.
    Receiver receiver;  // outlives the scheduler, which releases it at the end
    // A private scheduler, not the director's, so timers from one call cannot leak into another
    // and no director ticking adds calls.
    Ref<CCScheduler> scheduler = newObject<CCScheduler>();
    // The caller's lambda sets up timers and may also unschedule them. Anything it leaves
    // scheduled is what the loop below counts.
    schedule(scheduler, &receiver);
    // Resumes the target after scheduling. Timers scheduled paused, as in the delay row, then tick
    // over the same five steps as unpaused ones, and the count compares only the timing arguments.
    scheduler->resumeTarget(&receiver);
    // Five steps of 0.5 s give 2.5 s of scheduler time. An unrepeated 0.5 s timer fires once per
    // step, so a plain timer counts 5.
    for (int i = 0; i < 5; ++i) scheduler->update(0.5);
    return receiver.ticks;
}

TEST_F(DeprecatedAliasTest, EngineCoreAliasesDoWhatTheCurrentNamesDo) {
    // Typed selector for Receiver::tick, shared by every scheduler row.
    const Selector<ccTime> tick = SEL(Receiver, tick);
    // The baseline timer: every 0.5 s, not paused, with no repeat limit or delay passed. The
    // unschedule rows compare the old and current names against it.
    auto scheduleTimer = [&](CCScheduler* scheduler, Receiver* receiver) {
        scheduler->scheduleSelector(tick, receiver, 0.5, false);
    };
    runRows({
        {"CCScheduler::sharedScheduler", [&] { EXPECT_EQ(CCScheduler::sharedScheduler(), director->scheduler()); }},
        {"scheduleSelector(selector, target, interval, paused, repeat, delay)",
         [&] {
             const int old = ticksAfter([&](CCScheduler* s, Receiver* r) {
                 // Old argument order: interval, paused, repeat count, delay. The paused flag
                 // comes fourth.
                 s->scheduleSelector(tick, r, 0.5, true, 3, 1);
                 EXPECT_TRUE(s->isTargetPaused(r));
             });
             const int current = ticksAfter([&](CCScheduler* s, Receiver* r) {
                 // Current argument order: interval, repeat count, delay, paused. The same values
                 // are moved so the paused flag comes last.
                 s->scheduleSelector(tick, r, 0.5, 3, 1, true);
                 EXPECT_TRUE(s->isTargetPaused(r));
             });
             EXPECT_EQ(old, current);
             EXPECT_EQ(old, 3);  // armed after the 1 s delay: three of the ticks left
         }},
        {"unscheduleAllSelectorsForTarget",
         [&] {
             // Confirms the baseline timer really ticks. Otherwise the comparisons below could
             // pass with both sides at zero whether or not anything was unscheduled.
             EXPECT_GT(ticksAfter(scheduleTimer), 0);
             // Both sides schedule the baseline timer, then remove it through one of the two
             // names. Equal counts show the old name removed exactly as much as the current one.
             EXPECT_EQ(ticksAfter([&](CCScheduler* s, Receiver* r) {
                           scheduleTimer(s, r);
                           s->unscheduleAllSelectorsForTarget(r);
                       }),
                       ticksAfter([&](CCScheduler* s, Receiver* r) {
                           scheduleTimer(s, r);
                           s->unscheduleAllForTarget(r);
                       }));
         }},
        {"unscheduleAllSelectorsWithMinPriority",
         [&] {
             // Minimum priority 0 applies to the selector timer scheduled above. Both spellings
             // must leave the same number of ticks after the five steps.
             EXPECT_EQ(ticksAfter([&](CCScheduler* s, Receiver* r) {
                           scheduleTimer(s, r);
                           s->unscheduleAllSelectorsWithMinPriority(0);
                       }),
                       ticksAfter([&](CCScheduler* s, Receiver* r) {
                           scheduleTimer(s, r);
                           s->unscheduleAllWithMinPriority(0);
                       }));
         }},
        {"unscheduleAllSelectors",
         [&] {
             // Removes every timer on the private scheduler, through the old name on one side and
             // the current name on the other.
             EXPECT_EQ(ticksAfter([&](CCScheduler* s, Receiver* r) {
                           scheduleTimer(s, r);
                           s->unscheduleAllSelectors();
                       }),
                       ticksAfter([&](CCScheduler* s, Receiver* r) {
                           scheduleTimer(s, r);
                           s->unscheduleAll();
                       }));
         }},
        {"CCActionManager::sharedManager",
         [&] { EXPECT_EQ(CCActionManager::sharedManager(), director->actionManager()); }},
        {"CCTouchDispatcher::sharedDispatcher",
         [&] { EXPECT_EQ(CCTouchDispatcher::sharedDispatcher(), director->touchDispatcher()); }},
        {"getIsPaused",
         [&] {
             // Pauses the shared director so the old getter is checked while it reports true, not
             // only in the default state.
             director->pause();
             EXPECT_TRUE(director->getIsPaused());
             EXPECT_EQ(director->getIsPaused(), director->isPaused());
             // Resumes before the row ends. Later rows and tests then see a running director, and
             // the getter is also compared in the unpaused state.
             director->resume();
             EXPECT_EQ(director->getIsPaused(), director->isPaused());
         }},
        {"setDisplayFPS",
         [&] {
             // Sets the flag through the old name, both on and off, and reads it back through the
             // current displayStats getter.
             director->setDisplayFPS(true);
             EXPECT_TRUE(director->displayStats());
             director->setDisplayFPS(false);
             EXPECT_FALSE(director->displayStats());
         }},
        {"setOpenGLView",
         [&] {
             // A small 48 x 32 view, separate from the 480 x 320 projection set up for the
             // fixture. Only the identity of the view is checked.
             CCGLView* view = CCGLView::viewWithFrame({0, 0, 48, 32});
             // Stops the row here if no view could be made, so the setter is never handed null.
             ASSERT_NE(view, nullptr);
             director->setOpenGLView(view);
             EXPECT_EQ(director->view(), view);
         }},
        {"openGLView",
         [&] {
             // Compares the old getter with the current one both before and after a new view is
             // set through the current setter.
             EXPECT_EQ(director->openGLView(), director->view());
             director->setView(CCGLView::viewWithFrame({0, 0, 48, 32}));
             EXPECT_EQ(director->openGLView(), director->view());
         }},
        {"setIsRelativeAnchorPoint",
         [&] {
             // Covers both flag values. The old setter's "relative" is the opposite of the current
             // "ignore", so true must give ignore false, and false must give ignore true.
             for (bool relative : {true, false}) {
                 CCNode* old = CCNode::node();
                 CCNode* current = CCNode::node();
                 old->setIsRelativeAnchorPoint(relative);
                 // The current side is given the negated value, so both nodes should end in the
                 // same state.
                 current->setIgnoreAnchorPointForPosition(!relative);
                 EXPECT_EQ(old->ignoreAnchorPointForPosition(), current->ignoreAnchorPointForPosition());
                 EXPECT_EQ(old->ignoreAnchorPointForPosition(), !relative);
             }
         }},
        {"isRelativeAnchorPoint",
         [&] {
             CCNode* node = CCNode::node();
             // Sets the current flag and reads it back through the old getter, which must always
             // report the opposite.
             for (bool ignore : {true, false}) {
                 node->setIgnoreAnchorPointForPosition(ignore);
                 EXPECT_EQ(node->isRelativeAnchorPoint(), !node->ignoreAnchorPointForPosition());
             }
         }},
        {"setIsTouchEnabled",
         [&] {
             CCLayer* old = CCLayer::node();
             CCLayer* current = CCLayer::node();
             // Enabling touch through the old setter must show up in the current getter and match
             // a layer enabled the current way.
             old->setIsTouchEnabled(true);
             current->setTouchEnabled(true);
             EXPECT_TRUE(old->isTouchEnabled());
             EXPECT_EQ(old->isTouchEnabled(), current->isTouchEnabled());
         }},
        {"setIsAccelerometerEnabled",
         [&] {
             CCLayer* old = CCLayer::node();
             CCLayer* current = CCLayer::node();
             // Same check as for touch: the old accelerometer setter against the current one, on
             // two fresh layers.
             old->setIsAccelerometerEnabled(true);
             current->setAccelerometerEnabled(true);
             EXPECT_TRUE(old->isAccelerometerEnabled());
             EXPECT_EQ(old->isAccelerometerEnabled(), current->isAccelerometerEnabled());
         }},
        {"CCFileUtils::setRetinaDisplaySuffix",
         [&] {
             // The file utilities object is shared, so the suffix set here stays in effect for
             // every later lookup in the process.
             CCFileUtils* files = CCFileUtils::sharedFileUtils();
             // "accelerate-ipad.png" is in the bundle, "accelerate-none.png" is not.
             CCFileUtils::setRetinaDisplaySuffix("-ipad");
             // Looks up the file with the "-ipad" suffix set through the old static setter.
             const bool oldFound = files->iPhoneRetinaDisplayFileExistsAtPath("accelerate.png");
             // A suffix with no matching file must make the same lookup fail. This shows the
             // result depends on the suffix, so the check below is meaningful.
             files->setiPhoneRetinaDisplaySuffix("-none");
             EXPECT_FALSE(files->iPhoneRetinaDisplayFileExistsAtPath("accelerate.png"));
             // Puts back "-ipad" through the current instance setter and checks that the lookup
             // result matches the one the old setter gave.
             files->setiPhoneRetinaDisplaySuffix("-ipad");
             EXPECT_TRUE(oldFound);
             EXPECT_EQ(oldFound, files->iPhoneRetinaDisplayFileExistsAtPath("accelerate.png"));
             // Leaves the shared suffix as "-hd" when the row ends, whatever the checks found, so
             // later lookups do not keep the "-ipad" suffix.
             files->setiPhoneRetinaDisplaySuffix("-hd");
         }},
    });
}

// ---- Sprites, animations and text

// What a label shows and how it is laid out.
std::string labelShape(const CCLabelTTF* label) {
    // 256 bytes holds the short strings these rows use. snprintf truncates anything longer, so
    // differences past that length would go unseen.
    char shape[256];
    // Joins text, font, size to one decimal, box, both alignments, line break mode and the
    // laid-out content size with "|". One string comparison then catches a difference in any of
    // them; sizes are rounded to whole units.
    std::snprintf(shape, sizeof shape, "%s|%s|%.1f|%.0fx%.0f|h%d|v%d|b%d|%.0fx%.0f", label->string().c_str(),
                  label->fontName().c_str(), label->fontSize(), label->dimensions().width,
                  label->dimensions().height, label->horizontalAlignment(), label->verticalAlignment(),
                  label->lineBreakMode(), label->contentSize().width, label->contentSize().height);
    return shape;
}

std::string animationShape(const CCAnimation* animation) {
    // The frame count, total delay units, seconds per unit and restore flag, in one string. The
    // two delay values are printed to three decimals, so differences below about 0.0005 are not
    // seen.
    char shape[128];
    std::snprintf(shape, sizeof shape, "%zu frames|%.3f units|%.3f s|restore %d", animation->frames().size(),
                  animation->totalDelayUnits(), animation->delayPerUnit(), animation->restoreOriginalFrame());
    return shape;
}

std::string textureShape(const CCTexture2D* texture) {
    // A null texture is printed as "none". Two failed creations then compare equal, which is why
    // the texture rows assert the old result first.
    if (!texture) return "none";
    char shape[96];
    // Pixel width and height are widened to unsigned long long so one format works whatever
    // integer type the getters return. Content size follows, to one decimal.
    std::snprintf(shape, sizeof shape, "%llux%llu|%.1fx%.1f", static_cast<unsigned long long>(texture->pixelsWide()),
                  static_cast<unsigned long long>(texture->pixelsHigh()), texture->contentSize().width,
                  texture->contentSize().height);
    return shape;
}

TEST_F(DeprecatedAliasTest, SpriteAnimationAndTextAliasesDoWhatTheCurrentNamesDo) {
    // Sub-rectangle at (2, 2), 8 wide and 6 high, inside the 16 x 16 texture. The batch sprites on
    // both sides are cut from it.
    const CGRect rect{2, 2, 8, 6};
    // The batch node draws from the fixture's texture. Sprites tied to it must end up with this
    // same texture.
    CCSpriteBatchNode* batch = CCSpriteBatchNode::batchNodeWithTexture(texture);
    // Checks that the old-style sprite is tied to the batch and matches a current-style sprite in
    // texture, rect and batch. An ASSERT failure returns from this lambda only, so the row's other
    // lines still run.
    auto expectBatched = [&](CCSprite* old, CCSprite* current) {
        ASSERT_NE(old, nullptr);
        EXPECT_EQ(old->texture(), batch->texture());
        EXPECT_EQ(old->batchNode(), batch);
        EXPECT_EQ(old->texture(), current->texture());
        EXPECT_EQ(old->textureRect(), current->textureRect());
        EXPECT_EQ(old->batchNode(), current->batchNode());
    };
    // The current way to get the same sprite: make it from the batch's texture and rect, then
    // attach the batch node in a second call.
    auto currentBatched = [&] {
        CCSprite* sprite = CCSprite::spriteWithTexture(batch->texture(), rect);
        sprite->setBatchNode(batch);
        return sprite;
    };
    // Reference animation: the eight fixture frames at 0.1 s per unit, built through the current
    // name.
    auto animation = [&] { return CCAnimation::animationWithSpriteFrames(frames, 0.1f); };
    // Font name passed unchanged to both sides of every label and text-texture row. Only matching
    // results are checked, not the font itself.
    const std::string font = "Moire";
    // Layout box of 120 by 40 for every label and text texture, so alignment and line breaking
    // have room to act.
    const CGSize box{120, 40};
    runRows({
        {"CCSprite::spriteWithBatchNode",
         [&] { expectBatched(CCSprite::spriteWithBatchNode(batch, rect), currentBatched()); }},
        {"CCSprite::initWithBatchNode",
         [&] {
             // The old init form on a fresh sprite, held by the Ref, then checked against a sprite
             // attached to the batch the current way.
             Ref<CCSprite> old = made<CCSprite>([&](CCSprite* s) { return s->initWithBatchNode(batch, rect); });
             expectBatched(old, currentBatched());
         }},
        {"displayedFrame",
         [&] {
             CCSprite* sprite = CCSprite::spriteWithTexture(texture, rect);
             // The old and current frame getters on one sprite must give frames with the same rect
             // and the same texture.
             EXPECT_EQ(sprite->displayedFrame()->rect(), sprite->displayFrame()->rect());
             EXPECT_EQ(sprite->displayedFrame()->texture(), sprite->displayFrame()->texture());
         }},
        {"CCAnimation::animationWithFrames(frames)",
         [&] {
             // No delay is passed on either side, so the two forms must agree on whatever defaults
             // they fill in.
             EXPECT_EQ(animationShape(CCAnimation::animationWithFrames(frames)),
                       animationShape(CCAnimation::animationWithSpriteFrames(frames)));
         }},
        {"CCAnimation::animationWithFrames(frames, delay)",
         [&] {
             // The old form with delay 0.1 against the reference animation built the same way.
             EXPECT_EQ(animationShape(CCAnimation::animationWithFrames(frames, 0.1f)), animationShape(animation()));
         }},
        {"initWithFrames(frames)",
         [&] {
             // Two fresh animations, each filled by a different init name from the same frames.
             auto old = made<CCAnimation>([&](CCAnimation* a) { return a->initWithFrames(frames); });
             auto current = made<CCAnimation>([&](CCAnimation* a) { return a->initWithSpriteFrames(frames); });
             EXPECT_EQ(animationShape(old), animationShape(current));
         }},
        {"initWithFrames(frames, delay)",
         [&] {
             auto old = made<CCAnimation>([&](CCAnimation* a) { return a->initWithFrames(frames, 0.1f); });
             EXPECT_EQ(animationShape(old), animationShape(animation()));
         }},
        {"addFrame",
         [&] {
             CCAnimation* old = CCAnimation::animation();
             CCAnimation* current = CCAnimation::animation();
             // Adds the same fourth frame through each name. The last check shows the old name
             // kept that exact frame object, not a copy.
             old->addFrame(frames[3]);
             current->addSpriteFrame(frames[3]);
             EXPECT_EQ(animationShape(old), animationShape(current));
             EXPECT_EQ(old->frames().at(0)->spriteFrame(), frames[3].get());
         }},
        {"addFrameWithFilename",
         [&] {
             CCAnimation* old = CCAnimation::animation();
             CCAnimation* current = CCAnimation::animation();
             // Both sides load the same image file as a single frame. The size assertion stops the
             // row before indexing an empty frame list.
             old->addFrameWithFilename("accelerate.png");
             current->addSpriteFrameWithFilename("accelerate.png");
             ASSERT_EQ(old->frames().size(), 1u);
             EXPECT_EQ(animationShape(old), animationShape(current));
             // The frame rect comes from the loaded file, so equal rects show both names loaded it
             // the same way.
             EXPECT_EQ(old->frames()[0]->spriteFrame()->rect(), current->frames()[0]->spriteFrame()->rect());
         }},
        {"addFrameWithTexture",
         [&] {
             CCAnimation* old = CCAnimation::animation();
             CCAnimation* current = CCAnimation::animation();
             // Same texture and rect on both sides. The old side's frame must point to the fixture
             // texture itself.
             old->addFrameWithTexture(texture, rect);
             current->addSpriteFrameWithTexture(texture, rect);
             EXPECT_EQ(old->frames()[0]->spriteFrame()->rect(), current->frames()[0]->spriteFrame()->rect());
             EXPECT_EQ(old->frames()[0]->spriteFrame()->texture(), texture.get());
         }},
        // The alignment: and hAlignment: spellings of each form are one call.
        {"CCLabelTTF::labelWithString(string, dimensions, alignment, fontName, fontSize)",
         [&] {
             // Old order puts box and alignment before the font; current order puts the font and
             // size first, then box and alignment.
             EXPECT_EQ(labelShape(CCLabelTTF::labelWithString("Go", box, kCCTextAlignmentCenter, font, 18)),
                       labelShape(CCLabelTTF::labelWithString("Go", font, 18, box, kCCTextAlignmentCenter)));
         }},
        {"CCLabelTTF::labelWithString(string, dimensions, alignment, lineBreakMode, fontName, fontSize)",
         [&] {
             // Adds character wrapping and right alignment. "Go on" has a space, so the line break
             // mode has text to act on.
             EXPECT_EQ(labelShape(CCLabelTTF::labelWithString("Go on", box, kCCTextAlignmentRight,
                                                              kCCLineBreakModeCharacterWrap, font, 18)),
                       labelShape(CCLabelTTF::labelWithString("Go on", font, 18, box, kCCTextAlignmentRight,
                                                              kCCLineBreakModeCharacterWrap)));
         }},
        {"CCLabelTTF::labelWithString(string, dimensions, hAlignment, vAlignment, lineBreakMode, fontName, fontSize)",
         [&] {
             // Old form with both horizontal and vertical alignment plus line break mode, against
             // the current form with the same values in the current order.
             EXPECT_EQ(labelShape(CCLabelTTF::labelWithString("Go", box, kCCTextAlignmentLeft,
                                                              kCCVerticalTextAlignmentBottom,
                                                              kCCLineBreakModeCharacterWrap, font, 18)),
                       labelShape(CCLabelTTF::labelWithString("Go", font, 18, box, kCCTextAlignmentLeft,
                                                              kCCVerticalTextAlignmentBottom,
                                                              kCCLineBreakModeCharacterWrap)));
         }},
        {"CCLabelTTF::labelWithString(string, dimensions, hAlignment, vAlignment, fontName, fontSize)",
         [&] {
             // Old form with both alignments but no line break mode. The current form must fill in
             // the same default.
             EXPECT_EQ(labelShape(CCLabelTTF::labelWithString("Go", box, kCCTextAlignmentLeft,
                                                              kCCVerticalTextAlignmentCenter, font, 18)),
                       labelShape(CCLabelTTF::labelWithString("Go", font, 18, box, kCCTextAlignmentLeft,
                                                              kCCVerticalTextAlignmentCenter)));
         }},
        {"CCLabelTTF::initWithString(string, dimensions, alignment, fontName, fontSize)",
         [&] {
             // The init form of the oldest label signature, compared with a label built the
             // current way with centre alignment.
             auto old = made<CCLabelTTF>(
                 [&](CCLabelTTF* l) { return l->initWithString("Go", box, kCCTextAlignmentCenter, font, 18); });
             EXPECT_EQ(labelShape(old),
                       labelShape(CCLabelTTF::labelWithString("Go", font, 18, box, kCCTextAlignmentCenter)));
         }},
        {"CCLabelTTF::initWithString(string, dimensions, alignment, lineBreakMode, fontName, fontSize)",
         [&] {
             // The init form with clipping, compared with the current factory given the same clip
             // mode.
             auto old = made<CCLabelTTF>([&](CCLabelTTF* l) {
                 return l->initWithString("Go", box, kCCTextAlignmentCenter, kCCLineBreakModeClip, font, 18);
             });
             EXPECT_EQ(labelShape(old), labelShape(CCLabelTTF::labelWithString("Go", font, 18, box,
                                                                                 kCCTextAlignmentCenter,
                                                                                 kCCLineBreakModeClip)));
         }},
        {"CCTexture2D initWithString(string, dimensions, alignment, lineBreakMode, fontName, fontSize)",
         [&] {
             // The old text-texture form takes no vertical alignment. The current side passes top
             // alignment, so equal shapes show the old form lays text out top-aligned.
             Ref<CCTexture2D> old = textureWithString("Go", box, kCCTextAlignmentRight, kCCLineBreakModeClip, font, 18);
             // Stops the row if the old form gave no texture, since two missing textures would
             // print equal.
             ASSERT_TRUE(old);
             EXPECT_EQ(textureShape(old), textureShape(textureWithString("Go", font, 18, box, kCCTextAlignmentRight,
                                                                         kCCVerticalTextAlignmentTop,
                                                                         kCCLineBreakModeClip)
                                                           .get()));
         }},
        {"CCTexture2D initWithString(string, dimensions, alignment, fontName, fontSize)",
         [&] {
             // Old text-texture form without line break mode, against the current form with top
             // alignment and its own default break mode.
             Ref<CCTexture2D> old = textureWithString("Go", box, kCCTextAlignmentRight, font, 18);
             ASSERT_TRUE(old);
             EXPECT_EQ(textureShape(old), textureShape(textureWithString("Go", font, 18, box, kCCTextAlignmentRight,
                                                                         kCCVerticalTextAlignmentTop)
                                                           .get()));
         }},
    });
}

// ---- Actions and the render texture

TEST_F(DeprecatedAliasTest, ActionAndRenderTextureAliasesDoWhatTheCurrentNamesDo) {
    // Three delay actions of 1, 2 and 0.5 s. A sequence of them lasts their sum, 3.5 s, and a
    // spawn lasts the longest, 2 s.
    CCArray* steps = CCArray::array();
    for (ccTime seconds : {1.0, 2.0, 0.5}) steps->addObject(CCDelayTime::actionWithDuration(seconds));
    // The shared animation every CCAnimate row starts from: eight frames at 0.1 s per unit.
    // expectAnimate checks that no row changes it.
    CCAnimation* walk = CCAnimation::animationWithSpriteFrames(frames, 0.1f);
    // The current way: a copy with the flag (and the delay) set by hand.
    auto flaggedCopy = [&](bool restore, std::optional<float> delay = std::nullopt) {
        // Works on a copy, so setting the flag or delay leaves walk as it is. The copy is
        // autoreleased.
        CCAnimation* copy = autoreleased(walk->copy());
        copy->setRestoreOriginalFrame(restore);
        if (delay) copy->setDelayPerUnit(*delay);
        return copy;
    };
    // The old CCAnimate must hold its own animation, not walk. walk must still have restore off
    // and delay 0.1, and the held animation and duration must match an action built from the
    // hand-set copy.
    auto expectAnimate = [&](CCAnimate* old, CCAnimation* expected) {
        ASSERT_NE(old, nullptr);
        // Identity check only: the animation inside the action must be a different object from the
        // one passed in.
        EXPECT_NE(old->animation(), walk);
        EXPECT_FALSE(walk->restoreOriginalFrame());
        EXPECT_FLOAT_EQ(walk->delayPerUnit(), 0.1f);
        EXPECT_EQ(animationShape(old->animation()), animationShape(expected));
        // The duration comes from building a current-style action on the expected copy, so it
        // follows that copy's delay and frame count.
        EXPECT_DOUBLE_EQ(old->duration(), CCAnimate::actionWithAnimation(expected)->duration());
    };

    // An 8 x 8 render target shared by the render texture rows. All the saved files come from its
    // single fill.
    CCRenderTexture* canvas = CCRenderTexture::renderTextureWithWidth(8, 8);
    ASSERT_NE(canvas, nullptr);
    // Fills the target with one RGBA colour before any save, so every row writes the same pixels.
    canvas->clear(1, 0.5f, 0, 1);
    // Reads a saved file back from the documents folder. A missing or unreadable file gives an
    // empty vector, not a failure.
    auto savedBytes = [](const std::string& name) {
        return readFileContents(documentsDirectory() + "/" + name).value_or(std::vector<uint8_t>{});
    };
    runRows({
        {"CCSequence::actionsWithArray",
         [&] {
             // The old plural name returns a finite-time action. Its class name is checked so the
             // result is known to be a sequence.
             CCFiniteTimeAction* old = CCSequence::actionsWithArray(steps);
             EXPECT_STREQ(old->className(), "CCSequence");
             EXPECT_DOUBLE_EQ(old->duration(), CCSequence::actionWithArray(steps)->duration());
             // 1 + 2 + 0.5 = 3.5 s: the sequence lasts as long as its steps run one after another.
             EXPECT_DOUBLE_EQ(old->duration(), 3.5);
         }},
        {"CCSpawn::actionsWithArray",
         [&] {
             CCFiniteTimeAction* old = CCSpawn::actionsWithArray(steps);
             EXPECT_STREQ(old->className(), "CCSpawn");
             EXPECT_DOUBLE_EQ(old->duration(), CCSpawn::actionWithArray(steps)->duration());
             // A spawn runs its steps together, so it lasts as long as the longest one, 2 s.
             EXPECT_DOUBLE_EQ(old->duration(), 2);
         }},
        {"CCAnimate::actionWithAnimation(animation, restoreOriginalFrame)",
         [&] { expectAnimate(CCAnimate::actionWithAnimation(walk, true), flaggedCopy(true)); }},
        // 2 s over 8 frames: a delay of 0.25 s a frame on the copy.
        {"CCAnimate::actionWithDuration(duration, animation, restoreOriginalFrame)",
         [&] { expectAnimate(CCAnimate::actionWithDuration(2, walk, true), flaggedCopy(true, 0.25f)); }},
        {"CCAnimate::initWithAnimation(animation, restoreOriginalFrame)",
         [&] {
             // The init form with restore off, so the expected copy keeps walk's settings; it is
             // still a separate object.
             auto old = made<CCAnimate>([&](CCAnimate* a) { return a->initWithAnimation(walk, false); });
             expectAnimate(old, flaggedCopy(false));
         }},
        {"CCAnimate::initWithDuration(duration, animation, restoreOriginalFrame)",
         [&] {
             // Init form with a 2 s duration and restore on. The copy's delay is set to 0.25 s to
             // match.
             auto old = made<CCAnimate>([&](CCAnimate* a) { return a->initWithDuration(2, walk, true); });
             expectAnimate(old, flaggedCopy(true, 0.25f));
         }},
        {"CCRenderTexture::saveBuffer(name)",
         [&] {
             // Saves the same canvas under two names, one with each method. The bytes of the two
             // files must then be equal.
             ASSERT_TRUE(canvas->saveBuffer("old"));
             ASSERT_TRUE(canvas->saveToFile("current"));
             // A missing file reads as empty, so this rules out two empty results passing the
             // comparison below.
             EXPECT_FALSE(savedBytes("old").empty());
             EXPECT_EQ(savedBytes("old"), savedBytes("current"));
         }},
        {"CCRenderTexture::saveBuffer(name, format)",
         [&] {
             // Same check with the PNG format named explicitly on both sides.
             ASSERT_TRUE(canvas->saveBuffer("old.png", CCRenderTextureFilePNG));
             ASSERT_TRUE(canvas->saveToFile("current.png", CCRenderTextureFilePNG));
             EXPECT_EQ(savedBytes("old.png"), savedBytes("current.png"));
         }},
        {"CCRenderTexture::getUIImageFromBuffer",
         [&] {
             // The old image getter must give the same pixel data as the current one for the same
             // canvas.
             UIImage* old = canvas->getUIImageFromBuffer();
             ASSERT_NE(old, nullptr);
             EXPECT_EQ(old->CGImage().pixels, canvas->getUIImage()->CGImage().pixels);
         }},
        // The bytes saveToFile writes, not the empty answer of old.
        {"CCRenderTexture::getUIImageAsDataFromBuffer",
         [&] {
             // For JPEG and PNG in turn: write the file with saveToFile, then ask the old getter
             // for data in the same format. The two byte sequences must match exactly.
             for (CCRenderTextureFileFormat format : {CCRenderTextureFileJPEG, CCRenderTextureFilePNG}) {
                 ASSERT_TRUE(canvas->saveToFile("data", format));
                 const std::vector<uint8_t> data = canvas->getUIImageAsDataFromBuffer(format);
                 EXPECT_FALSE(data.empty());
                 EXPECT_EQ(data, savedBytes("data"));
             }
             // Decodes the PNG bytes to show they form a real image as wide as the 8-pixel canvas,
             // not just equal bytes.
             const std::vector<uint8_t> png = canvas->getUIImageAsDataFromBuffer(CCRenderTextureFilePNG);
             std::optional<PlatformImage> decoded = decodeImage(png.data(), png.size(), 64);
             ASSERT_TRUE(decoded);
             EXPECT_EQ(decoded->width, 8u);
             EXPECT_TRUE(canvas->getUIImageAsDataFromBuffer(static_cast<CCRenderTextureFileFormat>(2)).empty());
         }},
    });
}

// ---- Menu items

// The item's class, size and shown nodes, and what one activation called.
std::string itemShape(CCMenuItem* item, Receiver& receiver, int& blockCalls) {
    // A null item prints as "none", so two failed creations would compare equal. The rows that
    // check a count in the string rule this out.
    if (!item) return "none";
    // Counters are cleared before each activation, so the picks and blocks in the string come only
    // from this one call.
    receiver.picks = 0;
    blockCalls = 0;
    // Activates the item once. Building the shape therefore also checks that the target selector
    // or the block was called.
    item->activate();
    char shape[160];
    // Class name, size in whole units, number of children, and the counts from the single
    // activation. Equal strings mean both items are built and wired the same.
    std::snprintf(shape, sizeof shape, "%s|%.0fx%.0f|children %llu|picks %d|blocks %d", item->className(),
                  item->contentSize().width, item->contentSize().height,
                  static_cast<unsigned long long>(item->children() ? item->children()->count() : 0), receiver.picks,
                  blockCalls);
    return shape;
}

TEST_F(DeprecatedAliasTest, MenuItemAliasesDoWhatTheCurrentNamesDo) {
    // One receiver and one block counter serve every row. itemShape resets both before each
    // activation.
    Receiver receiver;
    int blockCalls = 0;
    const Selector<Object*> picked = SEL(Receiver, picked);
    // Block callback: it ignores the item passed in and only counts calls.
    CCMenuItemBlock block = [&](CCMenuItem*) { ++blockCalls; };
    auto shape = [&](CCMenuItem* item) { return itemShape(item, receiver, blockCalls); };
    // Each call makes a new sprite, so normal, selected and disabled never share a node.
    auto sprite = [&] { return CCSprite::spriteWithTexture(texture); };
    // The atlas map and the image both name the same file. The atlas rows pass an 8 x 8 cell size
    // with '0' as the first character.
    const std::string map = "accelerate.png";
    const std::string image = "accelerate.png";
    runRows({
        {"CCMenuItem::rect",
         [&] {
             CCMenuItem* item = CCMenuItem::itemWithBlock(block);
             // The content size is 30 x 20. The expectations show the old rect accessor gives an
             // empty rect, while activeArea follows the content size from the origin.
             item->setContentSize({30, 20});
             EXPECT_EQ(item->rect(), (CGRect{}));
             EXPECT_EQ(item->activeArea(), (CGRect{0, 0, 30, 20}));
         }},
        {"CCMenuItem::setRect",
         [&] {
             CCMenuItem* item = CCMenuItem::itemWithBlock(block);
             item->setContentSize({30, 20});
             // Setting a rect through the old setter must leave activeArea as the content size
             // gives it.
             item->setRect({1, 2, 3, 4});
             EXPECT_EQ(item->activeArea(), (CGRect{0, 0, 30, 20}));
         }},
        {"CCMenuItemAtlasFont::itemFromString",
         [&] {
             EXPECT_EQ(shape(CCMenuItemAtlasFont::itemFromString("12", map, 8, 8, '0')),
                       shape(CCMenuItemAtlasFont::itemWithString("12", map, 8, 8, '0')));
         }},
        {"CCMenuItemAtlasFont::itemFromString(..., target, selector)",
         [&] {
             const std::string old = shape(CCMenuItemAtlasFont::itemFromString("12", map, 8, 8, '0', &receiver, picked));
             // Checks that the old item called the selector exactly once on activation, so the
             // equality below is not between two silent items.
             EXPECT_NE(old.find("picks 1"), std::string::npos);
             EXPECT_EQ(old, shape(CCMenuItemAtlasFont::itemWithString("12", map, 8, 8, '0', &receiver, picked)));
         }},
        {"CCMenuItemAtlasFont::itemFromString(..., block)",
         [&] {
             const std::string old = shape(CCMenuItemAtlasFont::itemFromString("12", map, 8, 8, '0', block));
             // Same as above for the block form: one block call per activation.
             EXPECT_NE(old.find("blocks 1"), std::string::npos);
             EXPECT_EQ(old, shape(CCMenuItemAtlasFont::itemWithString("12", map, 8, 8, '0', block)));
         }},
        {"CCMenuItemAtlasFont::initFromString(..., target, selector)",
         [&] {
             // The old init form on a fresh item, compared with the current factory given the same
             // target and selector.
             auto old = made<CCMenuItemAtlasFont>([&](CCMenuItemAtlasFont* i) {
                 return i->initFromString("12", map, 8, 8, '0', &receiver, picked);
             });
             EXPECT_EQ(shape(old), shape(CCMenuItemAtlasFont::itemWithString("12", map, 8, 8, '0', &receiver, picked)));
         }},
        {"CCMenuItemAtlasFont::initFromString(..., block)",
         [&] {
             auto old = made<CCMenuItemAtlasFont>(
                 [&](CCMenuItemAtlasFont* i) { return i->initFromString("12", map, 8, 8, '0', block); });
             EXPECT_EQ(shape(old), shape(CCMenuItemAtlasFont::itemWithString("12", map, 8, 8, '0', block)));
         }},
        {"CCMenuItemFont::itemFromString",
         [&] { EXPECT_EQ(shape(CCMenuItemFont::itemFromString("Play")), shape(CCMenuItemFont::itemWithString("Play"))); }},
        {"CCMenuItemFont::itemFromString(string, target, selector)",
         [&] {
             EXPECT_EQ(shape(CCMenuItemFont::itemFromString("Play", &receiver, picked)),
                       shape(CCMenuItemFont::itemWithString("Play", &receiver, picked)));
         }},
        {"CCMenuItemFont::itemFromString(string, block)",
         [&] {
             EXPECT_EQ(shape(CCMenuItemFont::itemFromString("Play", block)),
                       shape(CCMenuItemFont::itemWithString("Play", block)));
         }},
        {"CCMenuItemFont::initFromString(string, target, selector)",
         [&] {
             auto old = made<CCMenuItemFont>(
                 [&](CCMenuItemFont* i) { return i->initFromString("Play", &receiver, picked); });
             EXPECT_EQ(shape(old), shape(CCMenuItemFont::itemWithString("Play", &receiver, picked)));
         }},
        {"CCMenuItemFont::initFromString(string, block)",
         [&] {
             auto old = made<CCMenuItemFont>([&](CCMenuItemFont* i) { return i->initFromString("Play", block); });
             EXPECT_EQ(shape(old), shape(CCMenuItemFont::itemWithString("Play", block)));
         }},
        {"CCMenuItemSprite::itemFromNormalSprite(normal, selected)",
         [&] {
             EXPECT_EQ(shape(CCMenuItemSprite::itemFromNormalSprite(sprite(), sprite())),
                       shape(CCMenuItemSprite::itemWithNormalSprite(sprite(), sprite())));
         }},
        {"CCMenuItemSprite::itemFromNormalSprite(normal, selected, target, selector)",
         [&] {
             EXPECT_EQ(shape(CCMenuItemSprite::itemFromNormalSprite(sprite(), sprite(), &receiver, picked)),
                       shape(CCMenuItemSprite::itemWithNormalSprite(sprite(), sprite(), &receiver, picked)));
         }},
        {"CCMenuItemSprite::itemFromNormalSprite(normal, selected, disabled, target, selector)",
         [&] {
             EXPECT_EQ(shape(CCMenuItemSprite::itemFromNormalSprite(sprite(), sprite(), sprite(), &receiver, picked)),
                       shape(CCMenuItemSprite::itemWithNormalSprite(sprite(), sprite(), sprite(), &receiver, picked)));
         }},
        {"CCMenuItemSprite::itemFromNormalSprite(normal, selected, block)",
         [&] {
             EXPECT_EQ(shape(CCMenuItemSprite::itemFromNormalSprite(sprite(), sprite(), block)),
                       shape(CCMenuItemSprite::itemWithNormalSprite(sprite(), sprite(), block)));
         }},
        {"CCMenuItemSprite::itemFromNormalSprite(normal, selected, disabled, block)",
         [&] {
             EXPECT_EQ(shape(CCMenuItemSprite::itemFromNormalSprite(sprite(), sprite(), sprite(), block)),
                       shape(CCMenuItemSprite::itemWithNormalSprite(sprite(), sprite(), sprite(), block)));
         }},
        {"CCMenuItemSprite::initFromNormalSprite(normal, selected, disabled, target, selector)",
         [&] {
             auto old = made<CCMenuItemSprite>([&](CCMenuItemSprite* i) {
                 // Null is passed for the disabled sprite, and the result is compared with the
                 // current two-sprite form.
                 return i->initFromNormalSprite(sprite(), sprite(), nullptr, &receiver, picked);
             });
             EXPECT_EQ(shape(old), shape(CCMenuItemSprite::itemWithNormalSprite(sprite(), sprite(), &receiver, picked)));
         }},
        {"CCMenuItemSprite::initFromNormalSprite(normal, selected, disabled, block)",
         [&] {
             // All three sprites are passed, with the block form on both sides.
             auto old = made<CCMenuItemSprite>(
                 [&](CCMenuItemSprite* i) { return i->initFromNormalSprite(sprite(), sprite(), sprite(), block); });
             EXPECT_EQ(shape(old), shape(CCMenuItemSprite::itemWithNormalSprite(sprite(), sprite(), sprite(), block)));
         }},
        {"CCMenuItemImage::itemFromNormalImage(normal, selected)",
         [&] {
             // The same file serves as both normal and selected image on each side.
             EXPECT_EQ(shape(CCMenuItemImage::itemFromNormalImage(image, image)),
                       shape(CCMenuItemImage::itemWithNormalImage(image, image)));
         }},
        {"CCMenuItemImage::itemFromNormalImage(normal, selected, target, selector)",
         [&] {
             EXPECT_EQ(shape(CCMenuItemImage::itemFromNormalImage(image, image, &receiver, picked)),
                       shape(CCMenuItemImage::itemWithNormalImage(image, image, &receiver, picked)));
         }},
        {"CCMenuItemImage::itemFromNormalImage(normal, selected, disabled, target, selector)",
         [&] {
             EXPECT_EQ(shape(CCMenuItemImage::itemFromNormalImage(image, image, image, &receiver, picked)),
                       shape(CCMenuItemImage::itemWithNormalImage(image, image, image, &receiver, picked)));
         }},
        {"CCMenuItemImage::itemFromNormalImage(normal, selected, block)",
         [&] {
             EXPECT_EQ(shape(CCMenuItemImage::itemFromNormalImage(image, image, block)),
                       shape(CCMenuItemImage::itemWithNormalImage(image, image, block)));
         }},
        {"CCMenuItemImage::itemFromNormalImage(normal, selected, disabled, block)",
         [&] {
             EXPECT_EQ(shape(CCMenuItemImage::itemFromNormalImage(image, image, image, block)),
                       shape(CCMenuItemImage::itemWithNormalImage(image, image, image, block)));
         }},
        {"CCMenuItemImage::initFromNormalImage(normal, selected, disabled, target, selector)",
         [&] {
             auto old = made<CCMenuItemImage>([&](CCMenuItemImage* i) {
                 // The disabled image argument is given as an empty name. The result is compared
                 // with the current two-image form with the same target and selector.
                 return i->initFromNormalImage(image, image, "", &receiver, picked);
             });
             EXPECT_EQ(shape(old), shape(CCMenuItemImage::itemWithNormalImage(image, image, &receiver, picked)));
         }},
        {"CCMenuItemImage::initFromNormalImage(normal, selected, disabled, block)",
         [&] {
             // All three image names given, block form on both sides.
             auto old = made<CCMenuItemImage>(
                 [&](CCMenuItemImage* i) { return i->initFromNormalImage(image, image, image, block); });
             EXPECT_EQ(shape(old), shape(CCMenuItemImage::itemWithNormalImage(image, image, image, block)));
         }},
    });
}

// ---- Grid actions

// The node's grid after the action has started on it and stepped once to t:
// every vertex of a 3D grid, or every corner of a tiled one. The `rand`
// stream is seeded first, so shaking effects draw the same numbers each time.
std::vector<float> meshAfter(CCActionInterval* action, ccTime t = 0.3) {
    // A new node each call, so the grid a previous run left on a node cannot carry over.
    Ref<CCNode> node = newObject<CCNode>();
    // Seeds before the action starts, so any random numbers drawn at start or on the first step
    // match between the old and current runs.
    ccSrand(7);
    action->startWithTarget(node);
    // One step at t = 0.3 by default, partway through the action.
    action->update(t);
    std::vector<float> mesh;
    auto add = [&](const ccVertex3F& v) { mesh.insert(mesh.end(), {v.x, v.y, v.z}); };
    // A 3D grid has one more vertex than cells along each axis. For a 4 x 3 grid that is 5 x 4 =
    // 20 vertices, or 60 floats.
    if (auto* grid = dynamic_cast<CCGrid3D*>(node->grid())) {
        const CGSize size = grid->gridSize();
        for (int x = 0; x <= size.width; ++x) {
            for (int y = 0; y <= size.height; ++y) add(grid->vertex({double(x), double(y)}));
        }
    } else if (auto* tiled = dynamic_cast<CCTiledGrid3D*>(node->grid())) {
        const CGSize size = tiled->gridSize();
        for (int x = 0; x < size.width; ++x) {
            for (int y = 0; y < size.height; ++y) {
                const ccQuad3 quad = tiled->tile({double(x), double(y)});
                for (const ccVertex3F& corner : {quad.bl, quad.br, quad.tl, quad.tr}) add(corner);
            }
        }
    }
    // Stops the action so it lets go of the node before the node is released at the end of the
    // call.
    action->stop();
    return mesh;
}

// The same mesh from both actions, and a mesh there is.
void expectSameMesh(CCActionInterval* old, CCActionInterval* current) {
    ASSERT_NE(old, nullptr);
    ASSERT_NE(current, nullptr);
    // Class name and duration first. Two different actions that happen to leave the same mesh
    // would still fail here.
    EXPECT_STREQ(old->className(), current->className());
    EXPECT_DOUBLE_EQ(old->duration(), current->duration());
    // An empty mesh means no 3D or tiled grid was found on the node. That is rejected, so two
    // actions that did nothing cannot pass as equal.
    const std::vector<float> mesh = meshAfter(old);
    EXPECT_FALSE(mesh.empty());
    // Runs the current action from the same seed and compares every coordinate exactly.
    EXPECT_EQ(mesh, meshAfter(current));
}

TEST_F(DeprecatedAliasTest, GridActionAliasesDoWhatTheCurrentNamesDo) {
    // 4 columns by 3 rows for every sized grid action. Old forms take size then duration; current
    // forms take duration then size.
    const CGSize grid{4, 3};
    const ccTime d = 2;
    // Centre used by the lens, ripple and twirl rows, inside the 480 x 320 projection.
    const CGPoint centre{200, 150};
    // The base grid action is compared by class, duration and grid size only, without running it
    // on a node.
    auto sameAction = [&](CCGridAction* old, CCGridAction* current) {
        ASSERT_NE(old, nullptr);
        EXPECT_STREQ(old->className(), current->className());
        EXPECT_DOUBLE_EQ(old->duration(), current->duration());
        EXPECT_EQ(old->gridSize(), current->gridSize());
    };
    runRows({
        {"CCGridAction::actionWithSize",
         [&] { sameAction(CCGridAction::actionWithSize(grid, d), CCGridAction::actionWithDuration(d, grid)); }},
        {"CCGridAction::initWithSize",
         [&] {
             auto old = made<CCGridAction>([&](CCGridAction* a) { return a->initWithSize(grid, d); });
             sameAction(old, CCGridAction::actionWithDuration(d, grid));
         }},
        {"CCGrid3DAction::actionWithSize",
         [&] { expectSameMesh(CCGrid3DAction::actionWithSize(grid, d), CCGrid3DAction::actionWithDuration(d, grid)); }},
        {"CCTiledGrid3DAction::actionWithSize",
         [&] {
             expectSameMesh(CCTiledGrid3DAction::actionWithSize(grid, d),
                            CCTiledGrid3DAction::actionWithDuration(d, grid));
         }},
        {"CCPageTurn3D::actionWithSize",
         [&] { expectSameMesh(CCPageTurn3D::actionWithSize(grid, d), CCPageTurn3D::actionWithDuration(d, grid)); }},
        {"CCFadeOutTRTiles::actionWithSize",
         [&] {
             expectSameMesh(CCFadeOutTRTiles::actionWithSize(grid, d), CCFadeOutTRTiles::actionWithDuration(d, grid));
         }},
        {"CCFadeOutBLTiles::actionWithSize",
         [&] {
             expectSameMesh(CCFadeOutBLTiles::actionWithSize(grid, d), CCFadeOutBLTiles::actionWithDuration(d, grid));
         }},
        {"CCFadeOutUpTiles::actionWithSize",
         [&] {
             expectSameMesh(CCFadeOutUpTiles::actionWithSize(grid, d), CCFadeOutUpTiles::actionWithDuration(d, grid));
         }},
        {"CCFadeOutDownTiles::actionWithSize",
         [&] {
             expectSameMesh(CCFadeOutDownTiles::actionWithSize(grid, d),
                            CCFadeOutDownTiles::actionWithDuration(d, grid));
         }},
        {"CCShuffleTiles::actionWithSize",
         [&] { expectSameMesh(CCShuffleTiles::actionWithSize(grid, d), CCShuffleTiles::actionWithDuration(d, grid)); }},
        {"CCTurnOffTiles::actionWithSize",
         [&] { expectSameMesh(CCTurnOffTiles::actionWithSize(grid, d), CCTurnOffTiles::actionWithDuration(d, grid)); }},
        // A count of -1 stands for all 64 bits set, not for 2^32 - 1.
        {"CCWaves3D::actionWithWaves",
         [&] {
             // Old count of -1 against the current form with a 64-bit all-ones count.
             CCWaves3D* old = CCWaves3D::actionWithWaves(-1, 20, grid, d);
             expectSameMesh(old, CCWaves3D::actionWithDuration(d, grid, UINT64_MAX, 20));
             // A count of 32-bit all-ones must give a different mesh. This shows the old count is
             // widened to 64 bits and not cut to 32.
             EXPECT_NE(meshAfter(old), meshAfter(CCWaves3D::actionWithDuration(d, grid, 0xFFFFFFFFu, 20)));
         }},
        {"CCWaves3D::initWithWaves",
         [&] {
             // Init form with 2 waves and amplitude 20, compared with the current factory given
             // the same values in the current order.
             auto old = made<CCWaves3D>([&](CCWaves3D* a) { return a->initWithWaves(2, 20, grid, d); });
             expectSameMesh(old, CCWaves3D::actionWithDuration(d, grid, 2, 20));
         }},
        {"CCLens3D::actionWithPosition",
         [&] {
             // Old order: position, radius, grid, duration. Current order: duration, grid,
             // position, radius.
             expectSameMesh(CCLens3D::actionWithPosition(centre, 120, grid, d),
                            CCLens3D::actionWithDuration(d, grid, centre, 120));
         }},
        {"CCLens3D::initWithPosition",
         [&] {
             auto old = made<CCLens3D>([&](CCLens3D* a) { return a->initWithPosition(centre, 120, grid, d); });
             expectSameMesh(old, CCLens3D::actionWithDuration(d, grid, centre, 120));
         }},
        {"CCRipple3D::actionWithPosition",
         [&] {
             // Position, radius 200, 3 waves, amplitude 15; both sides use the same values in
             // their own order.
             expectSameMesh(CCRipple3D::actionWithPosition(centre, 200, 3, 15, grid, d),
                            CCRipple3D::actionWithDuration(d, grid, centre, 200, 3, 15));
         }},
        {"CCRipple3D::initWithPosition",
         [&] {
             auto old =
                 made<CCRipple3D>([&](CCRipple3D* a) { return a->initWithPosition(centre, 200, 3, 15, grid, d); });
             expectSameMesh(old, CCRipple3D::actionWithDuration(d, grid, centre, 200, 3, 15));
         }},
        {"CCShaky3D::actionWithRange",
         [&] {
             // Range 4 with the z flag on. Both sides draw from the rand stream that meshAfter
             // seeds with the same value.
             expectSameMesh(CCShaky3D::actionWithRange(4, true, grid, d),
                            CCShaky3D::actionWithDuration(d, grid, 4, true));
         }},
        {"CCShaky3D::initWithRange",
         [&] {
             // Init form with the z flag off, so both values of the flag are covered across the
             // two rows.
             auto old = made<CCShaky3D>([&](CCShaky3D* a) { return a->initWithRange(4, false, grid, d); });
             expectSameMesh(old, CCShaky3D::actionWithDuration(d, grid, 4, false));
         }},
        {"CCLiquid::actionWithWaves",
         [&] {
             expectSameMesh(CCLiquid::actionWithWaves(2, 10, grid, d), CCLiquid::actionWithDuration(d, grid, 2, 10));
         }},
        {"CCLiquid::initWithWaves",
         [&] {
             auto old = made<CCLiquid>([&](CCLiquid* a) { return a->initWithWaves(2, 10, grid, d); });
             expectSameMesh(old, CCLiquid::actionWithDuration(d, grid, 2, 10));
         }},
        {"CCWaves::actionWithWaves",
         [&] {
             // The two flags are given as true, false here and as false, true in the init row, so
             // swapped flags would show a difference.
             expectSameMesh(CCWaves::actionWithWaves(2, 10, true, false, grid, d),
                            CCWaves::actionWithDuration(d, grid, 2, 10, true, false));
         }},
        {"CCWaves::initWithWaves",
         [&] {
             auto old = made<CCWaves>([&](CCWaves* a) { return a->initWithWaves(2, 10, false, true, grid, d); });
             expectSameMesh(old, CCWaves::actionWithDuration(d, grid, 2, 10, false, true));
         }},
        {"CCTwirl::actionWithPosition",
         [&] {
             // Twirl at the centre with 1 twirl and amplitude 2, in both orders.
             expectSameMesh(CCTwirl::actionWithPosition(centre, 1, 2, grid, d),
                            CCTwirl::actionWithDuration(d, grid, centre, 1, 2));
         }},
        {"CCTwirl::initWithPosition",
         [&] {
             auto old = made<CCTwirl>([&](CCTwirl* a) { return a->initWithPosition(centre, 1, 2, grid, d); });
             expectSameMesh(old, CCTwirl::actionWithDuration(d, grid, centre, 1, 2));
         }},
        {"CCShakyTiles3D::actionWithRange",
         [&] {
             // Range 3 with the z flag on. Tile corners move using the seeded rand stream.
             expectSameMesh(CCShakyTiles3D::actionWithRange(3, true, grid, d),
                            CCShakyTiles3D::actionWithDuration(d, grid, 3, true));
         }},
        {"CCShakyTiles3D::initWithRange",
         [&] {
             auto old = made<CCShakyTiles3D>([&](CCShakyTiles3D* a) { return a->initWithRange(3, false, grid, d); });
             expectSameMesh(old, CCShakyTiles3D::actionWithDuration(d, grid, 3, false));
         }},
        {"CCShatteredTiles3D::actionWithRange",
         [&] {
             expectSameMesh(CCShatteredTiles3D::actionWithRange(3, true, grid, d),
                            CCShatteredTiles3D::actionWithDuration(d, grid, 3, true));
         }},
        {"CCShatteredTiles3D::initWithRange",
         [&] {
             auto old =
                 made<CCShatteredTiles3D>([&](CCShatteredTiles3D* a) { return a->initWithRange(3, false, grid, d); });
             expectSameMesh(old, CCShatteredTiles3D::actionWithDuration(d, grid, 3, false));
         }},
        {"CCShuffleTiles::actionWithSeed",
         [&] {
             // Seed 11 is passed on both sides, and meshAfter also seeds the rand stream, so the
             // shuffles must match.
             expectSameMesh(CCShuffleTiles::actionWithSeed(11, grid, d),
                            CCShuffleTiles::actionWithDuration(d, grid, 11));
         }},
        {"CCShuffleTiles::initWithSeed",
         [&] {
             auto old = made<CCShuffleTiles>([&](CCShuffleTiles* a) { return a->initWithSeed(11, grid, d); });
             expectSameMesh(old, CCShuffleTiles::actionWithDuration(d, grid, 11));
         }},
        {"CCTurnOffTiles::actionWithSeed",
         [&] {
             expectSameMesh(CCTurnOffTiles::actionWithSeed(11, grid, d),
                            CCTurnOffTiles::actionWithDuration(d, grid, 11));
         }},
        {"CCTurnOffTiles::initWithSeed",
         [&] {
             auto old = made<CCTurnOffTiles>([&](CCTurnOffTiles* a) { return a->initWithSeed(11, grid, d); });
             expectSameMesh(old, CCTurnOffTiles::actionWithDuration(d, grid, 11));
         }},
        {"CCWavesTiles3D::actionWithWaves",
         [&] {
             expectSameMesh(CCWavesTiles3D::actionWithWaves(2, 12, grid, d),
                            CCWavesTiles3D::actionWithDuration(d, grid, 2, 12));
         }},
        {"CCWavesTiles3D::initWithWaves",
         [&] {
             auto old = made<CCWavesTiles3D>([&](CCWavesTiles3D* a) { return a->initWithWaves(2, 12, grid, d); });
             expectSameMesh(old, CCWavesTiles3D::actionWithDuration(d, grid, 2, 12));
         }},
        {"CCJumpTiles3D::actionWithJumps",
         [&] {
             expectSameMesh(CCJumpTiles3D::actionWithJumps(2, 12, grid, d),
                            CCJumpTiles3D::actionWithDuration(d, grid, 2, 12));
         }},
        {"CCJumpTiles3D::initWithJumps",
         [&] {
             auto old = made<CCJumpTiles3D>([&](CCJumpTiles3D* a) { return a->initWithJumps(2, 12, grid, d); });
             expectSameMesh(old, CCJumpTiles3D::actionWithDuration(d, grid, 2, 12));
         }},
        {"CCSplitRows::actionWithRows",
         [&] { expectSameMesh(CCSplitRows::actionWithRows(3, d), CCSplitRows::actionWithDuration(d, 3)); }},
        {"CCSplitRows::initWithRows",
         [&] {
             auto old = made<CCSplitRows>([&](CCSplitRows* a) { return a->initWithRows(3, d); });
             expectSameMesh(old, CCSplitRows::actionWithDuration(d, 3));
         }},
        {"CCSplitCols::actionWithCols",
         [&] { expectSameMesh(CCSplitCols::actionWithCols(3, d), CCSplitCols::actionWithDuration(d, 3)); }},
        {"CCSplitCols::initWithCols",
         [&] {
             auto old = made<CCSplitCols>([&](CCSplitCols* a) { return a->initWithCols(3, d); });
             expectSameMesh(old, CCSplitCols::actionWithDuration(d, 3));
         }},
    });
    // Checked when compiling: -2 sign-extended to 64 bits is every bit set but the lowest, which
    // is UINT64_MAX - 1.
    static_assert(signExtendedCount(-2) == UINT64_MAX - 1);
}

}  // namespace
