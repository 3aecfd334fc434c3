#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/CCClippingNode.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCDrawNode.h"
#include "engine/core/CCDrawingPrimitives.h"
#include "engine/core/CCLayerColor.h"
#include "engine/core/MatrixStack.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/PixelTarget.h"

namespace {

// A 16 x 16 target, with or without an 8-bit stencil, one point deep.
class PixelTarget : public GLPixelTarget {
public:
    static constexpr int kSize = 16;

    explicit PixelTarget(bool withStencil) : GLPixelTarget(kSize, kSize, 1, withStencil) {}
};

constexpr std::array<int, 3> kBlack{0, 0, 0};
constexpr std::array<int, 3> kRed{255, 0, 0};
constexpr std::array<int, 3> kWhite{255, 255, 255};

class DrawingTest : public HeadlessGLTest {
protected:
    void TearDown() override {
        // The primitives' program belongs to this suite's context.
        drawingPrimitivesFree();
    }
};

// Process-wide state that is set on first use (the draw colour, the stencil
// bits) is checked in a fresh copy of this test program, which runs only the
// current test and exits with 0 when the check holds.
void expectInFreshProcess(const std::function<bool()>& check) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Leave at once: the child's GL objects and pools need no teardown.
    EXPECT_EXIT(std::_Exit(check() ? 0 : 1), testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

// A solid layer of the given size at the given position.
CCLayerColor* rectangle(const ccColor4B& color, CGRect rect) {
    CCLayerColor* layer = CCLayerColor::layerWithColor(color, static_cast<float>(rect.size.width),
                                                       static_cast<float>(rect.size.height));
    layer->setPosition(rect.origin);
    return layer;
}

// ---- Primitives

TEST_F(DrawingTest, OutlineIsAStripWhenOpenAndALoopWhenClosedInTheDrawColour) {
    // (2.5, 2.5) -> (13.5, 2.5) -> (13.5, 13.5); closing adds the diagonal back.
    const CGPoint points[] = {{2.5, 2.5}, {13.5, 2.5}, {13.5, 13.5}};
    gl().LineWidth(1);
    setDrawColor(1, 0, 0, 1);
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        PixelTarget target(false);
        const uint64_t drawsBefore = drawCallCounter;

        drawPolygonOutline(points, 3, closed);

        EXPECT_EQ(drawCallCounter, drawsBefore + 1);
        EXPECT_EQ(target.pixel(7, 2), kRed);
        EXPECT_EQ(target.pixel(13, 8), kRed);
        EXPECT_EQ(target.pixel(8, 8), closed ? kRed : kBlack);
        EXPECT_EQ(target.pixel(3, 12), kBlack);
    }
}

TEST_F(DrawingTest, OutlineIsOpaqueWhiteBeforeAnyColourIsSet) {
    expectInFreshProcess([] {
        PixelTarget target(false);
        const CGPoint points[] = {{0, 4.5}, {16, 4.5}};
        drawPolygonOutline(points, 2, false);
        return target.pixel(8, 4) == kWhite;
    });
}

TEST_F(DrawingTest, OutlineDrawsAgainAfterThePrimitivesAreFreed) {
    const CGPoint points[] = {{0, 4.5}, {16, 4.5}};
    setDrawColor(0, 0, 1, 1);
    PixelTarget target(false);
    drawPolygonOutline(points, 2, false);
    drawingPrimitivesFree();
    gl().Clear(GL_COLOR_BUFFER_BIT);

    drawPolygonOutline(points, 2, false);

    EXPECT_EQ(target.pixel(8, 4), (std::array<int, 3>{0, 0, 255}));
}

// ---- Draw node geometry

struct ExpectedVertex {
    float x, y, u, v;
};

void expectVertices(const CCDrawNode* node, int32_t first, const std::vector<ExpectedVertex>& expected) {
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "vertex " << first + static_cast<int32_t>(i));
        const ccV2F_C4B_T2F& actual = node->buffer()[first + static_cast<int32_t>(i)];
        EXPECT_FLOAT_EQ(actual.vertices.x, expected[i].x);
        EXPECT_FLOAT_EQ(actual.vertices.y, expected[i].y);
        EXPECT_FLOAT_EQ(actual.texCoords.u, expected[i].u);
        EXPECT_FLOAT_EQ(actual.texCoords.v, expected[i].v);
    }
}

void expectAllFinite(const CCDrawNode* node) {
    for (int32_t i = 0; i < node->bufferCount(); ++i) {
        const ccV2F_C4B_T2F& v = node->buffer()[i];
        EXPECT_TRUE(std::isfinite(v.vertices.x) && std::isfinite(v.vertices.y) && std::isfinite(v.texCoords.u) &&
                    std::isfinite(v.texCoords.v))
            << "vertex " << i;
    }
}

TEST_F(DrawingTest, DotIsASquareOfTwoTrianglesOnTheUnitDisc) {
    CCDrawNode* node = CCDrawNode::node();

    node->drawDot({10, 10}, 2, {1, 0.5f, 0, 1});

    ASSERT_EQ(node->bufferCount(), 6);
    expectVertices(node, 0, {{8, 8, -1, -1}, {8, 12, -1, 1}, {12, 12, 1, 1}, {8, 8, -1, -1}, {12, 12, 1, 1},
                             {12, 8, 1, -1}});
    for (int i = 0; i < 6; ++i) EXPECT_EQ(node->buffer()[i].colors, (ccColor4B{255, 127, 0, 255}));
}

TEST_F(DrawingTest, SegmentIsABodyAndTwoRoundCaps) {
    CCDrawNode* node = CCDrawNode::node();
    node->drawDot({0, 0}, 1, {1, 1, 1, 1});

    node->drawSegmentFrom({0, 0}, {10, 0}, 1, {1, 1, 1, 1});

    ASSERT_EQ(node->bufferCount(), 24);
    // n = (0, 1), t = (-1, 0); the cap at the end, the body, the cap at the start.
    const ExpectedVertex p0{11, -1, 1, -1}, p1{11, 1, 1, 1}, p2{10, -1, 0, -1}, p3{10, 1, 0, 1};
    const ExpectedVertex p4{0, -1, 0, -1}, p5{0, 1, 0, 1}, p6{-1, -1, -1, -1}, p7{-1, 1, -1, 1};
    expectVertices(node, 6, {p0, p1, p2, p3, p1, p2, p3, p4, p2, p3, p4, p5, p6, p4, p5, p6, p7, p5});
}

TEST_F(DrawingTest, SegmentWithoutLengthAddsNothing) {
    CCDrawNode* node = CCDrawNode::node();

    node->drawSegmentFrom({3, 4}, {3, 4}, 1, {1, 1, 1, 1});

    EXPECT_EQ(node->bufferCount(), 0);
}

// Clockwise, so the extrusion offsets point outwards: (0, 0) moves by
// (-1, -1), (0, 4) by (-1, 2.414), (4, 0) by (2.414, -1) per unit.
const CGPoint kTriangle[] = {{0, 0}, {0, 4}, {4, 0}};

TEST_F(DrawingTest, PolygonWithoutBorderIsAnInsetFillWithAHalfPointFringe) {
    CCDrawNode* node = CCDrawNode::node();
    const ccColor4F fill{0, 1, 0, 1};

    node->drawPolyWithVerts(kTriangle, 3, fill, 0, {1, 1, 1, 1});

    ASSERT_EQ(node->bufferCount(), 21);
    // Fill first, each corner moved inwards by half its offset.
    expectVertices(node, 0, {{0.5f, 0.5f, 0, 0}});
    // Edge (0, 0) -> (0, 4), normal (-1, 0): inner (0, 0) tex, outer the normal.
    expectVertices(node, 3, {{0.5f, 0.5f, 0, 0}});
    expectVertices(node, 7, {{-0.5f, -0.5f, -1, 0}});
    for (int i = 0; i < 21; ++i) EXPECT_EQ(node->buffer()[i].colors, (ccColor4B{0, 255, 0, 255}));
}

TEST_F(DrawingTest, PolygonWithBorderIsAFullFillAndABorderOfItsWidth) {
    CCDrawNode* node = CCDrawNode::node();

    node->drawPolyWithVerts(kTriangle, 3, {0, 1, 0, 1}, 1, {1, 0, 0, 1});

    ASSERT_EQ(node->bufferCount(), 21);
    expectVertices(node, 0, {{0, 0, 0, 0}});
    EXPECT_EQ(node->buffer()[0].colors, (ccColor4B{0, 255, 0, 255}));
    // Edge (0, 0) -> (0, 4): inner vertices carry -n, outer ones n.
    expectVertices(node, 3, {{1, 1, 1, 0}});
    expectVertices(node, 7, {{-1, -1, -1, 0}});
    for (int i = 3; i < 21; ++i) EXPECT_EQ(node->buffer()[i].colors, (ccColor4B{255, 0, 0, 255}));
}

TEST_F(DrawingTest, PolygonCornersWithoutDirectionAreLeftOut) {
    struct Case {
        const char* name;
        std::vector<CGPoint> points;
        int32_t vertices;
    };
    const Case cases[] = {
        {"repeated point", {{0, 0}, {0, 4}, {0, 4}, {4, 0}}, 21},
        {"closing point repeats the first", {{0, 0}, {0, 4}, {4, 0}, {0, 0}}, 21},
        {"spike out and back", {{0, 0}, {0, 4}, {0, 6}, {0, 4}, {4, 0}}, 21},
        {"two points", {{0, 0}, {4, 4}}, 0},
        {"all on one point", {{1, 1}, {1, 1}, {1, 1}}, 0},
        {"square", {{0, 0}, {0, 4}, {4, 4}, {4, 0}}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCDrawNode* node = CCDrawNode::node();
        node->drawPolyWithVerts(c.points.data(), static_cast<uint32_t>(c.points.size()), {1, 1, 1, 1}, 0,
                                {0, 0, 0, 0});
        EXPECT_EQ(node->bufferCount(), c.vertices);
        expectAllFinite(node);
    }
}

TEST_F(DrawingTest, BufferGrowsByTheLargerOfItsCapacityAndTheRequestAndClearKeepsIt) {
    CCDrawNode* node = CCDrawNode::node();
    EXPECT_EQ(node->bufferCapacity(), 512u);

    node->ensureCapacity(512);
    EXPECT_EQ(node->bufferCapacity(), 512u);
    node->ensureCapacity(600);
    EXPECT_EQ(node->bufferCapacity(), 1112u);

    for (int i = 0; i < 200; ++i) node->drawDot({0, 0}, 1, {1, 1, 1, 1});
    EXPECT_EQ(node->bufferCount(), 1200);
    EXPECT_EQ(node->bufferCapacity(), 2224u);
    node->clear();
    EXPECT_EQ(node->bufferCount(), 0);
    EXPECT_EQ(node->bufferCapacity(), 2224u);
}

TEST_F(DrawingTest, DrawNodeDrawsRoundDotsInOneCallAndUploadsOnlyAfterAChange) {
    PixelTarget target(false);
    CCDrawNode* node = CCDrawNode::node();
    node->drawDot({8, 8}, 6, {1, 0, 0, 1});
    GLCallCounter<&GLFunctions::BufferData> uploads;
    const uint64_t drawsBefore = drawCallCounter;

    node->visit();
    node->visit();

    EXPECT_EQ(drawCallCounter, drawsBefore + 2);
    EXPECT_EQ(uploads.calls(), 1);
    EXPECT_GT(target.pixel(8, 8)[0], 240);
    // The square's corner lies outside the disc.
    EXPECT_LT(target.pixel(2, 2)[0], 16);

    node->drawDot({1, 14}, 1, {1, 0, 0, 1});
    node->visit();
    EXPECT_EQ(uploads.calls(), 2);
}

// ---- Clipping node

// The left half of the target, where the stencil draws.
constexpr CGRect kLeftHalf{{0, 0}, {8, 16}};
constexpr CGRect kRightHalf{{8, 0}, {8, 16}};
constexpr CGRect kBottomHalf{{0, 0}, {16, 8}};
constexpr CGRect kWhole{{0, 0}, {16, 16}};

// Every clipping test draws into a framebuffer with stencil, made before any
// clipping node: the first one made in the process reads the stencil bits.
class ClippingTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        if (IsSkipped()) return;
        target_.emplace(true);
        ASSERT_TRUE(target_->complete());
    }
    void TearDown() override {
        target_.reset();
        DrawingTest::TearDown();
    }
    const PixelTarget& target() const { return *target_; }

private:
    std::optional<PixelTarget> target_;
};

// A clipping node whose only child fills the target in red.
CCClippingNode* clipperOverRed(CCNode* stencil) {
    CCClippingNode* clipper = CCClippingNode::clippingNodeWithStencil(stencil);
    clipper->addChild(rectangle({255, 0, 0, 255}, kWhole));
    return clipper;
}

TEST_F(ClippingTest, ClippingNodeDrawsItsChildrenOnlyInsideOrInvertedOutsideItsStencil) {
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "plain");
        gl().Clear(GL_COLOR_BUFFER_BIT);
        CCClippingNode* clipper = clipperOverRed(rectangle({255, 255, 255, 255}, kLeftHalf));
        clipper->setInverted(inverted);

        clipper->visit();

        EXPECT_EQ(target().pixel(3, 8), inverted ? kBlack : kRed);
        EXPECT_EQ(target().pixel(12, 8), inverted ? kRed : kBlack);
        // Inverted, the left half stays black: the stencil itself draws no
        // colour. Afterwards the stencil test is off and nothing is clipped.
        EXPECT_FALSE(gl().IsEnabled(GL_STENCIL_TEST));
        rectangle({0, 0, 255, 255}, kWhole)->visit();
        EXPECT_EQ(target().pixel(3, 8), (std::array<int, 3>{0, 0, 255}));
        EXPECT_EQ(target().pixel(12, 8), (std::array<int, 3>{0, 0, 255}));
    }
}

TEST_F(ClippingTest, ClippingNodeWithoutVisibleStencilDrawsNothingOrInvertedEverything) {
    CCLayerColor* hidden = rectangle({255, 255, 255, 255}, kLeftHalf);
    hidden->setVisible(false);
    struct Case {
        const char* name;
        CCNode* stencil;
        bool inverted;
        std::array<int, 3> expected;
    };
    const Case cases[] = {
        {"no stencil", nullptr, false, kBlack},
        {"no stencil, inverted", nullptr, true, kRed},
        {"hidden stencil", hidden, false, kBlack},
        {"hidden stencil, inverted", hidden, true, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gl().Clear(GL_COLOR_BUFFER_BIT);
        CCClippingNode* clipper = clipperOverRed(c.stencil);
        clipper->setInverted(c.inverted);

        clipper->visit();

        EXPECT_EQ(target().pixel(3, 8), c.expected);
        EXPECT_EQ(target().pixel(12, 8), c.expected);
    }
}

TEST_F(ClippingTest, NestedClippingNodesDrawOnlyInsideBothStencils) {
    CCClippingNode* outer = CCClippingNode::clippingNodeWithStencil(rectangle({255, 255, 255, 255}, kLeftHalf));
    outer->addChild(clipperOverRed(rectangle({255, 255, 255, 255}, kBottomHalf)));

    outer->visit();

    EXPECT_EQ(target().pixel(3, 3), kRed);
    EXPECT_EQ(target().pixel(12, 3), kBlack);
    EXPECT_EQ(target().pixel(3, 12), kBlack);
    EXPECT_EQ(target().pixel(12, 12), kBlack);

    // Both layers are released: a second visit clips the same way.
    gl().Clear(GL_COLOR_BUFFER_BIT);
    outer->visit();
    EXPECT_EQ(target().pixel(3, 3), kRed);
    EXPECT_EQ(target().pixel(12, 3), kBlack);
}

TEST_F(ClippingTest, ClippingNodeRunsItsStencilWithItself) {
    CCLayerColor* stencil = rectangle({255, 255, 255, 255}, kLeftHalf);
    CCClippingNode* clipper = CCClippingNode::clippingNodeWithStencil(stencil);

    clipper->onEnter();
    EXPECT_TRUE(stencil->isRunning());
    clipper->onExit();
    EXPECT_FALSE(stencil->isRunning());
}

// The stencil bits are read once per process, by the first clipping node.
TEST_F(DrawingTest, ClippingNodeOnAFramebufferWithoutStencilClipsNothing) {
    expectInFreshProcess([] {
        PixelTarget target(false);
        CCClippingNode* clipper = CCClippingNode::clippingNodeWithStencil(rectangle({255, 255, 255, 255}, kLeftHalf));
        clipper->addChild(rectangle({255, 0, 0, 255}, kRightHalf));
        clipper->visit();
        // The child shows outside the stencil, and the stencil draws nothing.
        return target.pixel(12, 8) == kRed && target.pixel(3, 8) == kBlack;
    });
}

}  // namespace
