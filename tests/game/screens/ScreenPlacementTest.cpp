// Where the screens' kit puts a group of buttons: a column or a row in one
// menu around its centre, without the buttons that could not be made, and a
// button held at its inset from a corner of the 480 x 320 phone screen.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/CCArray.h"
#include "engine/nodes/CCMenu.h"
#include "engine/nodes/CCMenuItem.h"
#include "game/screens/kit/ScreenLayout.h"
#include "tests/game/screens/AlertSceneTest.h"

namespace {

class ScreenPlacement : public AlertSceneTest {
protected:
    // Builds a menu item whose tap does nothing, so only the size set here matters to the
    // placement functions.
    static CCMenuItem* item(double width, double height) {
        CCMenuItem* made = CCMenuItem::itemWithBlock([](Object*) {});
        made->setContentSize({width, height});
        return made;
    }
};

TEST_F(ScreenPlacement, AColumnLeavesOutMissingButtonsAndStacksTheRestTopDownAGapApart) {
    CCMenuItem* top = item(100, 40);
    CCMenuItem* bottom = item(60, 20);
    // The null between the two buttons is left out, so the column holds two children, as the next
    // check shows.
    CCMenu* column = columnMenu({top, nullptr, bottom}, 10, screenPoint(0.5, 0.35));
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->children()->count(), 2u);
    // The screen point is given as fractions of the 480 x 320 screen: 0.5 x 480 = 240 and 0.35 x
    // 320 = 112.
    EXPECT_NEAR(column->position().x, 240, 1e-9);
    EXPECT_NEAR(column->position().y, 112, 1e-9);
    // 40 + 10 + 20 high, centred on the menu's point; both centred across.
    EXPECT_EQ(top->position().y, 15);
    EXPECT_EQ(bottom->position().y, -25);
    EXPECT_EQ(top->position().x, 0);
    EXPECT_EQ(bottom->position().x, 0);

    CCMenuItem* left = item(30, 30);
    CCMenuItem* right = item(50, 30);
    CCMenu* row = rowMenu({left, right}, 20, screenPoint(0.5, 0.5));
    ASSERT_NE(row, nullptr);
    EXPECT_LT(left->position().x, right->position().x);
    // Centres stand half the left width, the gap and half the right width apart: 15 + 20 + 25 =
    // 60.
    EXPECT_EQ(right->position().x - left->position().x, 15 + 20 + 25);

    // With no button left to place, no menu is made at all.
    EXPECT_EQ(columnMenu({nullptr, nullptr}, 10, screenPoint(0.5, 0.5)), nullptr);
    EXPECT_EQ(buttonMenu(nullptr, screenPoint(0.5, 0.5)), nullptr);
}

TEST_F(ScreenPlacement, ACornerButtonKeepsItsInsetToItsSideOrItsCentre) {
    struct Case {
        ScreenCorner corner;
        CornerInset across;
        CornerInset up;
        CGPoint centre;
    };
    const CGSize button{40, 20};
    // A toSide inset measures to the button's near edge, so half the button is added (0.01 x 480 =
    // 4.8, plus 20). A toCentre inset measures to its centre (0.05 x 320 = 16, 0.15 x 480 = 72).
    for (const Case& c : {Case{ScreenCorner::BottomLeft, toSide(0.01), toSide(0.02), {4.8 + 20, 6.4 + 10}},
                          Case{ScreenCorner::BottomRight, toSide(0.01), toCentre(0.05), {480 - 4.8 - 20, 16}},
                          Case{ScreenCorner::BottomLeft, toCentre(0.15), toCentre(0.08), {72, 25.6}},
                          Case{ScreenCorner::BottomRight, toCentre(0.1), toSide(0), {432, 10}}}) {
        const CGPoint at = cornerPoint(c.corner, button, c.across, c.up);
        EXPECT_NEAR(at.x, c.centre.x, 1e-9);
        EXPECT_NEAR(at.y, c.centre.y, 1e-9);
    }
    CCMenuItem* back = item(40, 20);
    CCMenu* menu = cornerMenu(back, ScreenCorner::BottomRight, toSide(0.01), toSide(0.02));
    ASSERT_NE(menu, nullptr);
    // The menu's position plus the item's position plus half its 40 width gives the item's right
    // edge: 480 - 4.8 = 475.2.
    EXPECT_NEAR(menu->position().x + back->position().x + 20, 480 - 4.8, 1e-9) << "the right side 1% in";
    // A missing button gives no corner menu either.
    EXPECT_EQ(cornerMenu(nullptr, ScreenCorner::BottomLeft, toSide(0), toSide(0)), nullptr);
}

}  // namespace
