// The engine-drawn alert: its buttons and their indices, the layout on the
// window, touches taken from the scene beneath, one answer per alert, and
// dismissal from code.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/CCMenu.h"
#include "engine/render/CCLabelTTF.h"
#include "game/screens/kit/AlertView.h"
#include "game/screens/kit/ZoomButton.h"
#include "tests/game/screens/AlertSceneTest.h"
#include "tests/support/PixelTarget.h"

namespace {

// Keeps every index the alert hands its delegate, in order, and whether the alert still called
// itself showing at that moment; stillShowing starts true, so a delegate that is never called
// leaves it true.
class AnswerLog : public AlertViewDelegate {
public:
    void alertViewClickedButtonAtIndex(AlertView* alert, int64_t index) override {
        answers.push_back(index);
        stillShowing = alert->isShowing();
    }
    std::vector<int64_t> answers;
    bool stillShowing = true;
};

// The target of a scene button's selector; its count tells whether a touch got through to the
// scene beneath an alert.
class TapCounter : public Object {
public:
    void tapped(Object*) { ++taps; }
    int taps = 0;
};

// The node's box on the screen.
CGRect screenBox(CCNode* node) {
    // Converts the local origin and the far corner given by contentSize to world space and takes
    // the span between them; a node at world (100, 50) with a 40 x 20 content size and no scale
    // gives {100, 50, 40, 20}.
    const CGPoint origin = node->convertToWorldSpace({0, 0});
    const CGPoint corner = node->convertToWorldSpace({node->contentSize().width, node->contentSize().height});
    return {origin, {corner.x - origin.x, corner.y - origin.y}};
}

// Edges are inclusive, so a box that touches the window's border still counts as inside.
bool inside(const CGRect& inner, const CGRect& outer) {
    return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y &&
           inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width &&
           inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height;
}

// Comparisons are strict, so boxes that only share an edge do not overlap: {0,0,10,10} against
// {10,0,10,10} fails on 10 < 10.
bool overlap(const CGRect& a, const CGRect& b) {
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

using AlertViewTest = AlertSceneTest;

TEST_F(AlertViewTest, ButtonsKeepTheirIndicesAndFitTheWindow) {
    // Rounds of one, two and three buttons, each with its own log, so every layout and every index
    // scheme is checked.
    for (std::vector<std::string> others : {std::vector<std::string>{}, {"Rate Kestrova"}, {"Rate Kestrova", "Remind me later"}}) {
        SCOPED_TRACE(others.size());
        AnswerLog log;
        AlertView* alert = AlertView::alertWithTitle(
            "Rate 5 stars to get 100 coins?",
            "If you enjoy using Kestrova, would you mind taking a moment to rate it? It won't take more than a "
            "minute. Thanks for your support!",
            &log, "No, Thanks", others);
        ASSERT_TRUE(alert->show());
        EXPECT_EQ(alert->numberOfButtons(), static_cast<int64_t>(others.size() + 1));
        // The cancel button is always index 0, and the other titles follow from index 1 in the
        // order given.
        EXPECT_EQ(alert->cancelButtonIndex(), 0);
        EXPECT_EQ(alert->buttonTitleAtIndex(0), "No, Thanks");
        for (std::size_t i = 0; i < others.size(); ++i) EXPECT_EQ(alert->buttonTitleAtIndex(i + 1), others[i]);
        // One past the last index answers null rather than a button.
        EXPECT_EQ(alert->buttonAtIndex(alert->numberOfButtons()), nullptr);

        const CGRect window{{0, 0}, kMenuTestWindow};
        // Every button and every label directly under the alert must lie in the 480 x 320 window,
        // and no two may overlap, so the long message must not run into the buttons.
        std::vector<CGRect> boxes;
        for (int64_t i = 0; i < alert->numberOfButtons(); ++i) boxes.push_back(screenBox(alert->buttonAtIndex(i)));
        for (CCNode* child : alert->children()->objectsAs<CCNode>())
            if (dynamic_cast<CCLabelTTF*>(child)) boxes.push_back(screenBox(child));
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_TRUE(inside(boxes[i], window)) << "box " << i;
            for (std::size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(overlap(boxes[i], boxes[j])) << i << " " << j;
        }
        // Tapping the last button answers its index and takes the alert down, which is why no
        // alert is left once all rounds are done.
        tap(alert->buttonAtIndex(alert->numberOfButtons() - 1));
        EXPECT_EQ(log.answers, std::vector<int64_t>{alert->numberOfButtons() - 1});
    }
    EXPECT_TRUE(alertsShown().empty());
}

TEST_F(AlertViewTest, TakesEveryTouchFromTheSceneBeneathAndAnswersOnce) {
    TapCounter beneath;
    ZoomButton* sceneButton = ZoomButton::itemFromNormalImage("board2.png", "Menu", 14, &beneath, SEL(TapCounter, tapped));
    sceneButton->setPosition({-200, -140});  // the bottom-left corner, outside the alert's panel
    scene->addChild(CCMenu::menuWithItems({sceneButton}));
    // This first tap shows the button takes touches with no alert up, so the unchanged count later
    // on comes from the alert.
    tap(sceneButton);
    ASSERT_EQ(beneath.taps, 1);

    AnswerLog log;
    AlertView* alert = AlertView::alertWithTitle("Error!", "The store cannot be reached.", &log, "OK", {});
    alert->show();
    // A second show adds no second alert.
    alert->show();
    EXPECT_EQ(alertsShown().size(), 1u);
    // This tap lands outside the panel, yet the alert still keeps it from the scene.
    tap(sceneButton);
    EXPECT_EQ(beneath.taps, 1);
    EXPECT_TRUE(alert->isShowing());

    ZoomButton* ok = alert->buttonAtIndex(0);
    // The box is taken before the tap because the alert is gone afterwards; the later tap at the
    // same screen point checks that a removed alert answers nothing.
    const CGRect okBox = screenBox(ok);
    tap(ok);
    EXPECT_EQ(log.answers, std::vector<int64_t>{0});
    EXPECT_FALSE(log.stillShowing) << "the alert is gone before the delegate hears";
    tapAt({okBox.origin.x + okBox.size.width / 2, okBox.origin.y + okBox.size.height / 2});
    EXPECT_EQ(log.answers.size(), 1u);
    // Dismissing from code after the alert has already answered adds no answer.
    alert->dismissWithClickedButtonIndex(-1, false);
    EXPECT_EQ(log.answers.size(), 1u);
    tap(sceneButton);
    EXPECT_EQ(beneath.taps, 2);
}

TEST_F(AlertViewTest, CodeMayDismissItAndASceneThatGoesTakesItAlong) {
    AnswerLog log;
    // The Ref keeps the alert alive after it leaves the scene, so isShowing can still be asked.
    Ref<AlertView> alert(AlertView::alertWithTitle("Success!", "Thanks for your purchase!", &log, "OK", {}));
    alert->show();
    // A dismissal from code tells the delegate -1, the index passed in.
    alert->dismissWithClickedButtonIndex(-1, false);
    EXPECT_EQ(log.answers, std::vector<int64_t>{-1});
    EXPECT_FALSE(alert->isShowing());
    EXPECT_TRUE(alertsShown().empty());

    Ref<AlertView> second(AlertView::alertWithTitle("Success!", "Thanks for your purchase!", &log, "OK", {}));
    second->show();
    // Taking the alert off with its scene counts as no longer showing and calls no delegate.
    scene->removeChild(second, true);
    EXPECT_FALSE(second->isShowing());
    EXPECT_EQ(log.answers.size(), 1u) << "a scene change answers nothing";
}

TEST_F(AlertViewTest, DrawsAPanelOverADimmedScreen) {
    // With no delegate, the alert is only drawn.
    AlertView* alert = AlertView::alertWithTitle("Error!", "The store cannot be reached.", nullptr, "OK", {});
    alert->show();
    GLPixelTarget target(480, 320, 1024);
    ASSERT_TRUE(target.complete());
    gl().ClearColor(1, 1, 1, 1);
    gl().Clear(GL_COLOR_BUFFER_BIT);
    // The scene is drawn over a white clear, so the corner pixel reads what the dimming leaves of
    // white: half of 255 is about 127.
    scene->visit();
    const std::array<int, 4> corner = target.rgba(2, 2);
    EXPECT_NEAR(corner[0], 127, 2) << "white dimmed by half";
    const CGRect okBox = screenBox(alert->buttonAtIndex(0));
    // At x = 240, the middle of the 480-wide target, four pixels above the OK button's top edge,
    // which should fall on the panel itself.
    const std::array<int, 4> panel = target.rgba(240, static_cast<int>(okBox.origin.y + okBox.size.height) + 4);
    EXPECT_LT(panel[0], 80) << "the dark panel";
}

}  // namespace
