// The menu: where it sits, which touches it claims and which item it
// activates, and the four layouts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCTouchHandler.h"
#include "engine/nodes/CCMenu.h"
#include "engine/nodes/CCMenuItem.h"
#include "platform/foundation/AutoreleasePool.h"
#include "tests/engine/nodes/MenuTestSupport.h"

namespace {

using Log = std::vector<std::string>;

// The menu's origin is the window's centre; items are 100 x 40.
constexpr CGPoint kOnA{240, 210};      // item A at (0, 50)
// The window's centre is (240, 160), so item A at (0, 50) is centred at (240, 210) and spans x 190
// to 290 and y 190 to 230; B is 100 lower, at y 110.
constexpr CGPoint kOnB{240, 110};      // item B at (0, -50)
// This point lies outside both items' rectangles.
constexpr CGPoint kNowhere{20, 20};

// A standard touch layer at priority 0 beneath the menus, logging what reaches it.
class LayerBelow : public CCLayer {
public:
    // Asks for every standard phase, so the layer logs both the start and the end of a touch it
    // receives.
    uint32_t standardTouchOperations() const override { return CCTouchOperationAll; }
    void ccTouchesBegan(const TouchSet&, const TouchEvent*) override { log.push_back("layer began"); }
    void ccTouchesEnded(const TouchSet&, const TouchEvent*) override { log.push_back("layer ended"); }
    Log log;
};

// The fixture has two logging items, 100 x 40, placed 50 above and 50 below the menu's origin. The
// menu is entered in SetUp so that it registers its touch handler with the director's dispatcher.
class MenuTest : public DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        a = loggingItem(&log, "A");
        b = loggingItem(&log, "B");
        a->setPosition({0, 50});
        b->setPosition({0, -50});
        menu = CCMenu::menuWithItems({a, b});
        // Until the menu enters, no touch reaches it.
        menu->onEnter();
    }
    void TearDown() override {
        // The menu leaves the scene before the director that owns the dispatcher is purged.
        menu->onExit();
        menu = nullptr;
        DirectorTest::TearDown();
    }

    Log log;
    CCMenuItem* a = nullptr;
    CCMenuItem* b = nullptr;
    // Keeps the menu alive for the whole test; setting it to null in TearDown drops that
    // reference.
    Ref<CCMenu> menu;
};

// The menu covers the window and is centred, with the anchor ignored, so item positions are
// offsets from the centre. Items get z-orders in list order, and the menu registers as a targeted,
// swallowing handler whose priority can be changed after registration.
TEST_F(MenuTest, FillsTheWindowCentredAndTakesItsItemsInOrder) {
    EXPECT_EQ(menu->contentSize(), kMenuTestWindow);
    EXPECT_EQ(menu->position(), CGPointMake(240, 160));
    EXPECT_TRUE(menu->ignoreAnchorPointForPosition());
    EXPECT_TRUE(menu->enabled());
    EXPECT_TRUE(menu->isCascadeColorEnabled());
    EXPECT_TRUE(menu->isCascadeOpacityEnabled());
    ASSERT_EQ(menu->children()->count(), 2u);
    EXPECT_EQ(menu->children()->objectAtIndex(1), b);
    EXPECT_EQ(a->zOrder(), 0);
    EXPECT_EQ(b->zOrder(), 1);

    auto* handler = dynamic_cast<CCTargetedTouchHandler*>(dispatcher()->findHandler(menu));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->priority(), CCMenuTouchPriority);
    EXPECT_TRUE(handler->swallowsTouches());

    menu->setHandlerPriority(7);
    EXPECT_EQ(dispatcher()->findHandler(menu)->priority(), 7);
}

TEST_F(MenuTest, TakesItemsUpToTheFirstNullAndMayHaveNone) {
    // The list stops at the first null, so D is never added.
    CCMenu* cut = CCMenu::menuWithItems({loggingItem(&log, "C"), nullptr, loggingItem(&log, "D")});
    EXPECT_EQ(cut->children()->count(), 1u);

    CCMenu* empty = CCMenu::menuWithItems({});
    // With no items, the children array is null rather than empty.
    EXPECT_EQ(empty->children(), nullptr);
    empty->onEnter();
    // The empty menu has no item to claim the touch, so it passes on to the fixture menu, which
    // activates A.
    Finger finger(dispatcher(), kOnA);  // reaches the empty menu first: it is newer
    finger.lift();
    EXPECT_EQ(log, Log{"A"});
    empty->onExit();
}

// One finger's path and the names the log should hold after it lifts.
struct TouchPathCase {
    const char* name;
    std::vector<CGPoint> path;  // begins at the first point, moves through the rest, ends at the last
    Log activated;
};

// The item activated is the one under the finger when it lifts, even if that is not where the
// touch began. A touch that began on no item is never claimed, even if it ends on A. No item stays
// selected afterwards.
TEST_F(MenuTest, ActivatesTheItemUnderTheFingerWhenItLifts) {
    const std::vector<TouchPathCase> cases = {
        {"lifted on the item", {kOnA}, {"A"}},
        {"moved within the item", {kOnA, {260, 220}}, {"A"}},
        {"slid off and lifted elsewhere", {kOnA, kNowhere}, {}},
        {"slid from A onto B", {kOnA, kOnB}, {"B"}},
        {"slid off and back", {kOnA, kNowhere, kOnA}, {"A"}},
        {"began on no item", {kNowhere, kOnA}, {}},
    };
    for (const TouchPathCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case shares the fixture's log, so it is emptied before each run.
        log.clear();
        Finger finger(dispatcher(), c.path.front());
        for (size_t i = 1; i < c.path.size(); ++i) finger.moveTo(c.path[i]);
        finger.lift();
        EXPECT_EQ(log, c.activated);
        EXPECT_FALSE(a->isSelected());
        EXPECT_FALSE(b->isSelected());
    }
}

// Selection follows the tracked finger from item to item and off the items. A cancel clears the
// selection without activating anything.
TEST_F(MenuTest, ShowsSelectedTheItemUnderATrackedFinger) {
    Finger finger(dispatcher(), kOnA);
    EXPECT_TRUE(a->isSelected());
    finger.moveTo(kOnB);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    finger.moveTo(kNowhere);
    EXPECT_FALSE(b->isSelected());

    finger.moveTo(kOnB);
    finger.cancel();
    EXPECT_FALSE(b->isSelected());
    EXPECT_TRUE(log.empty());
}

// A touch the menu claims is swallowed and never reaches the layer; one that begins off the items
// goes to the layer.
TEST_F(MenuTest, ATouchTheMenuTakesNeverReachesTheLayerBelow) {
    Ref<LayerBelow> layer = newObject<LayerBelow>();
    layer->setTouchEnabled(true);
    layer->onEnter();

    Finger onItem(dispatcher(), kOnA);
    onItem.lift();
    EXPECT_EQ(log, Log{"A"});
    EXPECT_TRUE(layer->log.empty());

    Finger offItems(dispatcher(), kNowhere);
    offItems.lift();
    EXPECT_EQ(layer->log, (Log{"layer began", "layer ended"}));

    // While one finger is tracked, a second one passes on, even onto an item.
    layer->log.clear();
    Finger first(dispatcher(), kOnA);
    Finger second(dispatcher(), kOnB);
    EXPECT_FALSE(b->isSelected());
    // The menu refuses the second finger while the first is tracked, so the second goes to the
    // layer, even though it lands on B.
    EXPECT_EQ(layer->log, Log{"layer began"});
    second.lift();
    first.lift();
    // The first "A" comes from `onItem` and the second from `first`; the second finger activated
    // nothing.
    EXPECT_EQ(log, (Log{"A", "A"}));
    layer->onExit();
}

// A hidden parent, a hidden menu and a disabled menu each make the menu refuse the touch, so none
// of the three logs anything.
TEST_F(MenuTest, RefusesTouchesWhenItOrAnAncestorIsHiddenOrItIsDisabled) {
    Ref<CCNode> board(CCNode::node());
    // The menu leaves the scene before it is given a parent, then enters again with that parent
    // when the board enters.
    menu->onExit();
    board->addChild(menu);
    board->onEnter();

    board->setVisible(false);
    Finger(dispatcher(), kOnA).lift();
    board->setVisible(true);
    menu->setVisible(false);
    Finger(dispatcher(), kOnA).lift();
    menu->setVisible(true);
    menu->setEnabled(false);
    Finger(dispatcher(), kOnA).lift();
    EXPECT_TRUE(log.empty());

    menu->setEnabled(true);
    Finger(dispatcher(), kOnA).lift();
    EXPECT_EQ(log, Log{"A"});
    board->onExit();
    // The menu is put back at the top level and entered again, so the onExit in TearDown matches
    // this state.
    menu->removeFromParentAndCleanup(false);
    menu->onEnter();
}

// With B on top of A, the touch goes to A, the first child. A disabled or hidden A lets B take it,
// and with both unavailable, nothing is activated.
TEST_F(MenuTest, OverlappingItemsGoToTheFirstEnabledVisibleOneInChildOrder) {
    b->setPosition(a->position());
    Finger(dispatcher(), kOnA).lift();
    EXPECT_EQ(log, Log{"A"});

    a->setIsEnabled(false);
    Finger(dispatcher(), kOnA).lift();
    a->setIsEnabled(true);
    a->setVisible(false);
    Finger(dispatcher(), kOnA).lift();
    EXPECT_EQ(log, (Log{"A", "B", "B"}));

    b->setIsEnabled(false);
    Finger(dispatcher(), kOnA).lift();
    EXPECT_EQ(log.size(), 3u);
}

// The active area is in the item's own space. Item A's bottom-left corner is at (190, 190), so
// (195, 195) falls inside the 10 x 10 area, while the item's centre misses it.
TEST_F(MenuTest, TheTouchRectangleIsTheActiveAreaInTheItemsSpace) {
    a->setActiveArea(CGRectMake(0, 0, 10, 10));  // the item's bottom-left corner only
    Finger(dispatcher(), kOnA).lift();
    Finger(dispatcher(), {195, 195}).lift();
    EXPECT_EQ(log, Log{"A"});

    a->setScale(2);  // a 200 x 80 item: its corner moves out to (140, 170)
    a->setContentSize({100, 40});
    // The scale doubles the active area to 20 x 20, spanning (140, 170) to (160, 190), so this
    // point is inside it.
    Finger(dispatcher(), {142, 172}).lift();
    EXPECT_EQ(log, (Log{"A", "A"}));
}

// Leaving the scene mid-touch clears the selection and lets go of the touch, so the next touch, on
// B, is accepted.
TEST_F(MenuTest, LeavingTheSceneMidTouchUnselectsAndAcceptsTheNextTouch) {
    Finger finger(dispatcher(), kOnA);
    menu->onExit();
    EXPECT_FALSE(a->isSelected());
    menu->onEnter();
    Finger(dispatcher(), kOnB).lift();
    EXPECT_EQ(log, Log{"B"});
}

// Once the pool is drained, removing A while a finger tracks it frees A. The lift must then
// activate nothing.
TEST_F(MenuTest, AnItemRemovedWhileTrackedIsNotLeftDangling) {
    AutoreleasePool::drainCurrent();  // the menu holds the only references to its items
    Finger finger(dispatcher(), kOnA);
    menu->removeChild(a, true);  // drops the menu's reference and the item's callback
    finger.lift();
    EXPECT_TRUE(log.empty());

    // A callback that takes its own item out of the menu.
    b->setBlock([this, note = std::string("B removed")](CCMenuItem* sender) {
        menu->removeChild(sender, true);  // drops this very callback
        log.push_back(note);
    });
    // The removal happens inside B's own activation; afterwards the menu has no children left.
    Finger(dispatcher(), kOnB).lift();
    EXPECT_EQ(log, Log{"B removed"});
    EXPECT_EQ(menu->children()->count(), 0u);
}

// Layouts: items of the given sizes, laid out, compared with the positions.
struct LayoutCase {
    const char* name;
    std::vector<CGSize> sizes;
    // A function pointer: each case's lambda captures nothing, so it converts to one.
    void (*layout)(CCMenu*);
    std::vector<CGPoint> positions;
};

// Each case starts from a new empty menu, adds items of the given sizes in order, lays them out,
// and compares positions by child index. For vertical padding 10, the stack is 40+50+60+20 = 170
// high, so the top is at 85 and the items sit at 85-20 = 65, then 65-20-10-25 = 10, then
// 10-25-10-30 = -55.
TEST_F(MenuTest, LaysItsItemsOut) {
    const std::vector<LayoutCase> cases = {
        {"vertical, padding 10",
         {{10, 40}, {10, 50}, {10, 60}},
         [](CCMenu* m) { m->alignItemsVerticallyWithPadding(10); },
         {{0, 65}, {0, 10}, {0, -55}}},
        {"vertical, default padding 5",
         {{10, 40}, {10, 50}},
         [](CCMenu* m) { m->alignItemsVertically(); },
         {{0, 27.5}, {0, -22.5}}},
        {"horizontal, padding 10",
         {{40, 10}, {50, 10}, {60, 10}},
         [](CCMenu* m) { m->alignItemsHorizontallyWithPadding(10); },
         {{-65, 0}, {-10, 0}, {55, 0}}},
        {"horizontal, default padding 5",
         {{40, 10}, {50, 10}},
         [](CCMenu* m) { m->alignItemsHorizontally(); },
         {{-27.5, 0}, {22.5, 0}}},
        // Rows of 2 and 1 over the window: slots of 160 and 240; total height 85, so y starts at 42.
        {"columns 2, 1",
         {{30, 40}, {30, 30}, {30, 40}},
         [](CCMenu* m) { m->alignItemsInColumns({2, 1}); },
         {{-80, 22}, {80, 27}, {0, -23}}},
        // Columns 51 and 60 wide, 65 and 10 high: width 121, x from -60.
        {"rows 2, 1",
         {{30, 40}, {51, 20}, {60, 10}},
         [](CCMenu* m) { m->alignItemsInRows({2, 1}); },
         {{-35, 32.5}, {-35, -17.5}, {26, 5}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<CCMenu> laidOut(CCMenu::menuWithItems({}));
        for (CGSize size : c.sizes) laidOut->addChild(loggingItem(&log, "item", size));
        c.layout(laidOut);
        for (size_t i = 0; i < c.positions.size(); ++i) {
            const CGPoint at = static_cast<CCNode*>(laidOut->children()->objectAtIndex(i))->position();
            EXPECT_EQ(at, c.positions[i]) << "item " << i << " at (" << at.x << ", " << at.y << ")";
        }
    }
}

// The horizontal and vertical layouts use the scaled size, so A counts as 80. Horizontally the
// total is 140, putting A at -70+40 = -30 and B at 40. The column layout uses unscaled heights,
// 40+5+20 = 65, so its top is 32 and A lands at 32-20 = 12.
TEST_F(MenuTest, TheRowAndColumnLayoutsUseScaleOnlyWhenStacking) {
    a->setContentSize({40, 40});
    b->setContentSize({60, 20});
    a->setScale(2);
    menu->alignItemsHorizontallyWithPadding(0);  // 80 + 60 wide
    EXPECT_EQ(a->position(), CGPointMake(-30, 0));
    EXPECT_EQ(b->position(), CGPointMake(40, 0));
    menu->alignItemsVerticallyWithPadding(0);  // 80 + 20 high
    EXPECT_EQ(a->position(), CGPointMake(0, 10));
    EXPECT_EQ(b->position(), CGPointMake(0, -40));

    menu->alignItemsInColumns({1, 1});  // 40 + 5 + 20 high, unscaled
    EXPECT_EQ(a->position(), CGPointMake(0, 12));
    EXPECT_EQ(b->position(), CGPointMake(0, -23));
}

// A count that covers only A leaves B where it was placed. A row planned for three columns spaces
// A and B as if three items were there, which puts B at the centre.
TEST_F(MenuTest, GridCountsThatDoNotAddUpLeaveTheRestInPlace) {
    b->setPosition({7, 7});
    menu->alignItemsInColumns({1});
    EXPECT_EQ(b->position(), CGPointMake(7, 7));
    menu->alignItemsInRows({1});
    EXPECT_EQ(b->position(), CGPointMake(7, 7));

    // Counts beyond the children: the unfilled row or column is laid out with what it holds.
    menu->alignItemsInColumns({3});
    EXPECT_EQ(a->position(), CGPointMake(-120, 0));
    EXPECT_EQ(b->position(), CGPointMake(0, 0));
    menu->alignItemsInRows({3});
    EXPECT_EQ(a->position(), CGPointMake(0, 42.5));
    EXPECT_EQ(b->position(), CGPointMake(0, -7.5));
}

}  // namespace
