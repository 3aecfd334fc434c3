/*
 * Checks the layer family against a real shared director: touch registration and ordering in the
 * dispatcher, accelerometer delegation over the enter and exit calls, multiplex switching and
 * releasing, parallax child placement, and the colours, vertices and pixels of colour and gradient
 * layers. Each layer fixture swaps in a fresh director whose projection is reshaped to kWindow.
 * Both matrix stacks are saved before that and popped back when the director is released. Colour
 * layers also need the headless GL context, so their fixture takes a director only when a context
 * exists; PixelTarget saves the matrices before making its 8 x 4 target current and restores them
 * after it goes.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCLayerColor.h"
#include "engine/core/CCLayerGradient.h"
#include "engine/core/CCLayerMultiplex.h"
#include "engine/core/CCParallaxNode.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/core/CCTouchHandler.h"
#include "engine/core/MatrixStack.h"
#include "platform/foundation/Ref.h"
#include "platform/linux/gl/GLFunctions.h"
#include "platform/linux/ui/Accelerometer.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/PixelTarget.h"

namespace {

// Width 480 and height 320 in points; the touch test below flips view y against the 320.
constexpr CGSize kWindow{480, 320};

// Runs f with each of the model-view and projection stacks selected.
template <class F>
void forBothMatrixStacks(F f) {
    // Projection first, then model-view; the pushes and pops in WithDirector pair up because both
    // go through this same loop.
    for (uint32_t mode : {KM_GL_PROJECTION, KM_GL_MODELVIEW}) {
        matrixStackSelectMode(mode);
        f();
    }
}

// A fresh shared director with a window of kWindow, released after the test
// with its touch dispatcher; the matrices its projection loads are put back
// and the accelerometer is left without a delegate.
class WithDirector {
protected:
    // The stacks must exist before they can be pushed, and the push comes before the director is
    // created, so the matrices its reshapeProjection loads replace copies that releaseDirector can
    // pop back.
    void takeFreshDirector() {
        matrixStacksLazyInit();
        forBothMatrixStacks(matrixStackPushCurrent);
        CCDirector::purgeSharedDirector();
        director = CCDirector::sharedDirector();
        director->reshapeProjection(kWindow);
    }
    // The null check keeps a fixture that never took a director, such as a skipped colour test,
    // from popping matrices it never pushed.
    void releaseDirector() {
        if (!director) return;
        // The accelerometer is shared across tests, so no layer of this test may stay its delegate
        // once the director is gone.
        Accelerometer::sharedAccelerometer().setDelegate(nullptr);
        CCDirector::purgeSharedDirector();
        director = nullptr;
        forBothMatrixStacks(matrixStackPopCurrent);
    }

    // Valid only between takeFreshDirector and releaseDirector, since it reads through director.
    CCTouchDispatcher* dispatcher() const { return director->touchDispatcher(); }

    CCDirector* director = nullptr;
};

class LayerTest : public ::testing::Test, protected WithDirector {
protected:
    void SetUp() override { takeFreshDirector(); }
    void TearDown() override { releaseDirector(); }
};

// A layer that keeps the accelerometer samples it receives.
class TiltLayer : public CCLayer {
public:
    static Ref<TiltLayer> make() { return newObject<TiltLayer>(); }
    // Only the x component is kept, which is enough to tell the samples apart.
    void accelerometer(Accelerometer*, const Acceleration& acceleration) override { samples.push_back(acceleration.x); }
    std::vector<double> samples;
};

Ref<CCLayer> makeLayer() { return newObject<CCLayer>(); }

// The layer takes the director's window size, so an anchor of (0.5, 0.5) is half of 480 x 320 in
// points, (240, 160).
TEST_F(LayerTest, FillsTheWindowAnchoredAtItsCentre) {
    Ref<CCLayer> layer = makeLayer();

    EXPECT_EQ(layer->contentSize(), kWindow);
    EXPECT_EQ(layer->anchorPoint(), CGPointMake(0.5, 0.5));
    EXPECT_EQ(layer->anchorPointInPoints(), CGPointMake(240, 160));
    EXPECT_TRUE(layer->ignoreAnchorPointForPosition());
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_TRUE(layer->touchSwallow());
}

// Registration needs both conditions. Enabling before onEnter registers nothing, toggling while
// running removes and re-adds the handler, and onExit removes it. The default mode gives a
// standard handler at priority 0.
TEST_F(LayerTest, IsRegisteredForTouchesExactlyWhileRunningWithTouchEnabled) {
    Ref<CCLayer> layer = makeLayer();
    layer->setTouchEnabled(true);
    EXPECT_EQ(dispatcher()->findHandler(layer), nullptr);

    layer->onEnter();
    CCTouchHandler* handler = dispatcher()->findHandler(layer);
    ASSERT_NE(dynamic_cast<CCStandardTouchHandler*>(handler), nullptr);
    EXPECT_EQ(handler->priority(), 0);

    layer->setTouchEnabled(false);
    EXPECT_EQ(dispatcher()->findHandler(layer), nullptr);
    layer->setTouchEnabled(true);
    EXPECT_NE(dispatcher()->findHandler(layer), nullptr);

    layer->onExit();
    EXPECT_EQ(dispatcher()->findHandler(layer), nullptr);
}

TEST_F(LayerTest, ChangingPriorityModeOrSwallowingRegistersTheLayerAnew) {
    Ref<CCLayer> first = makeLayer();
    Ref<CCLayer> second = makeLayer();
    for (CCLayer* layer : {first.get(), second.get()}) {
        layer->setTouchEnabled(true);
        layer->onEnter();
    }
    // Equal priorities: the layer registered last is served first.
    EXPECT_EQ(dispatcher()->standardHandlers().front()->delegate(), second.get());

    // A lower value puts first ahead of second; the size of 2 shows the layer was registered again
    // rather than added a second time.
    first->setTouchPriority(-1);
    EXPECT_EQ(dispatcher()->standardHandlers().front()->delegate(), first.get());
    EXPECT_EQ(dispatcher()->standardHandlers().size(), 2u);

    // OneByOne moves the layer from the standard list to the targeted one, keeping priority -1 and
    // the default swallowing.
    first->setTouchMode(CCLayerTouchMode::OneByOne);
    auto* targeted = dynamic_cast<CCTargetedTouchHandler*>(dispatcher()->findHandler(first));
    ASSERT_NE(targeted, nullptr);
    EXPECT_TRUE(targeted->swallowsTouches());
    EXPECT_EQ(targeted->priority(), -1);
    EXPECT_EQ(dispatcher()->standardHandlers().size(), 1u);

    // Turning swallowing off registers the layer again, still as the one targeted handler.
    first->setTouchSwallow(false);
    targeted = dynamic_cast<CCTargetedTouchHandler*>(dispatcher()->findHandler(first));
    ASSERT_NE(targeted, nullptr);
    EXPECT_FALSE(targeted->swallowsTouches());
    EXPECT_EQ(dispatcher()->targetedHandlers().size(), 1u);
}

// A one-by-one layer that overrides no touch method still claims the touch it is offered at began.
TEST_F(LayerTest, AOneByOneLayerClaimsEveryTouchByDefault) {
    Ref<CCLayer> layer = makeLayer();
    layer->setTouchMode(CCLayerTouchMode::OneByOne);
    layer->setTouchEnabled(true);
    layer->onEnter();
    Ref<Touch> touch(Touch::touchAt({1, 1}, 0));
    const TouchSet touches(touch);
    const TouchEvent event(0, touches);

    dispatcher()->touchesBegan(touches, &event);

    auto* handler = static_cast<CCTargetedTouchHandler*>(dispatcher()->findHandler(layer));
    EXPECT_TRUE(handler->claimedTouches().contains(touch));
    layer->onExit();
}

// Worked numbers: the node's 40 x 20 box, anchored at (100, 50), spans x 80..120 and y 40..60. The
// view point (90, 275) is GL (90, 45) in the 320-high window, so the local point is (10, 5), and
// from the anchor at (20, 10) inside the box it is (-10, -5).
TEST_F(LayerTest, TouchesConvertFromTheViewIntoANodesSpace) {
    Ref<CCNode> node(CCNode::node());
    node->setContentSize({40, 20});
    node->setAnchorPoint({0.5, 0.5});
    node->setPosition({100, 50});
    // The 2D projection makes the view-to-GL conversion a plain y flip.
    director->setProjection(kCCDirectorProjection2D);
    // View points have their origin at the top left.
    Ref<Touch> touch(Touch::touchAt({90, 320 - 45}, 0));

    const CGPoint local = node->convertTouchToNodeSpace(touch);
    const CGPoint relativeToAnchor = node->convertTouchToNodeSpaceAR(touch);

    EXPECT_NEAR(local.x, 10, 1e-3);
    EXPECT_NEAR(local.y, 5, 1e-3);
    EXPECT_NEAR(relativeToAnchor.x, -10, 1e-3);
    EXPECT_NEAR(relativeToAnchor.y, -5, 1e-3);
}

// onEnter alone leaves the accelerometer free. The delegate is set when the enter transition
// finishes and cleared by onExit, after which samples no longer reach the layer.
TEST_F(LayerTest, TakesTheAccelerometerFromTheEndOfItsEnterTransitionUntilItExits) {
    Accelerometer& accelerometer = Accelerometer::sharedAccelerometer();
    Ref<TiltLayer> layer = TiltLayer::make();
    layer->setAccelerometerEnabled(true);

    layer->onEnter();
    EXPECT_EQ(accelerometer.delegate(), nullptr);
    layer->onEnterTransitionDidFinish();
    EXPECT_EQ(accelerometer.delegate(), layer.get());
    accelerometer.accelerate({0.25, 0, -1, 0});
    EXPECT_EQ(layer->samples, std::vector<double>{0.25});

    layer->onExitTransitionDidStart();
    layer->onExit();
    EXPECT_EQ(accelerometer.delegate(), nullptr);
    accelerometer.accelerate({0.5, 0, -1, 0});
    EXPECT_EQ(layer->samples.size(), 1u);
}

// Enabled before onEnter, the layer does not take the delegate; once running, re-enabling takes it
// without waiting for the transition to finish.
TEST_F(LayerTest, EnablingTheAccelerometerWhileRunningTakesItAtOnce) {
    Accelerometer& accelerometer = Accelerometer::sharedAccelerometer();
    Ref<TiltLayer> layer = TiltLayer::make();
    layer->setAccelerometerEnabled(true);
    EXPECT_EQ(accelerometer.delegate(), nullptr);
    layer->onEnter();
    layer->setAccelerometerEnabled(false);
    layer->setAccelerometerEnabled(true);
    EXPECT_EQ(accelerometer.delegate(), layer.get());
    layer->setAccelerometerEnabled(false);
    EXPECT_EQ(accelerometer.delegate(), nullptr);

    // The interval passes through as a float, so the accelerometer holds 0.05f widened, not the
    // double 0.05.
    layer->setAccelerometerInterval(0.05f);
    EXPECT_EQ(accelerometer.updateInterval(), static_cast<double>(0.05f));
    layer->onExit();
}

// The accelerometer holds one delegate: second took it last, yet first's exit clears it for both.
TEST_F(LayerTest, AnyAccelerometerLayerThatExitsClearsTheOneDelegate) {
    Ref<TiltLayer> first = TiltLayer::make();
    Ref<TiltLayer> second = TiltLayer::make();
    for (TiltLayer* layer : {first.get(), second.get()}) {
        layer->setAccelerometerEnabled(true);
        layer->onEnter();
        layer->onEnterTransitionDidFinish();
    }
    EXPECT_EQ(Accelerometer::sharedAccelerometer().delegate(), second.get());

    first->onExit();

    EXPECT_EQ(Accelerometer::sharedAccelerometer().delegate(), nullptr);
    second->onExit();
}

// Three layers fill slots 0 to 2; only the enabled one is a child.
TEST_F(LayerTest, MultiplexShowsOneLayerAndIgnoresSwitchesToLayersItDoesNotHold) {
    Ref<CCLayer> layers[] = {makeLayer(), makeLayer(), makeLayer()};
    CCArray* array = CCArray::array();
    for (const Ref<CCLayer>& layer : layers) array->addObject(layer);
    Ref<CCLayerMultiplex> multiplex(CCLayerMultiplex::layerWithArray(array));
    auto shown = [&] {
        EXPECT_EQ(multiplex->children()->count(), 1u);
        return multiplex->children()->objectAtIndex(0);
    };
    EXPECT_EQ(shown(), layers[0].get());

    // Switching removes the old child, so layer 0 loses its parent.
    multiplex->switchTo(2);
    EXPECT_EQ(shown(), layers[2].get());
    EXPECT_EQ(layers[0]->parent(), nullptr);

    // There is no slot 3, so layer 2 stays shown.
    multiplex->switchTo(3);
    EXPECT_EQ(shown(), layers[2].get());

    // Counted before the switch so the drop of two can be checked: the multiplex gives up layer 2
    // as its child and empties its slot.
    const uint32_t heldBefore = layers[2]->retainCount();
    multiplex->switchToAndReleaseMe(1);
    EXPECT_EQ(shown(), layers[1].get());
    EXPECT_EQ(multiplex->layers()[2], nullptr);
    // Given up both as the child and as the slot.
    EXPECT_EQ(layers[2]->retainCount(), heldBefore - 2);

    // Slot 2 is empty now, so this is a switch to a layer the multiplex no longer holds;
    // afterwards layer 1 is still shown and enabled.
    multiplex->switchTo(2);
    multiplex->switchToAndReleaseMe(1);
    EXPECT_EQ(shown(), layers[1].get());
    EXPECT_EQ(multiplex->enabledLayer(), 1u);
}

// The list ends at the null: c is never taken, and a, the first, is shown as the child.
TEST_F(LayerTest, MultiplexFromAListStopsAtTheFirstNull) {
    Ref<CCLayer> a = makeLayer(), b = makeLayer(), c = makeLayer();

    Ref<CCLayerMultiplex> multiplex(CCLayerMultiplex::layerWithLayers({a, b, nullptr, c}));

    EXPECT_EQ(multiplex->layers().size(), 2u);
    EXPECT_EQ(a->parent(), multiplex.get());
}

// No director here: visit needs only the matrix stacks, created on demand in SetUp. Each test gets
// a fresh parallax node and child.
class ParallaxTest : public ::testing::Test {
protected:
    void SetUp() override { matrixStacksLazyInit(); }

    Ref<CCParallaxNode> parallax{CCParallaxNode::node()};
    Ref<CCNode> child{CCNode::node()};
};

// The child keeps its world position at offset + ratio × parent position, 10 + 0.5 × -100 = -40,
// so inside a parent at -100 it sits at 60.
TEST_F(ParallaxTest, AChildMovesByItsRatioOfTheNodesMovement) {
    parallax->addChild(child, 1, CGPointMake(0.5, 0.5), CGPointMake(10, 0));
    EXPECT_EQ(child->position(), CGPointMake(10, 0));
    EXPECT_EQ(child->parent(), parallax.get());
    EXPECT_EQ(child->zOrder(), 1);

    parallax->setPosition({-100, 0});
    parallax->visit();

    EXPECT_EQ(child->position(), CGPointMake(60, 0));
}

// The parallax node reads its absolute position through its ancestors. At (-50, 20), the child
// goes to (50 - 25 + 10, -20 + 5) = (35, -15).
TEST_F(ParallaxTest, FollowsTheAbsolutePositionAndRepositionsOnlyWhenItChanged) {
    Ref<CCNode> ancestor(CCNode::node());
    ancestor->addChild(parallax);
    parallax->addChild(child, 0, CGPointMake(0.5, 0.25), CGPointMake(10, 0));
    ancestor->setPosition({-50, 20});
    parallax->visit();
    EXPECT_EQ(child->position(), CGPointMake(35, -15));

    // The absolute position has not changed, so visit leaves the hand-set position alone.
    child->setPosition({0, 0});
    parallax->visit();
    EXPECT_EQ(child->position(), CGPointMake(0, 0));

    // Absolute x is now -49, so the child's x is 49 - 24.5 + 10 = 34.5, while y stays -15.
    parallax->setPosition({1, 0});
    parallax->visit();
    EXPECT_EQ(child->position(), CGPointMake(34.5, -15));
}

// A child added without a ratio, with or without a tag, is not added at all.
TEST_F(ParallaxTest, ChildrenComeOnlyWithARatioAndLeaveWithTheirEntry) {
    parallax->addChild(CCNode::node(), 0, 7);
    parallax->addChild(CCNode::node());
    EXPECT_EQ(parallax->children(), nullptr);

    parallax->addChild(child, 0, CGPointMake(1, 1), CGPointZero);
    Ref<CCNode> other(CCNode::node());
    parallax->addChild(other, 0, CGPointMake(0, 0), CGPointZero);
    // Removing the child through its own call also drops its parallax entry, so only the entry for
    // other is left.
    child->removeFromParent();
    ASSERT_EQ(parallax->parallaxArray().size(), 1u);
    EXPECT_EQ(parallax->parallaxArray().front()->child(), other.get());

    parallax->removeAllChildrenWithCleanup(true);
    EXPECT_TRUE(parallax->parallaxArray().empty());
}

// Colour layers build GL programs, so they need a context.
class ColorLayerTest : public HeadlessGLTest, protected WithDirector {
protected:
    // A skipped test has no context, so it takes no director; TearDown's release then returns
    // early.
    void SetUp() override {
        HeadlessGLTest::SetUp();
        if (!IsSkipped()) takeFreshDirector();
    }
    void TearDown() override { releaseDirector(); }
};

// A tolerance of 1e-4 covers byte colours turned into floats, such as 128 / 255.
void expectColor(const ccColor4F& actual, const ccColor4F& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4);
    EXPECT_NEAR(actual.g, expected.g, 1e-4);
    EXPECT_NEAR(actual.b, expected.b, 1e-4);
    EXPECT_NEAR(actual.a, expected.a, 1e-4);
}

// Alpha 128 becomes 128 / 255, about 0.50196, on each of the four corners.
TEST_F(ColorLayerTest, CornersCarryTheDisplayedColourAndTheContentSize) {
    CCLayerColor* layer = CCLayerColor::layerWithColor({255, 0, 0, 128});

    EXPECT_EQ(layer->contentSize(), kWindow);
    for (int i = 0; i < 4; ++i) expectColor(layer->squareColors()[i], {1, 0, 0, 0.50196f});
    EXPECT_EQ(layer->blendFunc(), (ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));

    // Corners run bottom left, bottom right, top left, top right; the height stays the window's
    // 320.
    layer->changeWidth(100);
    const float xs[] = {0, 100, 0, 100}, ys[] = {0, 0, 320, 320};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(layer->squareVertices()[i].x, xs[i]);
        EXPECT_EQ(layer->squareVertices()[i].y, ys[i]);
    }

    // Colour and opacity both feed the corners, so full opacity with green gives (0, 1, 0, 1).
    layer->setOpacity(255);
    layer->setColor({0, 255, 0});
    expectColor(layer->squareColors()[3], {0, 1, 0, 1});
}

struct GradientCase {
    const char* name;
    CGPoint vector;
    bool compressed;
    // Weight of the start colour at bottom left, bottom right, top left, top right.
    std::array<float, 4> startWeights;
};

// With a red start and a blue end, each corner's red is its start weight and its blue is the rest.
// Uncompressed weights are symmetric about 0.5, so each pair sums to 1. Along the diagonal,
// compressed, the bottom left is all start, the top right is all end and the other two are even.
TEST_F(ColorLayerTest, GradientCornersMixStartAndEndByDirection) {
    const GradientCase cases[] = {
        {"down, compressed", {0, -1}, true, {0, 0, 1, 1}},
        {"down, plain", {0, -1}, false, {0.14645f, 0.14645f, 0.85355f, 0.85355f}},
        {"diagonal, compressed", {1, 1}, true, {1, 0.5f, 0.5f, 0}},
    };
    for (const GradientCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCLayerGradient* layer = CCLayerGradient::layerWithColor({255, 0, 0, 255}, {0, 0, 255, 255}, c.vector);
        layer->setCompressedInterpolation(c.compressed);
        for (int i = 0; i < 4; ++i) {
            const float w = c.startWeights[i];
            expectColor(layer->squareColors()[i], {w, 0, 1 - w, 1});
        }
    }
}

// A zero vector mixes in nothing; opacity 51 is 51 / 255 = 0.2.
TEST_F(ColorLayerTest, GradientWithoutDirectionIsThePlainStartColour) {
    CCLayerGradient* layer = CCLayerGradient::layerWithColor({255, 0, 0, 255}, {0, 0, 255, 255}, CGPointZero);
    layer->setOpacity(51);
    for (int i = 0; i < 4; ++i) expectColor(layer->squareColors()[i], {1, 0, 0, 0.2f});
}

// Keeps the projection and model-view matrices, restoring them when it goes.
class SavedMatrices {
public:
    // Projection is pushed before model-view; the destructor pops them in the same mode order,
    // since each stack is separate.
    SavedMatrices() {
        matrixStackSelectMode(KM_GL_PROJECTION);
        matrixStackPushCurrent();
        matrixStackSelectMode(KM_GL_MODELVIEW);
        matrixStackPushCurrent();
    }
    ~SavedMatrices() {
        matrixStackSelectMode(KM_GL_PROJECTION);
        matrixStackPopCurrent();
        matrixStackSelectMode(KM_GL_MODELVIEW);
        matrixStackPopCurrent();
    }
    SavedMatrices(const SavedMatrices&) = delete;
    SavedMatrices& operator=(const SavedMatrices&) = delete;
};

// An 8 x 4 target one point deep, current while it lives; the matrices it
// replaces come back afterwards.
class PixelTarget {
public:
    static constexpr int kWidth = 8, kHeight = 4;

    PixelTarget() : target_(kWidth, kHeight, 1) {}
    std::array<int, 4> pixel(int x, int y) const { return target_.rgba(x, y); }

private:
    // Declared before target_, so the matrices are saved before the target changes them and
    // restored only after it is destroyed.
    SavedMatrices saved_;
    GLPixelTarget target_;
};

// Only red, green and blue are compared, within 2 steps; alpha is not checked.
void expectPixelNear(const std::array<int, 4>& actual, const std::array<int, 4>& expected) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 2) << "channel " << i;
}

// A red layer at half alpha over the target's black gives red 128 inside its 4-pixel width and
// leaves pixel x 6 black. One visit is one draw call.
TEST_F(ColorLayerTest, DrawsItsRectangleBlendedOverWhatIsThere) {
    PixelTarget target;
    CCLayerColor* layer = CCLayerColor::layerWithColor({255, 0, 0, 128}, 4, PixelTarget::kHeight);
    const uint64_t drawsBefore = drawCallCounter;

    layer->visit();

    EXPECT_EQ(drawCallCounter, drawsBefore + 1);
    expectPixelNear(target.pixel(1, 1), {128, 0, 0, 255});
    expectPixelNear(target.pixel(6, 1), {0, 0, 0, 255});
}

// With the default direction, the start colour lands at the top row and the end colour at the
// bottom; the thresholds leave room for the interpolation across 4 rows.
TEST_F(ColorLayerTest, GradientDrawsFromStartToEndColour) {
    PixelTarget target;
    CCLayerGradient* layer = CCLayerGradient::layerWithColor({255, 0, 0, 255}, {0, 0, 255, 255});
    layer->changeWidth(PixelTarget::kWidth, PixelTarget::kHeight);

    layer->visit();

    const std::array<int, 4> top = target.pixel(3, PixelTarget::kHeight - 1);
    const std::array<int, 4> bottom = target.pixel(3, 0);
    EXPECT_GT(top[0], 200);
    EXPECT_LT(top[2], 55);
    EXPECT_LT(bottom[0], 55);
    EXPECT_GT(bottom[2], 200);
}

}  // namespace
