// Atlas nodes and character-map labels: which cell each byte shows, how the
// atlas grows, colour and opacity, description files, and the inputs that
// must be refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CCDirector.h"
#include "engine/render/CCAtlasNode.h"
#include "engine/render/CCLabelAtlas.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureAtlas.h"
#include "platform/foundation/EngineException.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/PropertyList.h"
#include "platform/linux/gl/GLFunctions.h"
#include "tests/engine/render/PlistOf.h"
#include "tests/support/DocumentsAsBundle.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PixelTarget.h"

namespace {

// Texture coordinates of one quad, read from its corners: left and top from the top-left, right
// from the top-right and bottom from the bottom-left.
struct TexCoords {
    float left, right, top, bottom;
};

TexCoords texCoordsOf(const ccV3F_C4B_T2F_Quad& quad) {
    return {quad.tl.texCoords.u, quad.tr.texCoords.u, quad.tl.texCoords.v, quad.bl.texCoords.v};
}

class LabelAtlasTest : public HeadlessGLTest {
protected:
    // Builds the 12 by 4 image row by row, each row holding four pixels of each cell in turn, so
    // cell 0 is red, cell 1 green and cell 2 blue.
    void SetUp() override {
        HeadlessGLTest::SetUp();
        // A character map of three 4 x 4 cells in one row: red, green, blue.
        std::vector<uint8_t> rgba;
        for (int y = 0; y < 4; ++y) {
            for (uint8_t cell : {0, 1, 2}) {
                for (int x = 0; x < 4; ++x) rgba.insert(rgba.end(), {uint8_t(cell == 0 ? 255 : 0),
                                                                     uint8_t(cell == 1 ? 255 : 0),
                                                                     uint8_t(cell == 2 ? 255 : 0), 255});
            }
        }
        writePNG("three.png", 12, 4, rgba);
        // Ten 4 x 4 cells across, two rows down.
        writePNG("ten.png", 40, 8, std::vector<uint8_t>(40 * 8 * 4, 255));
    }

    static Ref<CCLabelAtlas> labelOnThree(const std::string& text) {
        // With 'a' as the first character, a shows cell 0 (red), b cell 1 (green) and c cell 2
        // (blue).
        return Ref<CCLabelAtlas>(CCLabelAtlas::labelWithString(text, "three.png", 4, 4, 'a'));
    }

    DocumentsAsBundle bundle;
};

TEST_F(LabelAtlasTest, DrawsEachByteFromItsCellInOneDrawCall) {
    SpriteDrawTarget target;
    ASSERT_TRUE(target.complete());
    // "cab" puts blue at x 0 to 4, red at 4 to 8 and green at 8 to 12, which the pixel checks
    // below sample; three cells of width 4 make the 12 by 4 content size.
    Ref<CCLabelAtlas> label = labelOnThree("cab");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->contentSize(), CGSizeMake(12, 4));
    EXPECT_EQ(label->itemsPerRow(), 3u);
    EXPECT_EQ(label->itemsPerColumn(), 1u);

    // All the label's cells must go through a single draw call.
    const uint64_t drawsBefore = drawCallCounter;
    label->visit();
    EXPECT_EQ(drawCallCounter - drawsBefore, 1u);
    EXPECT_EQ(target.pixel(1, 1), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(target.pixel(5, 2), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(target.pixel(10, 3), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(target.pixel(13, 1), (std::array<int, 3>{0, 0, 0})) << "nothing right of the text";
    EXPECT_EQ(target.pixel(1, 5), (std::array<int, 3>{0, 0, 0})) << "nothing above the text";

    // The colour tints through the uniform: red keeps its red, green turns black.
    label->setColor({255, 0, 0});
    // The target is cleared so the second visit's pixels are not mixed with the first.
    target.clear();
    label->visit();
    EXPECT_EQ(target.pixel(5, 2), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(target.pixel(10, 3), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(LabelAtlasTest, EachByteFindsItsCellRowByRow) {
    struct Case {
        const char* what;
        char character;
        TexCoords expected;
    };
    // Cells are 0.1 wide and 0.5 tall in texture space. '5' minus '0' is 5, column 5 of row 0. 'A'
    // is 65, and 65 minus 48 is 17, so row 1, column 7. '/' is 47, one below '0': the difference
    // wraps to 255 as a byte, row 25, column 5, which puts v at 12.5 to 13.0, past the image and
    // not at a negative cell.
    const Case cases[] = {
        {"the first code is cell 0", '0', {0.0f, 0.1f, 0.0f, 0.5f}},
        {"the digit five is column 5 of row 0", '5', {0.5f, 0.6f, 0.0f, 0.5f}},
        {"code 65 is cell 17: column 7 of row 1", 'A', {0.7f, 0.8f, 0.5f, 1.0f}},
        {"a code below the first wraps to cell 255, not a negative one", '/', {0.5f, 0.6f, 12.5f, 13.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A leading '0' makes the character under test the second quad, whose vertex placement is
        // checked as well.
        Ref<CCLabelAtlas> label(CCLabelAtlas::labelWithString(std::string("0") + c.character, "ten.png", 4, 4, '0'));
        ASSERT_NE(label, nullptr);
        const ccV3F_C4B_T2F_Quad quad = label->textureAtlas()->quads()[1];
        const TexCoords got = texCoordsOf(quad);
        EXPECT_FLOAT_EQ(got.left, c.expected.left);
        EXPECT_FLOAT_EQ(got.right, c.expected.right);
        EXPECT_FLOAT_EQ(got.top, c.expected.top);
        EXPECT_FLOAT_EQ(got.bottom, c.expected.bottom);
        // The second cell sits one cell width to the right.
        EXPECT_EQ(quad.bl.vertices.x, 4.0f);
        EXPECT_EQ(quad.br.vertices.x, 8.0f);
        EXPECT_EQ(quad.tl.vertices.y, 4.0f);
        EXPECT_EQ(quad.bl.vertices.y, 0.0f);
    }
}

TEST_F(LabelAtlasTest, TheAtlasGrowsForLongerTextsOnly) {
    Ref<CCLabelAtlas> label = labelOnThree("abca");
    ASSERT_NE(label, nullptr);
    // The atlas is made with exactly one quad per character of the first text.
    EXPECT_EQ(label->textureAtlas()->capacity(), 4u);
    EXPECT_EQ(label->quadsToDraw(), 4u);

    label->setString("abcabcabcabc");
    EXPECT_EQ(label->textureAtlas()->capacity(), 12u);
    EXPECT_EQ(label->quadsToDraw(), 12u);
    EXPECT_EQ(label->contentSize(), CGSizeMake(48, 4));

    // Drawing once before the counter starts keeps the upload of the longer text out of the count.
    label->visit();
    {
        GLCallCounter<&GLFunctions::BufferData> uploads;
        label->setString(std::string("abcabcabcabc"));
        label->visit();
        // Setting the same text again causes no BufferData call; a changed text of the same length
        // causes exactly one.
        EXPECT_EQ(uploads.calls(), 0) << "the same text changes nothing";
        label->setString("cbacbacbacba");
        label->visit();
        EXPECT_EQ(uploads.calls(), 1);
    }

    label->setString("ba");
    // A shorter text lowers only the number of quads drawn and the content size: two cells make 8
    // by 4.
    EXPECT_EQ(label->textureAtlas()->capacity(), 12u) << "the capacity never shrinks";
    EXPECT_EQ(label->quadsToDraw(), 2u);
    EXPECT_EQ(label->contentSize(), CGSizeMake(8, 4));

    LogCapture log;
    // A text one character past kCCTextureAtlasMaxCapacity is refused with a log line, and the
    // previous text and quad count stay in place.
    label->setString(std::string(kCCTextureAtlasMaxCapacity + 1, 'a'));
    EXPECT_TRUE(log.contains("longer than"));
    EXPECT_EQ(label->string(), "ba");
    EXPECT_EQ(label->quadsToDraw(), 2u);
}

TEST_F(LabelAtlasTest, OpacityModifiesTheColourOnlyForPremultipliedTextures) {
    Ref<CCLabelAtlas> label = labelOnThree("ab");
    ASSERT_NE(label, nullptr);
    // The texture loaded from the image reports that opacity modifies colour, and the label blends
    // with ONE and ONE_MINUS_SRC_ALPHA to match.
    EXPECT_TRUE(label->doesOpacityModifyRGB());
    EXPECT_EQ(label->blendFunc(), (ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));

    label->setOpacity(128);
    label->setColor({255, 0, 0});
    // The displayed colour is the set colour scaled by opacity, 255 * 128 / 255 = 128 for red,
    // while color() keeps the value as set.
    EXPECT_EQ(label->displayedColor(), (ccColor3B{128, 0, 0}));
    EXPECT_EQ(label->color(), (ccColor3B{255, 0, 0}));
    label->setOpacity(255);
    // Back at full opacity the displayed colour is the set colour again, so scaling is recomputed
    // from the stored colour and not applied on top of the previous result.
    EXPECT_EQ(label->displayedColor(), (ccColor3B{255, 0, 0}));

    const std::vector<uint8_t> pixels(4 * 4 * 4, 255);
    // A texture made from raw RGBA data; once it is set, the label stops letting opacity modify
    // colour and switches to SRC_ALPHA blending.
    auto straight = newObject<CCTexture2D>([&](CCTexture2D* texture) {
        return texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 4, 4, CGSizeMake(4, 4));
    });
    ASSERT_NE(straight, nullptr);
    label->setTexture(straight);
    EXPECT_EQ(label->texture(), straight.get());
    EXPECT_FALSE(label->doesOpacityModifyRGB());
    EXPECT_EQ(label->blendFunc(), (ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
}

TEST_F(LabelAtlasTest, ReadsCharacterMapDescriptions) {
    // The description's keys stand in for the four arguments of the other constructor; firstChar
    // 97 matches 'a'.
    ASSERT_TRUE(writePropertyListFile(
        pathFor("map.plist"),
        dictionaryOf({{"textureFilename", "three.png"}, {"itemWidth", 4}, {"itemHeight", 4}, {"firstChar", 97}}),
        PlistFormat::Xml));
    Ref<CCLabelAtlas> label(CCLabelAtlas::labelWithString("cab", "map.plist"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->itemWidth(), 4u);
    EXPECT_EQ(label->itemHeight(), 4u);
    EXPECT_EQ(label->mapStartChar(), 97u);
    EXPECT_NE(label->texture(), nullptr);
    // The first character 'c' is cell 2, so its left edge is at 8 of the image's 12 pixels.
    EXPECT_FLOAT_EQ(texCoordsOf(label->textureAtlas()->quads()[0]).left, 8.0f / 12);
}

TEST_F(LabelAtlasTest, RefusesBadDescriptionsWithALogLine) {
    const PlistDictionary good =
        dictionaryOf({{"textureFilename", "three.png"}, {"itemWidth", 4}, {"itemHeight", 4}, {"firstChar", 97}});
    struct Case {
        const char* what;
        const char* key;
        PlistValue value;
        const char* logged;
    };
    // Each case replaces one key of an otherwise good description: zero, negative, too large or
    // non-numeric sizes, a non-numeric first character, and image paths that leave the
    // description's folder.
    const Case cases[] = {
        {"a zero cell width", "itemWidth", 0, "malformed itemWidth"},
        {"a cell width that is no number", "itemWidth", "wide", "malformed itemWidth"},
        {"a negative cell height", "itemHeight", -4, "malformed itemHeight"},
        {"an absurd cell height", "itemHeight", 1e12, "malformed itemHeight"},
        {"a first character that is no number", "firstChar", PlistArray{}, "malformed firstChar"},
        {"an image outside the map's folder", "textureFilename", "../three.png", "not a file beside it"},
        {"an absolute image path", "textureFilename", "/etc/passwd", "not a file beside it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlistDictionary description = good;
        description.set(c.key, c.value);
        ASSERT_TRUE(writePropertyListFile(pathFor("bad.plist"), description, PlistFormat::Xml));
        // The same bad.plist is rewritten for every case, so cached file entries are dropped
        // before it is read again.
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        LogCapture log;
        EXPECT_EQ(CCLabelAtlas::labelWithString("a", "bad.plist"), nullptr);
        EXPECT_TRUE(log.contains(c.logged));
    }
    LogCapture log;
    // A description that cannot be read is refused with its own log text.
    EXPECT_EQ(CCLabelAtlas::labelWithString("a", "missing.plist"), nullptr);
    EXPECT_TRUE(log.contains("could not be read"));
}

TEST_F(LabelAtlasTest, AMissingImageGivesALabelThatShowsNothing) {
    // A missing image does not cause the label to be refused: it is made without a texture and
    // with no quads, and it draws nothing.
    Ref<CCLabelAtlas> label(CCLabelAtlas::labelWithString("abc", "missing.png", 4, 4, 'a'));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->texture(), nullptr);
    EXPECT_EQ(label->quadsToDraw(), 0u);
    EXPECT_EQ(label->textureAtlas()->totalQuads(), 0u);
    const uint64_t drawsBefore = drawCallCounter;
    label->visit();
    EXPECT_EQ(drawCallCounter, drawsBefore);
}

TEST_F(LabelAtlasTest, ThePlainAtlasNodeNeedsCellsAndASubclass) {
    // 4 by 4 cells on the 40 by 8 image give 10 per row and 2 per column, and the quads to draw
    // match the last argument.
    CCAtlasNode* node = CCAtlasNode::atlasWithTileFile("ten.png", 4, 4, 2);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->itemsPerRow(), 10u);
    EXPECT_EQ(node->itemsPerColumn(), 2u);
    EXPECT_EQ(node->quadsToDraw(), 2u);
    try {
        // The base node has no layout of its own, so it throws an EngineException with this name
        // and reason.
        node->updateAtlasValues();
        ADD_FAILURE() << "the plain atlas node has no quads of its own";
    } catch (const EngineException& e) {
        EXPECT_EQ(e.name(), "CCAtlasNode:Abstract");
        EXPECT_EQ(e.reason(), "updateAtlasValue not overriden");
    }
    // Zero cell widths or heights, and a capacity one past kCCTextureAtlasMaxCapacity, are refused
    // with null.
    EXPECT_EQ(CCAtlasNode::atlasWithTileFile("ten.png", 0, 4, 2), nullptr);
    EXPECT_EQ(CCAtlasNode::atlasWithTileFile("ten.png", 4, 0, 2), nullptr);
    EXPECT_EQ(CCAtlasNode::atlasWithTileFile("ten.png", 4, 4, kCCTextureAtlasMaxCapacity + 1), nullptr);
    EXPECT_EQ(newObject<CCAtlasNode>(), nullptr) << "the plain init is refused";
}

}  // namespace
