// Menu items: the base item's callback and touch rectangle, the label item's
// press zoom and disabled colour, the sprite item's images, and the toggle.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/nodes/CCMenuItem.h"
#include "engine/nodes/CCMenuItemLabel.h"
#include "engine/nodes/CCMenuItemSprite.h"
#include "engine/nodes/CCMenuItemToggle.h"
#include "tests/engine/nodes/MenuTestSupport.h"

namespace {

using Log = std::vector<std::string>;

// A callback target that keeps the senders it was called with.
class Receiver : public Object {
public:
    // Records each sender in call order, so a test can check both which target was called and how
    // many times.
    void picked(Object* sender) { senders.push_back(sender); }
    std::vector<Object*> senders;
};

using MenuItemTest = DirectorTest;

// The item passes itself as the sender. After setTarget only the new target is called, and a
// disabled item's activate calls nothing, so first keeps one entry and second gets exactly one.
TEST_F(MenuItemTest, ATargetIsSentTheOperationWithTheItem) {
    Receiver first, second;
    CCMenuItem* item = CCMenuItem::itemWithTarget(&first, SEL(Receiver, picked));
    item->activate();
    EXPECT_EQ(first.senders, std::vector<Object*>{item});

    item->setTarget(&second, SEL(Receiver, picked));
    item->activate();
    // Disabling before the third activate is what keeps second at a single entry.
    item->setIsEnabled(false);
    item->activate();
    EXPECT_EQ(first.senders.size(), 1u);
    EXPECT_EQ(second.senders, std::vector<Object*>{item});
}

// By default cleanup drops the block. With setReleaseBlockAtCleanup(false) the block outlives
// cleanup, so only "keeping" is logged when both items are activated afterwards.
TEST_F(MenuItemTest, CleanupDropsTheCallbackUnlessToldToKeepIt) {
    Log log;
    CCMenuItem* dropping = CCMenuItem::itemWithBlock(logging(&log, "dropping"));
    CCMenuItem* keeping = CCMenuItem::itemWithBlock(logging(&log, "keeping"));
    keeping->setReleaseBlockAtCleanup(false);
    // Each item is cleaned up before it is activated, so the log shows which blocks survived
    // cleanup.
    for (CCMenuItem* item : {dropping, keeping}) {
        item->cleanup();
        item->activate();
    }
    EXPECT_EQ(log, Log{"keeping"});
}

// The default anchor is the centre. setContentSize replaces any earlier active area with a
// rectangle at the origin of the new size, here 30 by 20.
TEST_F(MenuItemTest, SettingTheContentSizeResetsTheTouchRectangle) {
    CCMenuItem* item = CCMenuItem::itemWithBlock(nullptr);
    EXPECT_EQ(item->anchorPoint(), CGPointMake(0.5, 0.5));
    item->setActiveArea(CGRectMake(5, 5, 1, 1));
    item->setContentSize({30, 20});
    EXPECT_EQ(item->activeArea(), CGRectMake(0, 0, 30, 20));
}

class LabelItemTest : public DirectorTest {
protected:
    // Each test gets a fresh "Play" label wrapped in a label item whose block logs "activated".
    void SetUp() override {
        DirectorTest::SetUp();
        label = StandInLabel::labelWithString("Play");
        item = CCMenuItemLabel::itemWithLabel(label, logging(&log, "activated"));
        item->onEnter();  // so that its actions run
    }
    // Long enough for any zoom to finish (an action's first step starts it).
    void finishZooms() {
        // The zero step starts a pending zoom, and the 0.5 step then carries it to its end.
        stepActions(0);
        stepActions(0.5);
    }

    Log log;
    StandInLabel* label = nullptr;
    Ref<CCMenuItemLabel> item;
};

// The label becomes the item's only child, anchored at its lower-left corner. The item takes the
// label's size: 40, 70 and 20 wide for 4, 7 and 2 characters, which matches ten points per
// character at a height of 20.
TEST_F(LabelItemTest, ShowsTheLabelAtItsCornerAndTakesItsSize) {
    EXPECT_EQ(label->parent(), item.get());
    EXPECT_EQ(label->anchorPoint(), CGPointZero);
    EXPECT_EQ(item->contentSize(), CGSizeMake(40, 20));

    item->setString("Options");
    EXPECT_EQ(item->contentSize(), CGSizeMake(70, 20));
    EXPECT_EQ(item->activeArea(), CGRectMake(0, 0, 70, 20));

    // The Ref keeps the old label alive after setLabel detaches it, so its parent can still be
    // read.
    Ref<StandInLabel> old(label);
    StandInLabel* replacement = StandInLabel::labelWithString("Go");
    item->setLabel(replacement);
    EXPECT_EQ(old->parent(), nullptr);
    EXPECT_EQ(item->children()->count(), 1u);
    EXPECT_EQ(item->contentSize(), CGSizeMake(20, 20));
}

// The press zoom aims at 1.2 times the scale the item had before its first press, so 0.5 gives
// 0.6. A second press during the release zoom must keep that base rather than take the partly
// restored scale, or it would zoom from somewhere between 0.5 and 0.6.
TEST_F(LabelItemTest, ZoomsWhilePressedFromTheScaleBeforeTheFirstPress) {
    item->setScale(0.5f);
    item->selected();
    EXPECT_TRUE(item->isSelected());
    ASSERT_NE(item->getActionByTag(CCMenuItemLabelZoomTag), nullptr);
    finishZooms();
    EXPECT_EQ(item->scale(), 0.5f * 1.2f);

    // Released and pressed again before the release zoom ends: still 1.2 times 0.5.
    item->unselected();
    // Steps 0 and 0.05 start the release zoom and advance it partway, leaving the scale between
    // 0.6 and 0.5.
    stepActions(0);
    stepActions(0.05);
    item->selected();
    finishZooms();
    EXPECT_EQ(item->scale(), 0.5f * 1.2f);

    item->unselected();
    finishZooms();
    EXPECT_EQ(item->scale(), 0.5f);
}

TEST_F(LabelItemTest, ActivationCancelsTheZoomBeforeTheCallback) {
    item->selected();
    stepActions(0);
    stepActions(0.05);
    item->activate();
    EXPECT_EQ(item->scale(), 1.0f);
    EXPECT_EQ(item->numberOfRunningActions(), 0u);
    EXPECT_EQ(log, Log{"activated"});
}

// Disabling shows the disabled colour, 126,126,126 by default, and re-enabling brings back the
// label's own 200,10,10. A changed disabled colour takes effect the next time the item is
// disabled. While the item is disabled, selected and activate do nothing: there is no selection,
// no zoom action and no callback.
TEST_F(LabelItemTest, ADisabledItemIgnoresPressesAndShowsTheDisabledColour) {
    label->setColor({200, 10, 10});
    item->setIsEnabled(false);
    EXPECT_EQ(label->color(), (ccColor3B{126, 126, 126}));

    item->selected();
    item->activate();
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(item->numberOfRunningActions(), 0u);
    EXPECT_TRUE(log.empty());

    item->setIsEnabled(true);
    EXPECT_EQ(label->color(), (ccColor3B{200, 10, 10}));

    item->setDisabledColor({1, 2, 3});
    item->setIsEnabled(false);
    EXPECT_EQ(label->color(), (ccColor3B{1, 2, 3}));
}

// Which of a sprite item's images show: "+" shown, "-" hidden, "x" absent.
std::string shownImages(const CCMenuItemSprite* item) {
    // The slots are read in the order normal, selected, disabled, so each position in the string
    // stands for one slot.
    std::string shown;
    for (const CCNode* image : {item->normalImage(), item->selectedImage(), item->disabledImage()})
        shown += !image ? 'x' : image->visible() ? '+' : '-';
    return shown;
}

// One row of the state table: which optional images exist, and the expected shownImages string
// when the item is enabled, pressed and disabled.
struct SpriteStateCase {
    bool withSelected;
    bool withDisabled;
    const char* enabled;
    const char* pressed;
    const char* disabled;
};

TEST_F(MenuItemTest, ASpriteItemShowsTheImageOfItsState) {
    // The rows show the fallbacks. Without a selected image, the normal one stays shown while
    // pressed. Without a disabled image, the normal one shows while disabled, as "+-x" in the
    // second row.
    const std::vector<SpriteStateCase> cases = {
        {true, true, "+--", "-+-", "--+"},
        {true, false, "+-x", "-+x", "+-x"},
        {false, true, "+x-", "+x-", "-x+"},
        {false, false, "+xx", "+xx", "+xx"},
    };
    // SCOPED_TRACE labels any failure with the row's two flags.
    for (const SpriteStateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "selected image " << c.withSelected << ", disabled image "
                                        << c.withDisabled);
        CCMenuItemSprite* item = CCMenuItemSprite::itemWithNormalSprite(
            CCNodeRGBA::node(), c.withSelected ? CCNodeRGBA::node() : nullptr,
            c.withDisabled ? CCNodeRGBA::node() : nullptr, CCMenuItemBlock());
        EXPECT_EQ(shownImages(item), c.enabled);
        item->selected();
        EXPECT_EQ(shownImages(item), c.pressed);
        item->unselected();
        EXPECT_EQ(shownImages(item), c.enabled);
        item->setIsEnabled(false);
        EXPECT_EQ(shownImages(item), c.disabled);
        item->setIsEnabled(true);
        EXPECT_EQ(shownImages(item), c.enabled);
    }
}

// The item takes the normal image's 56 by 40, even though the pressed image is larger. Images
// become children anchored at the origin, and colour and opacity set on the item reach each
// image's displayed values.
TEST_F(MenuItemTest, ASpriteItemTakesTheNormalImagesSizeAndTintsItsImages) {
    CCNodeRGBA* normal = CCNodeRGBA::node();
    CCNodeRGBA* pressed = CCNodeRGBA::node();
    normal->setContentSize({56, 40});
    pressed->setContentSize({60, 60});
    CCMenuItemSprite* item = CCMenuItemSprite::itemWithNormalSprite(normal, pressed);
    EXPECT_EQ(item->contentSize(), CGSizeMake(56, 40));
    EXPECT_EQ(normal->anchorPoint(), CGPointZero);
    EXPECT_EQ(pressed->parent(), item);

    item->setColor({255, 0, 0});
    item->setOpacity(128);
    EXPECT_EQ(pressed->displayedColor(), (ccColor3B{255, 0, 0}));
    EXPECT_EQ(normal->displayedOpacity(), 128);

    // No normal image: the old one goes and the item has no size.
    Ref<CCNodeRGBA> removed(normal);
    item->setNormalImage(nullptr);
    EXPECT_EQ(removed->parent(), nullptr);
    EXPECT_EQ(item->contentSize(), CGSizeZero);
}

class ToggleTest : public DirectorTest {
protected:
    // Sub-items 10, 20 and 30 points square.
    static CCArray* threeSubItems() {
        CCArray* items = CCArray::array();
        // Distinct sides of 10, 20 and 30 let a size check reveal which sub-item is current.
        for (double side : {10, 20, 30}) {
            CCMenuItem* sub = CCMenuItem::itemWithBlock(nullptr);
            sub->setContentSize({side, side});
            items->addObject(sub);
        }
        return items;
    }
    // Reads a sub-item from the toggle's own array; the index is not range-checked here.
    static CCMenuItem* subItem(const CCMenuItemToggle* toggle, uint64_t index) {
        return static_cast<CCMenuItem*>(toggle->subItems()->objectAtIndex(index));
    }
};

// Keeps the toggle's index at each activation.
class IndexReceiver : public Object {
public:
    // Reading selectedIndex inside the callback shows whether the toggle had already advanced when
    // it called back.
    void toggled(Object* sender) { indices.push_back(static_cast<CCMenuItemToggle*>(sender)->selectedIndex()); }
    std::vector<uint64_t> indices;
};

TEST_F(ToggleTest, EachActivationShowsTheNextSubItemBeforeTheCallback) {
    IndexReceiver receiver;
    CCArray* subs = threeSubItems();
    const auto at = [&](uint64_t i) { return static_cast<CCMenuItem*>(subs->objectAtIndex(i)); };
    // The list stops at the nullptr, so the trailing at(0) is not added and the toggle holds three
    // sub-items. Four activations from index 0 record 1, 2, 0 after wrapping, and then 1.
    CCMenuItemToggle* toggle =
        CCMenuItemToggle::itemWithTarget(&receiver, SEL(IndexReceiver, toggled), {at(0), at(1), at(2), nullptr, at(0)});
    ASSERT_EQ(toggle->subItems()->count(), 3u);
    EXPECT_EQ(toggle->selectedIndex(), 0u);
    EXPECT_EQ(toggle->currentItem(), at(0));

    for (int i = 0; i < 4; ++i) toggle->activate();
    EXPECT_EQ(receiver.indices, (std::vector<uint64_t>{1, 2, 0, 1}));

    // Only the shown sub-item is a child, centred in the toggle, which takes its size.
    ASSERT_EQ(toggle->children()->count(), 1u);
    EXPECT_EQ(toggle->children()->objectAtIndex(0), at(1));
    EXPECT_EQ(toggle->selectedItem(), at(1));
    EXPECT_EQ(toggle->contentSize(), CGSizeMake(20, 20));
    // Sub-item 1 is 20 square, so centring it in the 20 by 20 toggle puts its centre-anchored
    // position at 10,10.
    EXPECT_EQ(at(1)->position(), CGPointMake(10, 10));
}

// Selection reaches the current sub-item, index 0 here, while enabling reaches all three. A
// disabled toggle's activate neither advances nor calls back.
TEST_F(ToggleTest, PassesEnablingAndSelectionOnToItsSubItems) {
    Log log;
    CCMenuItemToggle* toggle = CCMenuItemToggle::itemWithItems(threeSubItems(), logging(&log, "toggled"));
    toggle->selected();
    EXPECT_TRUE(subItem(toggle, 0)->isSelected());
    toggle->unselected();
    EXPECT_FALSE(subItem(toggle, 0)->isSelected());

    toggle->setIsEnabled(false);
    for (uint64_t i = 0; i < 3; ++i) EXPECT_FALSE(subItem(toggle, i)->isEnabled());
    toggle->activate();
    EXPECT_EQ(toggle->selectedIndex(), 0u);
    EXPECT_TRUE(log.empty());

    toggle->setIsEnabled(true);
    for (uint64_t i = 0; i < 3; ++i) EXPECT_TRUE(subItem(toggle, i)->isEnabled());
}

// With no sub-items, activate still calls the block once and selected changes nothing. The toggle
// has no selected item and a null children array.
TEST_F(ToggleTest, WithoutSubItemsOrPastTheLastIndexNothingChanges) {
    Log log;
    CCMenuItemToggle* empty = CCMenuItemToggle::itemWithItems(nullptr, logging(&log, "empty"));
    empty->activate();
    empty->selected();
    EXPECT_EQ(empty->selectedItem(), nullptr);
    EXPECT_EQ(empty->children(), nullptr);
    EXPECT_EQ(log, Log{"empty"});

    CCMenuItemToggle* toggle = CCMenuItemToggle::itemWithItems(threeSubItems());
    // Index 3 is past the end of three items, so it is ignored and the toggle keeps index 0 and
    // its first sub-item.
    toggle->setSelectedIndex(3);
    EXPECT_EQ(toggle->selectedIndex(), 0u);
    EXPECT_EQ(toggle->currentItem(), subItem(toggle, 0));
}

}  // namespace
