// Sprite frames and the sprite-frame cache: the four sheet formats, aliases,
// reading a sheet once, and sheets that must add nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/CCDirector.h"
#include "engine/core/CCSharedCaches.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "platform/foundation/PropertyList.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/LogCapture.h"

namespace {

// This copy takes the entries by value, so each value can be moved into the dictionary.
PlistDictionary dictionaryOf(std::vector<std::pair<std::string, PlistValue>> entries) {
    PlistDictionary dictionary;
    for (auto& [key, value] : entries) dictionary.set(key, std::move(value));
    return dictionary;
}

// A sheet of one frame "f" in the given format.
PlistDictionary sheetOf(int format, PlistDictionary frame) {
    // The sheet has a "frames" dictionary holding a single frame "f", and a "metadata" dictionary
    // holding only the format number.
    return dictionaryOf({{"frames", dictionaryOf({{"f", std::move(frame)}})},
                         {"metadata", dictionaryOf({{"format", format}})}});
}

}  // namespace

class SpriteFrameCacheTest : public HeadlessGLTest {
protected:
    void TearDown() override {
        // Tests that change the content scale put it back here, even when they fail.
        CCDirector::sharedDirector()->setContentScaleFactor(1);
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        HeadlessGLTest::TearDown();
    }

    CCSpriteFrameCache* cache() { return CCSpriteFrameCache::sharedSpriteFrameCache(); }

    // Writes the sheet and a 4 x 4 texture beside it under the sheet's own name.
    std::string writeSheet(const std::string& name, const PlistValue& sheet, bool withTexture = true) {
        const std::string path = pathFor(name + ".plist");
        EXPECT_TRUE(writePropertyListFile(path, sheet, PlistFormat::Xml));
        // 64 bytes of 255 make a 4 x 4 RGBA image of opaque white.
        if (withTexture) writePNG(name + ".png", 4, 4, std::vector<uint8_t>(64, 255));
        return path;
    }
};

TEST_F(SpriteFrameCacheTest, ReadsEachFormat) {
    struct Case {
        const char* what;
        PlistDictionary sheet;
        CGRect rect;
        bool rotated;
        CGPoint offset;
        CGSize originalSize;
    };
    // In format 0, an originalWidth of -40 is read as 40. Format 1 ignores its rotated flag.
    // Format 3 takes the rectangle's origin from textureRect and its size from spriteSize, so the
    // 99 x 99 is not used.
    const Case cases[] = {
        {"format 0 takes the absolute original size",
         sheetOf(0, dictionaryOf({{"x", 1}, {"y", 2}, {"width", 3}, {"height", 4}, {"offsetX", 0.5}, {"offsetY", -1},
                                  {"originalWidth", -40}, {"originalHeight", 30}})),
         CGRectMake(1, 2, 3, 4), false, CGPointMake(0.5, -1), CGSizeMake(40, 30)},
        {"format 1 never rotates",
         sheetOf(1, dictionaryOf({{"frame", "{{1,2},{3,4}}"}, {"offset", "{5,-6}"}, {"sourceSize", "{7,8}"},
                                  {"rotated", true}})),
         CGRectMake(1, 2, 3, 4), false, CGPointMake(5, -6), CGSizeMake(7, 8)},
        {"format 2 reads the rotated flag",
         sheetOf(2, dictionaryOf({{"frame", "{{1,2},{3,4}}"}, {"offset", "{0,0}"}, {"sourceSize", "{3,4}"},
                                  {"rotated", true}})),
         CGRectMake(1, 2, 3, 4), true, CGPointZero, CGSizeMake(3, 4)},
        {"format 3 takes the size from spriteSize",
         sheetOf(3, dictionaryOf({{"spriteSize", "{10,11}"}, {"spriteOffset", "{1,2}"}, {"spriteSourceSize", "{12,13}"},
                                  {"textureRect", "{{5,6},{99,99}}"}, {"textureRotated", true}})),
         CGRectMake(5, 6, 10, 11), true, CGPointMake(1, 2), CGSizeMake(12, 13)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the cache for each case keeps the previous case's "f" from answering.
        cache()->removeSpriteFrames();
        // The texture name is passed in directly, and no file is needed to check these frame
        // values.
        cache()->addSpriteFramesWithDictionary(c.sheet, "sheet.png");
        CCSpriteFrame* frame = cache()->spriteFrameByName("f");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->rectInPixels(), c.rect);
        EXPECT_EQ(frame->rotated(), c.rotated);
        EXPECT_EQ(frame->offsetInPixels(), c.offset);
        EXPECT_EQ(frame->originalSizeInPixels(), c.originalSize);
        EXPECT_EQ(frame->textureFilename(), "sheet.png");
    }
}

TEST_F(SpriteFrameCacheTest, FindsFormat3FramesByAlias) {
    PlistDictionary frame = dictionaryOf({{"spriteSize", "{1,1}"}, {"spriteOffset", "{0,0}"},
                                          {"spriteSourceSize", "{1,1}"}, {"textureRect", "{{0,0},{1,1}}"},
                                          {"aliases", PlistArray{"other", "third"}}});
    cache()->addSpriteFramesWithDictionary(sheetOf(3, std::move(frame)), "sheet.png");
    CCSpriteFrame* named = cache()->spriteFrameByName("f");
    ASSERT_NE(named, nullptr);
    // Both aliases answer the same frame object as its own name.
    EXPECT_EQ(cache()->spriteFrameByName("third"), named);
    EXPECT_EQ(cache()->spriteFrameByName("missing"), nullptr);

    // Removing the frame by an alias also removes it under its name.
    cache()->removeSpriteFrameByName("other");
    EXPECT_EQ(cache()->spriteFrameByName("f"), nullptr);
}

TEST_F(SpriteFrameCacheTest, TheDirectorsPurgeDropsTheSharedCache) {
    CCSpriteFrameCache* first = cache();
    first->addSpriteFrame(CCSpriteFrame::frameWithTextureFilename("a.png", CGRectMake(0, 0, 1, 1)), "a");
    // After the purge, cache() answers a cache that does not hold "a".
    purgeSharedCache(CCSharedCache::spriteFrames);
    EXPECT_EQ(cache()->spriteFrameByName("a"), nullptr);
}

TEST_F(SpriteFrameCacheTest, ASheetIsReadOnceUntilAFrameIsRemoved) {
    // No metadata: format 0 and the texture named after the sheet.
    auto sheetWithX = [](int x) {
        return dictionaryOf({{"frames", dictionaryOf({{"f", dictionaryOf({{"x", x}, {"y", 0}, {"width", 1},
                                                                          {"height", 1}, {"offsetX", 0},
                                                                          {"offsetY", 0}, {"originalWidth", 1},
                                                                          {"originalHeight", 1}})}})}});
    };
    // With no metadata, the texture name comes from the sheet's path: plain.plist gives plain.png
    // beside it.
    const std::string path = writeSheet("plain", sheetWithX(1));
    cache()->addSpriteFramesWithFile(path);
    ASSERT_NE(cache()->spriteFrameByName("f"), nullptr);
    EXPECT_EQ(cache()->spriteFrameByName("f")->textureFilename(), pathFor("plain.png"));

    writeSheet("plain", sheetWithX(2));
    // The file now says x = 2, but the second add still leaves x = 1, so the sheet was not read
    // again.
    cache()->addSpriteFramesWithFile(path);
    EXPECT_EQ(cache()->spriteFrameByName("f")->rectInPixels().origin.x, 1);

    // Removing any name, even one the cache never held, makes the next add read the file again.
    // That read gives x = 2.
    cache()->removeSpriteFrameByName("unrelated");
    cache()->addSpriteFramesWithFile(path);
    EXPECT_EQ(cache()->spriteFrameByName("f")->rectInPixels().origin.x, 2);
}

TEST_F(SpriteFrameCacheTest, BadSheetsAddNoFramesAndSayWhy) {
    auto goodFrame = [] { return dictionaryOf({{"frame", "{{0,0},{2,2}}"}, {"offset", "{0,0}"}, {"sourceSize", "{2,2}"}}); };
    auto withTexture = [](PlistDictionary sheet, const char* name) {
        // This assumes the sheet already has a metadata dictionary, which every sheetOf sheet has.
        sheet.find("metadata")->dictValue()->set("textureFileName", name);
        return sheet;
    };
    // The first frame is good and the second has an "x" in its rectangle. The whole sheet must
    // still add nothing, so no frames are added partially.
    PlistDictionary twoFrames = sheetOf(1, goodFrame());
    twoFrames.find("frames")->dictValue()->set(
        "g", dictionaryOf({{"frame", "{{0,0},{2,x}}"}, {"offset", "{0,0}"}, {"sourceSize", "{2,2}"}}));

    struct Case {
        const char* what;
        PlistValue sheet;
        bool withTexture;
    };
    const Case cases[] = {
        {"a malformed rectangle in the second frame", twoFrames, true},
        {"a number that is not one",
         sheetOf(0, dictionaryOf({{"x", "abc"}, {"y", 0}, {"width", 1}, {"height", 1}, {"offsetX", 0}, {"offsetY", 0},
                                  {"originalWidth", 1}, {"originalHeight", 1}})),
         true},
        {"a missing value", sheetOf(2, dictionaryOf({{"frame", "{{0,0},{2,2}}"}, {"offset", "{0,0}"}})), true},
        {"an unknown format", sheetOf(7, goodFrame()), true},
        {"no frames dictionary", dictionaryOf({{"frames", "none"}}), true},
        {"a missing texture", sheetOf(1, goodFrame()), false},
        {"a texture outside the folder", withTexture(sheetOf(1, goodFrame()), "../sheet.png"), true},
        {"an absolute texture path", withTexture(sheetOf(1, goodFrame()), "/etc/sheet.png"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cache()->removeSpriteFrames();
        // A case with withTexture set to false writes no PNG beside the sheet.
        const std::string path = writeSheet("bad", c.sheet, c.withTexture);
        LogCapture log;
        cache()->addSpriteFramesWithFile(path);
        EXPECT_EQ(cache()->frameCount(), 0u);
        // Each bad sheet must log exactly one line.
        EXPECT_EQ(log.lines().size(), 1u);
        // The PNG is deleted after each case. Otherwise the file from an earlier case would be
        // found in the missing-texture case.
        std::filesystem::remove(pathFor("bad.png"));
    }

    cache()->removeSpriteFrames();
    // The file holds only the start of an XML declaration. The next line reads a file that was
    // never written, and both must name their file in the log.
    writeFile("truncated.plist", {'<', '?', 'x', 'm', 'l', ' ', 'v', 'e', 'r', 's', 'i', 'o', 'n'});
    LogCapture log;
    cache()->addSpriteFramesWithFile(pathFor("truncated.plist"));
    cache()->addSpriteFramesWithFile(pathFor("nowhere.plist"));
    EXPECT_EQ(cache()->frameCount(), 0u);
    EXPECT_TRUE(log.contains("truncated.plist"));
    EXPECT_TRUE(log.contains("nowhere.plist"));
}

TEST_F(SpriteFrameCacheTest, FramesConvertPointsAndPixelsByTheContentScale) {
    // At scale 2, a 10 x 10 rectangle in points becomes 20 x 20 in pixels, and an offset of (4,
    // -2) in pixels becomes (2, -1) in points.
    CCDirector::sharedDirector()->setContentScaleFactor(2);
    CCSpriteFrame* frame = CCSpriteFrame::frameWithTextureFilename("sheet.png", CGRectMake(0, 0, 10, 10));
    EXPECT_EQ(frame->rectInPixels(), CGRectMake(0, 0, 20, 20));
    EXPECT_EQ(frame->originalSizeInPixels(), CGSizeMake(20, 20));
    frame->setOffsetInPixels(CGPointMake(4, -2));
    EXPECT_EQ(frame->offset(), CGPointMake(2, -1));

    Ref<CCSpriteFrame> copy = Ref<CCSpriteFrame>::adopt(frame->copy());
    // The copy keeps the pixel rectangle, the pixel offset and the texture name.
    EXPECT_EQ(copy->rectInPixels(), frame->rectInPixels());
    EXPECT_EQ(copy->offsetInPixels(), frame->offsetInPixels());
    EXPECT_EQ(copy->textureFilename(), "sheet.png");
}
