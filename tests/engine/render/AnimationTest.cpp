// Frame animations and the animation cache: both list formats, the lists
// that must add nothing, and what copies share.

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/CCSharedCaches.h"
#include "engine/render/CCAnimation.h"
#include "engine/render/CCAnimationCache.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/PropertyList.h"
#include "platform/linux/image/PNGWriter.h"
#include "tests/engine/render/PlistOf.h"
#include "tests/support/DocumentsAsBundle.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/LogCapture.h"

namespace {

// A 1 x 1 frame with no texture; tests tell frames apart by the x value, and the fixture passes
// each name's first character.
CCSpriteFrame* frameAt(double x) { return CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(x, 0, 1, 1)); }

// One entry of a format-2 frames list; delayUnits is a PlistValue so malformed-value cases can
// pass a string such as "nan".
PlistDictionary formatTwoFrame(const char* spriteFrame, PlistValue delayUnits) {
    return dictionaryOf({{"spriteframe", spriteFrame}, {"delayUnits", std::move(delayUnits)}});
}

// Registers frames named "a", "b" and "c" in the shared sprite frame cache and keeps references in
// frames, so tests can compare the exact objects the cache resolves.
class AnimationCacheTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"a", "b", "c"}) {
            frames.emplace_back(frameAt(name[0]));
            CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(frames.back(), name);
        }
    }
    // Purging both shared caches after each test means every test starts with no animations and
    // only the fixture's three frames.
    void TearDown() override {
        CCAnimationCache::purgeSharedAnimationCache();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    }

    static CCAnimationCache* cache() { return CCAnimationCache::sharedAnimationCache(); }

    // Writes the list into the bundle and reads it through the cache.
    void load(const PlistDictionary& list) {
        ASSERT_TRUE(writePropertyListFile(documentsDirectory() + "/anims.plist", list, PlistFormat::Xml));
        cache()->addAnimationsWithFile("anims.plist");
    }

    DocumentsAsBundle bundle;
    std::vector<Ref<CCSpriteFrame>> frames;
};

TEST_F(AnimationCacheTest, ReadsFormatOneWhenThereAreNoProperties) {
    // With no "properties" dictionary the list is read as format 1: frames are names and "delay"
    // is seconds per frame, so each frame gets 1 delay unit, 3 units in all, and a duration of 3 *
    // 0.1.
    load(dictionaryOf({{"animations", dictionaryOf({{"walk", dictionaryOf({{"frames", arrayOf({"a", "b", "c"})},
                                                                            {"delay", 0.1}})}})}}));
    CCAnimation* walk = cache()->animationByName("walk");
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(walk->frames().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(walk->frames()[i]->spriteFrame(), frames[i].get());
        EXPECT_EQ(walk->frames()[i]->delayUnits(), 1.0f);
        EXPECT_EQ(walk->frames()[i]->userInfo(), nullptr);
    }
    EXPECT_EQ(walk->totalDelayUnits(), 3.0f);
    EXPECT_EQ(walk->delayPerUnit(), 0.1f);
    EXPECT_EQ(walk->duration(), 3.0f * 0.1f);
    // Format 1 sets neither of these, so they show the defaults: one loop and no restoring of the
    // original frame.
    EXPECT_EQ(walk->loops(), 1u);
    EXPECT_FALSE(walk->restoreOriginalFrame());
}

TEST_F(AnimationCacheTest, ReadsFormatTwoAfterLoadingItsSpriteSheets) {
    // A format-1 sprite sheet with one 2 x 2 frame "s1" plus a 4 x 4 white image (4 * 4 * 4 RGBA
    // bytes); format 2 loads the sheets it lists before resolving frame names, so "s1" is found.
    ASSERT_TRUE(writePropertyListFile(
        documentsDirectory() + "/sheet.plist",
        dictionaryOf({{"frames", dictionaryOf({{"s1", dictionaryOf({{"frame", "{{0,0},{2,2}}"},
                                                                     {"offset", "{0,0}"},
                                                                     {"sourceSize", "{2,2}"}})}})},
                      {"metadata", dictionaryOf({{"format", 1}})}}),
        PlistFormat::Xml));
    const std::vector<uint8_t> white(4 * 4 * 4, 255);
    ASSERT_TRUE(writePNGFile(documentsDirectory() + "/sheet.png", 4, 4, white.data()));

    const PlistDictionary step = dictionaryOf({{"step", "middle"}});
    // The "notification" dictionary becomes this frame's userInfo.
    PlistDictionary noted = formatTwoFrame("a", 2);
    noted.set("notification", step);
    LogCapture log;
    load(dictionaryOf(
        {{"properties", dictionaryOf({{"format", 2}, {"spritesheets", arrayOf({"sheet.plist"})}})},
         {"animations",
          dictionaryOf({{"jump", dictionaryOf({{"frames", arrayOf({formatTwoFrame("s1", 1), noted,
                                                                  formatTwoFrame("gone", 5), formatTwoFrame("c", 1)})},
                                                {"delayPerUnit", 0.05},
                                                {"loops", 3},
                                                {"restoreOriginalFrame", true}})}})}}));

    CCAnimation* jump = cache()->animationByName("jump");
    ASSERT_NE(jump, nullptr);
    // "gone" is skipped and named in the log, so the units are 1 + 2 + 1 = 4 and the duration is 4
    // * 0.05.
    ASSERT_EQ(jump->frames().size(), 3u) << "the missing frame is skipped";
    EXPECT_TRUE(log.contains("\"gone\""));
    EXPECT_EQ(jump->frames()[0]->spriteFrame(), CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("s1"));
    EXPECT_EQ(jump->frames()[1]->delayUnits(), 2.0f);
    ASSERT_NE(jump->frames()[1]->userInfo(), nullptr);
    EXPECT_EQ(*jump->frames()[1]->userInfo(), step);
    EXPECT_EQ(jump->frames()[2]->userInfo(), nullptr);
    EXPECT_EQ(jump->totalDelayUnits(), 4.0f);
    EXPECT_EQ(jump->duration(), 4.0f * 0.05f);
    EXPECT_EQ(jump->loops(), 3u);
    EXPECT_TRUE(jump->restoreOriginalFrame());
}

TEST_F(AnimationCacheTest, ReadsTheEdgesOfFormatTwo) {
    load(dictionaryOf(
        {{"properties", dictionaryOf({{"format", 2}})},
         {"animations",
          dictionaryOf({{"allMissing", dictionaryOf({{"frames", arrayOf({formatTwoFrame("gone", 1)})}})},
                        {"backwards", dictionaryOf({{"frames", arrayOf({formatTwoFrame("a", 1)})}, {"loops", -2}})}})}}));
    CCAnimation* allMissing = cache()->animationByName("allMissing");
    // Format 2 keeps an animation whose frames all failed to resolve; a negative loop count falls
    // back to the default of 1.
    ASSERT_NE(allMissing, nullptr) << "format 2 keeps an animation whose frames are all missing";
    EXPECT_TRUE(allMissing->frames().empty());
    EXPECT_EQ(allMissing->loops(), 1u) << "loops default to 1";
    ASSERT_NE(cache()->animationByName("backwards"), nullptr);
    EXPECT_EQ(cache()->animationByName("backwards")->loops(), 1u) << "a negative count must not wrap to 2^64 - 1";
}

TEST_F(AnimationCacheTest, RefusesBadListsWithALogLine) {
    const PlistDictionary formatOne = dictionaryOf({{"format", 1}});
    const PlistDictionary formatTwo = dictionaryOf({{"format", 2}});
    auto list = [](const PlistDictionary& properties, PlistDictionary animation) {
        return dictionaryOf({{"properties", properties}, {"animations", dictionaryOf({{"x", std::move(animation)}})}});
    };
    struct Case {
        const char* what;
        PlistDictionary list;
        const char* logged;
    };
    const Case cases[] = {
        {"a delay that is no number", list(formatOne, dictionaryOf({{"frames", arrayOf({"a"})}, {"delay", "fast"}})),
         "malformed \"delay\""},
        {"a negative delay per unit",
         list(formatTwo, dictionaryOf({{"frames", arrayOf({formatTwoFrame("a", 1)})}, {"delayPerUnit", -0.1}})),
         "malformed \"delayPerUnit\""},
        {"delay units that are not finite",
         list(formatTwo, dictionaryOf({{"frames", arrayOf({formatTwoFrame("a", "nan")})}})), "malformed \"delayUnits\""},
        {"loops that are no number",
         list(formatTwo, dictionaryOf({{"frames", arrayOf({formatTwoFrame("a", 1)})}, {"loops", "many"}})),
         "malformed \"loops\""},
        {"format 1 without one existing frame", list(formatOne, dictionaryOf({{"frames", arrayOf({"gone", 7})}})),
         "none of the frames"},
        {"frames that are not a list", list(formatOne, dictionaryOf({{"frames", "a"}})), "no \"frames\" list"},
        {"an unknown format", list(dictionaryOf({{"format", 3}}), dictionaryOf({{"frames", arrayOf({"a"})}})),
         "unsupported animation format 3"},
        {"no animations", dictionaryOf({{"properties", formatOne}}), "no \"animations\" dictionary"},
        {"a sprite sheet outside the resources",
         list(dictionaryOf({{"format", 1}, {"spritesheets", arrayOf({"../outside.plist"})}}),
              dictionaryOf({{"frames", arrayOf({"gone"})}})),
         "not a name inside the resources"},
    };
    // The purge only runs in TearDown, so each case's count of 0 also shows that no earlier case
    // added "x"; a malformed value refuses the whole list, not just one frame.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        cache()->addAnimationsWithDictionary(c.list);
        EXPECT_EQ(cache()->animationCount(), 0u);
        EXPECT_TRUE(log.contains(c.logged));
    }
    LogCapture log;
    // A list that cannot be read is logged and adds nothing.
    cache()->addAnimationsWithFile("missing.plist");
    EXPECT_TRUE(log.contains("could not be read"));
    EXPECT_EQ(cache()->animationCount(), 0u);
}

TEST_F(AnimationCacheTest, NamesReplaceAndTheDirectorsPurgeEmptiesTheCache) {
    Ref<CCAnimation> first(CCAnimation::animationWithSpriteFrames({frames[0]}, 0.1f));
    CCAnimation* second = CCAnimation::animationWithSpriteFrames({frames[1]}, 0.2f);
    // Adding under a name that is already used replaces the earlier animation; the description
    // shows a count of 1, with two spaces after the equals sign.
    cache()->addAnimation(first, "run");
    cache()->addAnimation(second, "run");
    EXPECT_EQ(cache()->animationByName("run"), second);
    EXPECT_TRUE(std::regex_match(cache()->description(),
                                 std::regex("<CCAnimationCache = 0x[0-9a-f]+ \\| num of animations =  1>")));
    cache()->removeAnimationByName("run");
    // Removing a name that was never added has no effect.
    cache()->removeAnimationByName("never added");
    EXPECT_EQ(cache()->animationByName("run"), nullptr);

    cache()->addAnimation(first, "run");
    // Purging the animations cache empties it; once the autorelease pool is drained, first has a
    // retain count of 1, held only by the local Ref.
    purgeSharedCache(CCSharedCache::animations);  // what the director's end does
    EXPECT_EQ(cache()->animationCount(), 0u);
    AutoreleasePool::drainCurrent();
    EXPECT_EQ(first->retainCount(), 1u) << "the animation lives on with its owner";
}

TEST(Animation, KeepsItsDelayUnitsAndSharesFramesWithCopies) {
    std::vector<Ref<CCSpriteFrame>> sprites;
    for (double x : {0, 1, 2}) sprites.emplace_back(frameAt(x));
    // Frames given as sprite frames get 1 delay unit each, and addSpriteFrame adds one more, so
    // the total goes from 3 to 4.
    Ref<CCAnimation> animation(CCAnimation::animationWithSpriteFrames(sprites, 0.1f));
    EXPECT_EQ(animation->totalDelayUnits(), 3.0f);
    EXPECT_EQ(animation->loops(), 1u);
    animation->addSpriteFrame(frameAt(3));
    EXPECT_EQ(animation->totalDelayUnits(), 4.0f);
    EXPECT_TRUE(std::regex_match(animation->description(),
                                 std::regex("<CCAnimation = 0x[0-9a-f]+ \\| frames=4, totalDelayUnits=4.000000, "
                                            "delayPerUnit=0.100000, loops=1>")));

    animation->setRestoreOriginalFrame(true);
    // The copy holds the same frame objects as the original and keeps restoreOriginalFrame and the
    // duration.
    auto copy = Ref<CCAnimation>::adopt(animation->copy());
    ASSERT_EQ(copy->frames().size(), 4u);
    EXPECT_EQ(copy->frames()[2].get(), animation->frames()[2].get()) << "a copy shares the frame objects";
    EXPECT_TRUE(copy->restoreOriginalFrame());
    EXPECT_EQ(copy->duration(), animation->duration());

    // setFrames does not recompute totalDelayUnits, so a single frame still gives a duration of 4
    // * 0.1.
    animation->setFrames({animation->frames()[0]});
    EXPECT_EQ(animation->totalDelayUnits(), 4.0f) << "replacing the frames leaves the total as it was";
    EXPECT_EQ(animation->duration(), 4.0f * 0.1f);

    Ref<CCAnimation> empty(CCAnimation::animation());
    EXPECT_TRUE(empty->frames().empty());
    EXPECT_EQ(empty->duration(), 0.0f);
}

TEST(Animation, FrameCopiesCopyTheSpriteFrameAndTheUserInfo) {
    auto info = std::make_shared<const PlistDictionary>(dictionaryOf({{"sound", "step.wav"}}));
    // Copying an animation frame makes a new sprite frame with the same rect and a separate
    // userInfo with equal contents; the description prints delayUnits with two decimals.
    auto frame = newObject<CCAnimationFrame>(
        [&](CCAnimationFrame* made) { return made->initWithSpriteFrame(frameAt(5), 2.5f, info); });
    auto copy = Ref<CCAnimationFrame>::adopt(frame->copy());
    EXPECT_NE(copy->spriteFrame(), frame->spriteFrame());
    EXPECT_EQ(copy->spriteFrame()->rect(), frame->spriteFrame()->rect());
    ASSERT_NE(copy->userInfo(), nullptr);
    EXPECT_NE(copy->userInfo(), info);
    EXPECT_EQ(*copy->userInfo(), *info);
    EXPECT_EQ(copy->delayUnits(), 2.5f);
    EXPECT_TRUE(std::regex_match(frame->description(),
                                 std::regex("<CCAnimationFrame = 0x[0-9a-f]+ \\| SpriteFrame = 0x[0-9a-f]+, "
                                            "delayUnits = 2.50 >")));
}

class AnimationWithImagesTest : public HeadlessGLTest {
protected:
    DocumentsAsBundle bundle;
};

TEST_F(AnimationWithImagesTest, FramesFromFilesCoverTheWholeImage) {
    writePNG("wide.png", 8, 4, std::vector<uint8_t>(8 * 4 * 4, 255));
    Ref<CCAnimation> animation(CCAnimation::animation());
    // A frame made from a file covers the whole 8 x 4 image and carries its texture; a missing
    // file is logged and adds neither a frame nor delay units.
    animation->addSpriteFrameWithFilename("wide.png");
    LogCapture log;
    animation->addSpriteFrameWithFilename("missing.png");
    EXPECT_TRUE(log.contains("missing.png"));
    ASSERT_EQ(animation->frames().size(), 1u);
    EXPECT_EQ(animation->totalDelayUnits(), 1.0f);
    EXPECT_EQ(animation->frames()[0]->spriteFrame()->rect(), CGRectMake(0, 0, 8, 4));
    EXPECT_NE(animation->frames()[0]->spriteFrame()->texture(), nullptr);
}

}  // namespace
