// The zoom button: its three kinds with labels and stars, the zoom and
// shrink-back stepped at a fixed frame time, the tints of black mode and of
// the disabled state, and activation through a real menu.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/CCActionManager.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/nodes/CCMenu.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "game/screens/kit/ZoomButton.h"
#include "platform/foundation/DeviceProfile.h"
#include "tests/engine/nodes/MenuTestSupport.h"

namespace {

// The tint of a pressed button in black mode, and of the label on a disabled button.
constexpr ccColor3B kWhite{255, 255, 255};
constexpr ccColor3B kGrey{128, 128, 128};
// The tint of a disabled button that has no disabled image.
constexpr ccColor3B kDisabled{200, 200, 200};
// The stepping frame in seconds. A 0.1-second zoom takes 4 frames, so run(0.05) stops it halfway.
constexpr double kFrame = 0.025;

// Counts the taps its buttons deliver.
class TapCounter : public Object {
public:
    // Records each sender, so a test can check both how many taps arrived and which button sent
    // them.
    void tapped(Object* sender) { senders.push_back(sender); }
    std::vector<Object*> senders;
};

// A headless GL context for the images and labels, and the director, whose
// action manager the test steps itself.
class ZoomButtonTest : public MenuGLTest {
protected:
    void SetUp() override {
        MenuGLTest::SetUp();
        // MenuGLTest may skip the test when no GL context is available. The early return then
        // leaves director null, and TearDown uses that to tell whether SetUp ran to the end.
        if (IsSkipped()) return;
        // Saved because some tests switch to the tablet profile.
        savedDevice_ = deviceProfile();
        // The shared director as the other tests left it, with a phone's window.
        director = CCDirector::sharedDirector();
        director->reshapeProjection(kMenuTestWindow);
        director->setProjection(kCCDirectorProjection2D);
        stage = newObject<CCNode>();
        // Entering the stage makes it a running node, so the buttons added to it can run their
        // zoom actions.
        stage->onEnter();
    }
    void TearDown() override {
        if (!director) return;
        // The stage is exited and cleaned up before it is released, so any actions still running
        // on its buttons are stopped first.
        stage->onExit();
        stage->cleanup();
        stage = nullptr;
        setDeviceProfile(savedDevice_);
    }

    // Buttons run their actions only while they are in a running node.
    ZoomButton* onStage(ZoomButton* button) {
        stage->addChild(button);
        return button;
    }
    ZoomButton* textButton(const std::string& text = "Play") {
        // A text button on board2.png with a font size of 14. It reports its taps to the shared
        // counter.
        return onStage(ZoomButton::itemFromNormalImage("board2.png", text, 14, &taps, SEL(TapCounter, tapped)));
    }
    ZoomButton* levelButton(int stars) {
        // A level button showing number 7 and the given stars. The tests never check the "ignored"
        // text.
        return onStage(
            ZoomButton::itemFromNormalImage("levelboard1.png", 7, stars, "ignored", &taps, SEL(TapCounter, tapped)));
    }
    // A new action's first step counts no time: press and release take that
    // step at once, so that run() then advances the zoom by its full time.
    void press(ZoomButton* button) {
        button->selected();
        director->actionManager()->update(kFrame);
    }
    void release(ZoomButton* button) {
        button->unselected();
        director->actionManager()->update(kFrame);
    }
    // Steps the running actions for the given time in frames of kFrame.
    void run(double seconds) {
        // The 1e-9 absorbs rounding in the running sum. Without it, a sum landing just under the
        // target would run an extra frame; for example, 0.1 would take 5 frames instead of 4.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) director->actionManager()->update(kFrame);
    }
    // The texture cache hands back one texture per file, so the star test can compare textures by
    // pointer.
    static CCTexture2D* texture(const char* file) { return CCTextureCache::sharedTextureCache()->addImage(file); }
    static CGSize imageSize(const char* file) { return texture(file)->contentSize(); }

    CCDirector* director = nullptr;
    Ref<CCNode> stage;
    TapCounter taps;

private:
    DeviceProfile savedDevice_;
};

TEST_F(ZoomButtonTest, TextButtonCentresOneWhiteLabelAboveItsImage) {
    ZoomButton* button = textButton("Go Back");
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->className(), "ZoomButton");
    // The button takes its size from its normal image, and it has no selected or disabled image of
    // its own.
    EXPECT_EQ(button->contentSize(), imageSize("board2.png"));
    EXPECT_EQ(button->selectedImage(), nullptr);
    EXPECT_EQ(button->disabledImage(), nullptr);

    CCLabelTTF* label = button->uplabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parent(), button);
    // z-order 100 keeps the label above the button's image.
    EXPECT_EQ(label->zOrder(), 100);
    EXPECT_EQ(label->string(), "Go Back");
    EXPECT_EQ(label->fontName(), "Moire");
    EXPECT_EQ(label->fontSize(), 14.0f);
    EXPECT_EQ(label->color(), kWhite);
    EXPECT_EQ(label->position(), CGPointMake(button->contentSize().width * 0.5, button->contentSize().height * 0.5));
    EXPECT_EQ(button->downlabel(), nullptr);
    // The zoom factor stays 0 until the first press writes its default.
    EXPECT_EQ(button->zoomScale(), 0.0f);
    EXPECT_FALSE(button->dontZoom() || button->blackMode() || button->hideUplabelDisabled());
}

// Stars above 3 or below 0 show all grey, the same as 0 stars.
TEST_F(ZoomButtonTest, LevelButtonShowsItsNumberAndTheStarsEarned) {
    struct Case {
        int stars;
        std::vector<const char*> images;
    };
    const char* y = "yellowstar.png";
    const char* g = "greystar.png";
    const std::vector<Case> cases = {
        {3, {y, y, y}}, {2, {y, y, g}}, {1, {y, g, g}}, {0, {g, g, g}}, {4, {g, g, g}}, {-1, {g, g, g}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        ZoomButton* button = levelButton(c.stars);
        const CGSize size = button->contentSize();
        ASSERT_NE(button->uplabel(), nullptr);
        EXPECT_EQ(button->uplabel()->string(), "7");
        EXPECT_EQ(button->uplabel()->fontSize(), 20.0f);
        // The number sits at 65% of the height, above the row of stars at 20%.
        EXPECT_EQ(button->uplabel()->position(), CGPointMake(0.5 * size.width, 0.65 * size.height));

        std::vector<CCSprite*> stars;
        // Stars are the sprite children other than the image and the label. They are expected in
        // the order they were added, from left to right.
        for (CCNode* child : button->children()->objectsAs<CCNode>()) {
            auto* sprite = dynamic_cast<CCSprite*>(child);
            if (sprite && sprite != button->normalImage() && sprite != button->uplabel()) stars.push_back(sprite);
        }
        ASSERT_EQ(stars.size(), 3u);
        const double xs[] = {0.25, 0.5, 0.75};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(stars[i]->texture(), texture(c.images[i])) << "star " << i;
            EXPECT_EQ(stars[i]->position(), CGPointMake(xs[i] * size.width, 0.2 * size.height));
            EXPECT_EQ(stars[i]->zOrder(), 0);
        }
    }
}

TEST_F(ZoomButtonTest, LabelSizesFollowTheDevice) {
    // The tablet's font sizes are double the phone's: 40 against 20 for the number, and 20 against
    // 10 for the lower label.
    setDeviceProfile(DeviceProfile::tablet());
    ZoomButton* level = levelButton(3);
    ZoomButton* numbered =
        ZoomButton::itemFromNormalImage("levelboard1.png", 12, "laps", &taps, SEL(TapCounter, tapped));
    EXPECT_EQ(level->uplabel()->fontSize(), 40.0f);
    EXPECT_EQ(numbered->uplabel()->fontSize(), 40.0f);
    EXPECT_EQ(numbered->uplabel()->string(), "12");
    ASSERT_NE(numbered->downlabel(), nullptr);
    EXPECT_EQ(numbered->downlabel()->fontSize(), 20.0f);
    EXPECT_EQ(numbered->downlabel()->string(), "laps");
    const CGSize size = numbered->contentSize();
    EXPECT_EQ(numbered->downlabel()->position(), CGPointMake(0.5 * size.width, 0.2 * size.height));

    setDeviceProfile(DeviceProfile::phone());
    numbered = ZoomButton::itemFromNormalImage("levelboard1.png", 12, "laps", &taps, SEL(TapCounter, tapped));
    EXPECT_EQ(numbered->uplabel()->fontSize(), 20.0f);
    EXPECT_EQ(numbered->downlabel()->fontSize(), 10.0f);
}

// A factor of 0, a negative factor or NaN is replaced by 1.2 on the first press and written back,
// while a positive factor is kept. The halfway check expects the scale to grow linearly over the
// 0.1-second zoom, for example 1.1 at 0.05 s with a factor of 1.2.
TEST_F(ZoomButtonTest, PressZoomsByTheFactorAndReleaseShrinksBack) {
    struct Case {
        const char* name;
        float zoomScale;
        float written;  // the factor after the first press
    };
    const std::vector<Case> cases = {
        {"unset", 0.0f, 1.2f},
        {"negative", -2.0f, 1.2f},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 1.2f},
        {"set", 1.5f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZoomButton* button = textButton();
        button->setZoomScale(c.zoomScale);
        press(button);
        EXPECT_EQ(button->zoomScale(), c.written);
        // The zoom action runs under its tag until it finishes, and it is then removed.
        ASSERT_NE(button->getActionByTag(ZoomButtonZoomTag), nullptr);
        run(0.05);
        EXPECT_NEAR(button->scale(), 1.0f + (c.written - 1.0f) * 0.5f, 1e-5);
        run(0.05);
        EXPECT_FLOAT_EQ(button->scale(), c.written);
        EXPECT_EQ(button->getActionByTag(ZoomButtonZoomTag), nullptr);

        // The shrink-back also takes 0.1 seconds and ends at the scale the button had before the
        // press.
        release(button);
        run(0.1);
        EXPECT_FLOAT_EQ(button->scale(), 1.0f);
    }
}

// The rest scale is 0.5. A second press during the shrink-back zooms from the recorded rest scale,
// not from the current one, so it ends at 0.5 × 1.2 = 0.6 and then shrinks back to exactly 0.5.
TEST_F(ZoomButtonTest, QuickPressesNeverChangeTheRestScale) {
    ZoomButton* button = textButton();
    button->setScale(0.5f);
    press(button);
    run(0.05);
    release(button);  // stops the zoom halfway and shrinks back
    run(0.025);
    EXPECT_GT(button->scale(), 0.5f);
    press(button);  // zooms again from the recorded rest scale
    run(0.1);
    EXPECT_FLOAT_EQ(button->scale(), 0.6f);
    release(button);
    run(0.1);
    EXPECT_FLOAT_EQ(button->scale(), 0.5f);
}

// Without a press no rest scale was recorded, and the scale stays at 1.
TEST_F(ZoomButtonTest, AReleaseWithoutAPressKeepsTheButtonAtItsSize) {
    ZoomButton* button = textButton();
    release(button);
    run(0.1);
    EXPECT_EQ(button->scale(), 1.0f);
}

// With dontZoom, a press starts no action and writes no factor, but black mode still tints the
// button grey until it is released.
TEST_F(ZoomButtonTest, BlackModeTintsWhilePressedEvenWithoutZoom) {
    ZoomButton* button = textButton();
    button->setDontZoom(true);
    button->setBlackMode(true);
    button->selected();
    EXPECT_EQ(button->color(), kGrey);
    EXPECT_EQ(button->getActionByTag(ZoomButtonZoomTag), nullptr);
    EXPECT_EQ(button->zoomScale(), 0.0f);
    button->unselected();
    run(0.1);
    EXPECT_EQ(button->color(), kWhite);
    EXPECT_EQ(button->scale(), 1.0f);
}

// Disabling sets the button's tint and greys the number. With the hide flag it also hides the
// number and every other child. Enabling undoes all of this in both cases.
TEST_F(ZoomButtonTest, DisablingTintsAndMayHideTheNumberAndStars) {
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hiding" : "showing");
        ZoomButton* button = levelButton(2);
        button->setHideUplabelDisabled(hide);
        std::vector<CCNode*> stars;
        // Unlike the level-button test, every child other than the image and the label is
        // collected here, not only sprites.
        for (CCNode* child : button->children()->objectsAs<CCNode>())
            if (child != button->normalImage() && child != button->uplabel()) stars.push_back(child);

        button->setIsEnabled(false);
        EXPECT_EQ(button->color(), kDisabled);
        EXPECT_EQ(button->uplabel()->color(), kGrey);
        EXPECT_EQ(button->uplabel()->visible(), !hide);
        for (CCNode* star : stars) EXPECT_EQ(star->visible(), !hide);

        button->setIsEnabled(true);
        EXPECT_EQ(button->color(), kWhite);
        EXPECT_EQ(button->uplabel()->color(), kWhite);
        EXPECT_TRUE(button->uplabel()->visible());
        for (CCNode* star : stars) EXPECT_TRUE(star->visible());
    }
}

// With a disabled image, disabling swaps the visible image and leaves the custom tint untouched.
TEST_F(ZoomButtonTest, ADisabledImageLeavesTintsAndLabelsAlone) {
    ZoomButton* button = createAutoreleased<ZoomButton>([](ZoomButton* b) {
        // Normal image board2.png, no text, disabled image board3.png, and no target for taps.
        return b->initWithNormalImage("board2.png", "", "board3.png", nullptr, Selector<Object*>());
    });
    button->setColor({10, 20, 30});
    button->setIsEnabled(false);
    EXPECT_EQ(button->color(), ccColor3B({10, 20, 30}));
    EXPECT_TRUE(button->disabledImage()->visible());
    EXPECT_FALSE(button->normalImage()->visible());
}

// A button without a label zooms like the others. A button with a selected image shows that image
// instead of zooming.
TEST_F(ZoomButtonTest, PlainButtonsZoomUnlessTheyHaveASelectedImage) {
    ZoomButton* plain = onStage(ZoomButton::itemWithNormalImage("board3.png", "", &taps, SEL(TapCounter, tapped)));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->uplabel(), nullptr);
    press(plain);
    run(0.1);
    EXPECT_FLOAT_EQ(plain->scale(), 1.2f);
    plain->setIsEnabled(false);
    EXPECT_EQ(plain->color(), kDisabled);

    ZoomButton* swapping =
        onStage(ZoomButton::itemWithNormalImage("board3.png", "board2.png", &taps, SEL(TapCounter, tapped)));
    swapping->selected();
    EXPECT_EQ(swapping->getActionByTag(ZoomButtonZoomTag), nullptr);
    EXPECT_TRUE(swapping->selectedImage()->visible());
    run(0.1);
    EXPECT_EQ(swapping->scale(), 1.0f);
    // 0.125 s is 5 frames: the shrink-back's zero-time first step plus its full 0.1 seconds.
    swapping->unselected();  // the shrink-back runs all the same, to the rest scale
    EXPECT_NE(swapping->getActionByTag(ZoomButtonZoomTag), nullptr);
    run(0.125);
    EXPECT_EQ(swapping->scale(), 1.0f);
}

// The menu's origin is the window's centre (240, 160), so the button at (100, -60) lies at (340,
// 100) in the window.
TEST_F(ZoomButtonTest, AMenuTouchZoomsTheButtonAndItsLiftActivatesIt) {
    ZoomButton* button = ZoomButton::itemFromNormalImage("board2.png", "Play", 14, &taps, SEL(TapCounter, tapped));
    button->setPosition({100, -60});  // in the menu, whose origin is the window's centre
    Ref<CCMenu> menu(CCMenu::menuWithItems({button}));
    menu->onEnter();
    const CGPoint onButton{240 + 100, 160 - 60};

    // Touching down selects the button through the menu. Since press() is not used here,
    // run(0.125) includes the zero-time first step of the zoom.
    Finger finger(director->touchDispatcher(), onButton);
    EXPECT_TRUE(button->isSelected());
    run(0.125);
    EXPECT_FLOAT_EQ(button->scale(), 1.2f);
    EXPECT_TRUE(taps.senders.empty());
    // Lifting the finger delivers exactly one tap, sent by the button, and starts the shrink-back.
    finger.lift();
    ASSERT_EQ(taps.senders.size(), 1u);
    EXPECT_EQ(taps.senders[0], button);
    EXPECT_NE(button->getActionByTag(ZoomButtonZoomTag), nullptr);  // the shrink-back is under way
    run(0.125);
    EXPECT_FLOAT_EQ(button->scale(), 1.0f);

    button->setIsEnabled(false);
    // A touch on the disabled button delivers no tap and starts no zoom.
    Finger refused(director->touchDispatcher(), onButton);
    refused.lift();
    EXPECT_EQ(taps.senders.size(), 1u);
    EXPECT_EQ(button->scale(), 1.0f);
    menu->onExit();
}

}  // namespace
