// Held on-screen buttons: pressed by touches that begin within reach of their
// skin until those touches end, several at once, while hidden too, served
// after the menus and before the layers.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/nodes/CCMenu.h"
#include "engine/nodes/CCMenuItem.h"
#include "engine/render/CCSprite.h"
#include "game/screens/level/HoldableButton.h"
#include "tests/game/world/GamePhysicsTest.h"
#include "tests/game/world/LevelSceneTest.h"

namespace {

// A standard touch layer that counts the touches that reach it.
class CountingLayer : public CCLayer {
public:
    // Only the began phase is asked for, so this layer counts how many touches start on it and
    // ignores moves, ends and cancels.
    uint32_t standardTouchOperations() const override { return CCTouchOperationBegan; }
    // Adds every touch in the set, so one event carrying two fingers raises the count by two.
    void ccTouchesBegan(const TouchSet& touches, const TouchEvent*) override {
        began += static_cast<int>(touches.count());
    }
    // Stays at zero as long as the buttons or a menu take every touch first; the ordering test
    // relies on that.
    int began = 0;
};

class HoldableButtonTest : public GamePhysicsTest {
protected:
    void SetUp() override {
        // The base may mark the test as skipped; returning at once keeps the director untouched in
        // that case.
        GamePhysicsTest::SetUp();
        if (IsSkipped()) return;
        CCDirector::sharedDirector()->setProjection(kCCDirectorProjection2D);
    }

    // A button on a skin of "accelerate.png" (56 points wide on a phone) at
    // the point, on the running stage.
    HoldableButton* buttonAt(CGPoint at) {
        // Both images come from the same file, so the skin's size, and with it the reach, is the
        // same pressed or not.
        HoldableButtonSkin* skin = HoldableButtonSkin::skin();
        skin->setDefaultImage(CCSprite::spriteWithFile("accelerate.png"));
        skin->setPressedImage(CCSprite::spriteWithFile("accelerate.png"));
        skin->setPosition(at);
        // Each skin gets a fresh button, and adding the skin to the running stage is what lets
        // that button take touches (see the last test).
        skin->setButton(HoldableButton::button());
        layer->addChild(skin);
        return skin->button();
    }
};

// Reach is a distance from the centre, not a box: (127.5, 100) is 27.5 away and holds, (128.5,
// 100) is 28.5 away and does not, (119, 119) is about 26.9 away and holds, (121, 121) is about
// 29.7 away and does not.
TEST_F(HoldableButtonTest, ATouchBeginningWithinHalfTheImagesWidthHoldsTheButtonUntilItEndsOrIsCancelled) {
    HoldableButton* button = buttonAt({100, 100});
    ASSERT_EQ(button->skin()->reach(), 28);
    struct Case {
        CGPoint at;
        bool holds;
    };
    for (const Case& c : {Case{{127.5, 100}, true}, Case{{128.5, 100}, false}, Case{{100, 72.5}, true},
                          Case{{119, 119}, true}, Case{{121, 121}, false}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        LevelFinger finger(c.at);
        EXPECT_EQ(button->active(), c.holds);
        finger.lift();
        EXPECT_FALSE(button->active());
    }
    // A cancelled touch releases the button just as a lifted one does.
    LevelFinger cancelled({100, 100});
    ASSERT_TRUE(button->active());
    cancelled.cancel();
    EXPECT_FALSE(button->active());
}

TEST_F(HoldableButtonTest, SeveralButtonsAreHeldAtOnceAndOneHeldByTwoFingersUntilBothLift) {
    HoldableButton* left = buttonAt({50, 50});
    HoldableButton* right = buttonAt({400, 50});
    LevelFinger first({50, 50});
    LevelFinger second({400, 50});
    EXPECT_TRUE(left->active());
    EXPECT_TRUE(right->active());
    // (60, 60) is about 14.1 from the left button's centre, well inside its reach of 28, so this
    // finger holds the left button as well.
    LevelFinger third({60, 60});
    first.lift();
    EXPECT_TRUE(left->active()) << "the third finger still holds it";
    third.lift();
    EXPECT_FALSE(left->active());
    EXPECT_TRUE(right->active());
}

TEST_F(HoldableButtonTest, AHiddenButtonStillAnswersAndTheSkinShowsThePressedImageWhileHeld) {
    HoldableButton* button = buttonAt({100, 100});
    HoldableButtonSkin* skin = button->skin();
    // Visiting the skin is what sets which of its two images is visible, so the checks follow a
    // visit.
    skin->visit();
    EXPECT_TRUE(skin->defaultImage()->visible());
    EXPECT_FALSE(skin->pressedImage()->visible());
    skin->setVisible(false);
    LevelFinger finger({100, 100});
    EXPECT_TRUE(button->active());
    skin->setVisible(true);
    skin->visit();
    EXPECT_FALSE(skin->defaultImage()->visible());
    EXPECT_TRUE(skin->pressedImage()->visible());
}

TEST_F(HoldableButtonTest, ButtonsSwallowTheirTouchesAfterTheMenusAndBeforeTheLayers) {
    Ref<CountingLayer> standard = newObject<CountingLayer>();
    // The standard layer is added first, so it is not the child order that keeps touches away from
    // it.
    standard->setTouchEnabled(true);
    layer->addChild(standard);
    HoldableButton* button = buttonAt({100, 100});
    // This button sits right under the 80-by-80 menu item, so both claim the touch at (300, 100).
    HoldableButton* underMenu = buttonAt({300, 100});
    CCMenuItem* item = CCMenuItem::itemWithBlock([](CCMenuItem*) {});
    item->setContentSize({80, 80});
    CCMenu* menu = CCMenu::menuWithItems({item});
    menu->setPosition({300, 100});
    layer->addChild(menu);

    LevelFinger onButton({100, 100});
    EXPECT_TRUE(button->active());
    EXPECT_EQ(standard->began, 0) << "the button swallows it";
    LevelFinger onMenu({300, 100});
    EXPECT_FALSE(underMenu->active()) << "the menu is served first";
    // (200, 250) lies outside both buttons' reach and outside the menu, so only the standard layer
    // gets it.
    LevelFinger elsewhere({200, 250});
    EXPECT_EQ(standard->began, 1);
}

TEST_F(HoldableButtonTest, AButtonTakesTouchesOnlyWhileItsSkinRuns) {
    HoldableButton* button = buttonAt({100, 100});
    // The reference keeps the skin and its button alive after removal, so the button pointer can
    // still be asked about afterwards.
    Ref<HoldableButtonSkin> skin(button->skin());
    skin->removeFromParentAndCleanup(true);
    LevelFinger finger({100, 100});
    EXPECT_FALSE(button->active());
}

}  // namespace
