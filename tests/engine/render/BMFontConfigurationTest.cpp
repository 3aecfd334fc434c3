// Bitmap-font descriptions: the glyph and kerning tables read from the text
// form, the atlas name, the cache by name, and descriptions that are refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/CCSharedCaches.h"
#include "engine/render/CCBMFontConfiguration.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Ref.h"
#include "tests/engine/render/BMFontFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// Doubles each line feed into a carriage return and line feed and leaves every other byte as it
// is, so "a\nb" becomes "a\r\nb" and the same description can be read in both line-ending forms.
std::string withCarriageReturns(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

}  // namespace

class BMFontConfigurationTest : public testing::Test {
protected:
    // The configuration cache is keyed by path, and several tests write different text under the
    // same name, such as pair.fnt; without this purge a later test could get a configuration read
    // in an earlier one.
    void TearDown() override { purgeCachedFNTConfigurations(); }

    // Writes the text under the documents folder and reads it by its full path; the result is null
    // whenever the description is refused.
    static CCBMFontConfiguration* read(const std::string& name, const std::string& text) {
        return CCBMFontConfiguration::configurationWithFNTFile(writeDocumentsFile(name, text));
    }
};

TEST_F(BMFontConfigurationTest, ReadsGlyphsKerningLineHeightAndAtlasName) {
    // Line feeds alone and carriage return + line feed read the same.
    for (const std::string& text : {std::string(kPairFontDescription), withCarriageReturns(kPairFontDescription)}) {
        // The description goes into a subfolder, so the atlasName check shows the page image is
        // found beside the description and not in the documents folder itself.
        std::filesystem::create_directories(documentsDirectory() + "/fonts");
        CCBMFontConfiguration* font = read("fonts/pair.fnt", text);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->commonHeight(), 6);
        EXPECT_EQ(font->atlasName(), documentsDirectory() + "/fonts/pair.png");

        // In the fixture V is code 86 at x 4 of the atlas, so its rectangle starts four pixels
        // right of A's.
        const BMFontDef* v = font->fontDefForCharacter(u'V');
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->charID, u'V');
        EXPECT_EQ(v->rect, CGRectMake(4, 0, 4, 4));
        EXPECT_EQ(v->xOffset, 0);
        EXPECT_EQ(v->yOffset, 1);
        EXPECT_EQ(v->xAdvance, 5);
        // The "chars count" line defines no glyph.
        EXPECT_EQ(font->fontDefForCharacter(u'c'), nullptr);
        EXPECT_EQ(font->fontDefForCharacter(u'2'), nullptr);

        // Kerning is looked up by ordered pair: only A followed by V has an entry, and a pair
        // without one answers zero instead of failing.
        EXPECT_EQ(font->kerningAmount(u'A', u'V'), -3);
        EXPECT_EQ(font->kerningAmount(u'V', u'A'), 0);
        // The description reports the number of glyph and kerning records and ends with the
        // resolved atlas path.
        EXPECT_NE(font->description().find("| Glphys:2 Kernings:1 | Image = " + font->atlasName() + ">"),
                  std::string::npos)
            << font->description();
    }
}

TEST_F(BMFontConfigurationTest, LaterDefinitionsWinAndEveryDefinitionCounts) {
    // Appends a second A, a second A-V kerning and a space to the fixture, so the file holds four
    // char lines for three distinct codes and two kerning lines for one distinct pair.
    const std::string text = std::string(kPairFontDescription) +
                             "char id=65 x=1 y=2 width=3 height=2 xoffset=-1 yoffset=-2 xadvance=7 page=0 chnl=0\n"
                             "kerning first=65 second=86 amount=2\n"
                             "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=3 page=0 chnl=0\n";
    CCBMFontConfiguration* font = read("pair.fnt", text);
    ASSERT_NE(font, nullptr);
    const BMFontDef* a = font->fontDefForCharacter(u'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rect, CGRectMake(1, 2, 3, 2));
    EXPECT_EQ(a->xOffset, -1);
    EXPECT_EQ(a->yOffset, -2);
    EXPECT_EQ(a->xAdvance, 7);
    EXPECT_EQ(font->kerningAmount(u'A', u'V'), 2);
    // A glyph without pixels (a space) is a glyph like any other.
    ASSERT_NE(font->fontDefForCharacter(u' '), nullptr);
    EXPECT_EQ(font->fontDefForCharacter(u' ')->xAdvance, 3);
    // The counts are 4 and 2 although only three glyphs and one pair remain: every definition line
    // is counted, while lookups see only the last line for each code or pair.
    EXPECT_NE(font->description().find("Glphys:4 Kernings:2"), std::string::npos) << font->description();
}

TEST_F(BMFontConfigurationTest, WithoutCommonLineTheLineHeightIsZero) {
    // There is no info or common line, and the char line has no page or chnl keys, yet the font is
    // still accepted.
    CCBMFontConfiguration* font = read("flat.fnt",
                                       "page id=0 file=\"flat.png\"\n"
                                       "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5\n");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->commonHeight(), 0);
    EXPECT_NE(font->fontDefForCharacter(u'A'), nullptr);
}

TEST_F(BMFontConfigurationTest, RefusesUnreadableAndMalformedDescriptions) {
    const std::string common = "common lineHeight=6 base=5 scaleW=8 scaleH=4 pages=1 packed=0\n";
    const std::string page = "page id=0 file=\"pair.png\"\n";
    const std::string glyph = "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=1 xadvance=5 page=0 chnl=0\n";
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"no page", common + glyph, "no page names the atlas image"},
        {"page without a quoted name", common + "page id=0 file=pair.png\n" + glyph, "line 2: the page names no image"},
        {"page above the folder", common + "page id=0 file=\"../pair.png\"\n" + glyph,
         "outside the description's folder"},
        {"absolute page", common + "page id=0 file=\"/tmp/pair.png\"\n" + glyph, "outside the description's folder"},
        {"zero line height", "common lineHeight=0 base=5\n" + page + glyph, "line 1: the line height"},
        {"code beyond 16 bits",
         common + page + "char id=65601 x=0 y=0 width=4 height=4 xoffset=0 yoffset=1 xadvance=5\n",
         "line 3: a glyph value"},
        {"word for a number", common + page + "char id=65 x=abc y=0 width=4 height=4 xoffset=0 yoffset=1 xadvance=5\n",
         "line 3: a glyph value"},
        {"negative size", common + page + "char id=65 x=0 y=0 width=-4 height=4 xoffset=0 yoffset=1 xadvance=5\n",
         "line 3: a glyph value"},
        {"advance beyond 16 bits",
         common + page + "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=1 xadvance=40000\n",
         "line 3: a glyph value"},
        {"missing values", common + page + "char id=65 x=0\n", "line 3: a glyph value"},
        {"kerning without amount", common + page + glyph + "kerning first=65 second=86\n", "line 4: a kerning value"},
    };
    // A fresh LogCapture for each case lets the check below demand exactly one log line per
    // refusal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_EQ(read("bad.fnt", c.text), nullptr);
        ASSERT_EQ(log.lines().size(), 1u);
        // The line must carry the fixed error prefix with the full path of the description, and
        // then the case's reason.
        EXPECT_NE(log.lines()[0].find("zandrel: Error parsing FNTfile " + documentsDirectory() + "/bad.fnt: "),
                  std::string::npos)
            << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
    }
}

TEST_F(BMFontConfigurationTest, RefusesMissingFilesAndMoreGlyphsThanCharacterCodes) {
    LogCapture log;
    // A missing file is refused with a log line naming its path; a bare relative name is refused
    // as well.
    EXPECT_EQ(CCBMFontConfiguration::configurationWithFNTFile(documentsDirectory() + "/missing.fnt"), nullptr);
    EXPECT_TRUE(log.contains("Error parsing FNTfile " + documentsDirectory() + "/missing.fnt: no such file"));
    EXPECT_EQ(CCBMFontConfiguration::configurationWithFNTFile("missing.fnt"), nullptr);

    std::string text = "page id=0 file=\"many.png\"\n";
    for (uint64_t i = 0; i <= kBMFontMaxGlyphRecords; ++i)
        text += "char id=" + std::to_string(i % 65536) + " x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n";
    EXPECT_EQ(read("many.fnt", text), nullptr);
    EXPECT_TRUE(log.contains("line 65538: more glyphs than a font may hold"));
}

TEST_F(BMFontConfigurationTest, CacheReadsEachNameOnceUntilPurged) {
    const std::string path = writeDocumentsFile("pair.fnt", kPairFontDescription);
    // Held by a Ref so the object outlives the purge below and can still be queried afterwards.
    const Ref<CCBMFontConfiguration> first(loadCachedFNTConfiguration(path));
    ASSERT_TRUE(first);
    // A second load of the same path returns the very same object instead of reading the file
    // again.
    EXPECT_EQ(loadCachedFNTConfiguration(path), first.get());
    // Another spelling of the same file is another entry.
    const std::string otherSpelling = documentsDirectory() + "/./pair.fnt";
    CCBMFontConfiguration* other = loadCachedFNTConfiguration(otherSpelling);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first.get());
    EXPECT_EQ(loadCachedFNTConfiguration(otherSpelling), other);

    // The director's purge empties the cache; configurations still held stay intact.
    purgeSharedCache(CCSharedCache::bitmapFontConfigurations);
    CCBMFontConfiguration* reread = loadCachedFNTConfiguration(path);
    ASSERT_NE(reread, nullptr);
    EXPECT_NE(reread, first.get());
    EXPECT_EQ(first->kerningAmount(u'A', u'V'), -3);

    // A refused description is not cached: once it is fixed it is read.
    LogCapture log;
    // A description with only a common line names no page, so it is refused; the capture keeps its
    // error line out of the test output.
    const std::string broken = writeDocumentsFile("broken.fnt", "common lineHeight=6\n");
    EXPECT_EQ(loadCachedFNTConfiguration(broken), nullptr);
    // Overwriting the file at the same path and loading again succeeds, which shows the earlier
    // refusal left no cache entry behind.
    writeDocumentsFile("broken.fnt", kPairFontDescription);
    EXPECT_NE(loadCachedFNTConfiguration(broken), nullptr);
}
