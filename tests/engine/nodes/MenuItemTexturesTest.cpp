// The items that make their own nodes: font items make system-font labels,
// image items make sprites from image files and sprite frames.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/CCArray.h"
#include "engine/nodes/CCMenuItemAtlasFont.h"
#include "engine/nodes/CCMenuItemFont.h"
#include "engine/nodes/CCMenuItemImage.h"
#include "engine/render/CCLabelAtlas.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "tests/engine/nodes/MenuTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// The default font size and name are static, so every item made after a change picks it up; this
// fixture exists to undo such changes between tests.
class FontItemTest : public MenuGLTest {
protected:
    // Puts back the defaults that the first test expects as the starting state (32 and "Marker
    // Felt"), so a test that changes them does not leak into the tests after it.
    void TearDown() override {
        CCMenuItemFont::setDefaultFontSize(32);
        CCMenuItemFont::setDefaultFontName("Marker Felt");
    }
    // This is null when the item's label is not a TTF label, which is why the tests assert
    // non-null before reading through it.
    static CCLabelTTF* labelOf(const CCMenuItemFont* item) { return dynamic_cast<CCLabelTTF*>(item->label()); }
};

// Items copy the defaults when they are made: `before` keeps 32 and "Marker Felt" after the
// defaults change, while `after` gets 20 and "Moire", and its size is its label's size.
TEST_F(FontItemTest, ItemsTakeTheDefaultsCurrentWhenTheyAreMade) {
    EXPECT_EQ(CCMenuItemFont::defaultFontSize(), 32u);
    EXPECT_EQ(CCMenuItemFont::defaultFontName(), "Marker Felt");
    CCMenuItemFont* before = CCMenuItemFont::itemWithString("Play");
    CCMenuItemFont::setDefaultFontSize(20);
    CCMenuItemFont::setDefaultFontName("Moire");
    CCMenuItemFont* after = CCMenuItemFont::itemWithString("Play");

    EXPECT_EQ(before->fontSize(), 32u);
    EXPECT_EQ(before->fontName(), "Marker Felt");
    EXPECT_EQ(after->fontSize(), 20u);
    ASSERT_NE(labelOf(after), nullptr);
    EXPECT_EQ(labelOf(after)->fontSize(), 20.0f);
    EXPECT_EQ(labelOf(after)->fontName(), "Moire");
    EXPECT_EQ(labelOf(after)->string(), "Play");
    EXPECT_EQ(after->contentSize(), labelOf(after)->contentSize());
    EXPECT_GT(after->contentSize().width, 0);
}

// Changing the size builds a new label rather than adjusting the old one. The text carries over,
// the item still has one child (so the old label went), and a 64-point label is wider than the
// default-sized one.
TEST_F(FontItemTest, ChangingItsFontMakesTheLabelAnewWithTheSameText) {
    CCMenuItemFont* item = CCMenuItemFont::itemWithString("Options");
    item->setFontName("Moire");
    const CGSize small = item->contentSize();
    // Kept only to compare identity once the label has been replaced.
    const CCLabelTTF* smallLabel = labelOf(item);

    item->setFontSize(64);
    ASSERT_NE(labelOf(item), nullptr);
    EXPECT_NE(labelOf(item), smallLabel);
    EXPECT_EQ(labelOf(item)->string(), "Options");
    EXPECT_EQ(labelOf(item)->fontSize(), 64.0f);
    EXPECT_EQ(item->children()->count(), 1u);
    EXPECT_GT(item->contentSize().width, small.width);
}

using AtlasFontItemTest = MenuGLTest;

// The map has cells 8 x 8 starting at '0', so "123" is three cells: 3 x 8 = 24 wide and one cell
// (8) high. Activating the item runs the block once.
TEST_F(AtlasFontItemTest, ShowsACharacterMapLabelOfTheString) {
    int calls = 0;
    CCMenuItemAtlasFont* item =
        CCMenuItemAtlasFont::itemWithString("123", "accelerate.png", 8, 8, '0', [&](CCMenuItem*) { ++calls; });
    ASSERT_NE(item, nullptr);
    auto* label = dynamic_cast<CCLabelAtlas*>(item->label());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "123");
    EXPECT_EQ(item->contentSize(), CGSizeMake(24, 8));
    item->activate();
    EXPECT_EQ(calls, 1);
}

using ImageItemTest = MenuGLTest;

// An empty name gives no disabled sprite. The item's size and active area both come from the
// normal image, 56 x 56 here.
TEST_F(ImageItemTest, MakesSpritesOfTheNamedFiles) {
    CCMenuItemImage* item = CCMenuItemImage::itemWithNormalImage("accelerate.png", "accelerate.png", "");
    ASSERT_NE(item->normalImage(), nullptr);
    ASSERT_NE(item->selectedImage(), nullptr);
    EXPECT_EQ(item->disabledImage(), nullptr);
    EXPECT_NE(dynamic_cast<CCSprite*>(item->normalImage()), nullptr);
    EXPECT_EQ(item->contentSize(), CGSizeMake(56, 56));
    EXPECT_EQ(item->activeArea(), CGRectMake(0, 0, 56, 56));
}

// The log capture takes the message from the failed load. Only the missing image is left out, and
// the item's size follows the normal image alone, so it stays zero even though the selected image
// loaded.
TEST_F(ImageItemTest, AFileThatDoesNotLoadLeavesThatImageOut) {
    LogCapture log;
    CCMenuItemImage* item = CCMenuItemImage::itemWithNormalImage("missing.png", "accelerate.png");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->normalImage(), nullptr);
    EXPECT_NE(item->selectedImage(), nullptr);
    EXPECT_EQ(item->contentSize(), CGSizeZero);
}

// The frames take the place of the image sprites, and the size follows the new normal frame, 20 x
// 30. The empty selected name made no selected sprite, so there are two children: normal and
// disabled.
TEST_F(ImageItemTest, SpriteFramesReplaceTheImages) {
    CCMenuItemImage* item = CCMenuItemImage::itemWithNormalImage("accelerate.png", "");
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage("accelerate.png");
    ASSERT_NE(texture, nullptr);
    item->setNormalSpriteFrame(CCSpriteFrame::frameWithTexture(texture, CGRectMake(0, 0, 20, 30)));
    item->setDisabledSpriteFrame(CCSpriteFrame::frameWithTexture(texture, CGRectMake(20, 0, 10, 10)));
    EXPECT_EQ(item->contentSize(), CGSizeMake(20, 30));
    EXPECT_EQ(item->children()->count(), 2u);

    // Disabling hides the normal sprite and shows the disabled one in its place.
    item->setIsEnabled(false);
    EXPECT_FALSE(item->normalImage()->visible());
    EXPECT_TRUE(item->disabledImage()->visible());
}

}  // namespace
