/*
 * Tests grid meshes, the grid actions that install them on nodes, and the amplitude actions that
 * scale an effect's strength. The plain mesh shares its points between neighbouring cells and
 * numbers them up each column, while the tiled mesh gives every tile four vertices of its own.
 * Grid actions install a grid when they start; CCReuseGrid and CCStopGrid then keep or deactivate
 * it, and a mismatched pending reuse raises an EngineException. A capture test draws a node
 * through the mesh at scales 1 and 2 and reads pixels back. The amplitude tests need no GL.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/CCActionGrid.h"
#include "engine/actions/CCActionGrid3D.h"
#include "engine/actions/CCGrabber.h"
#include "engine/actions/CCGrid.h"
#include "engine/core/CCLayerColor.h"
#include "engine/core/CCNode.h"
#include "engine/render/CCTexture2D.h"
#include "platform/foundation/EngineException.h"
#include "platform/foundation/Ref.h"
#include "tests/engine/actions/ActionTestSupport.h"
#include "tests/engine/actions/GridTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PixelTarget.h"

namespace {

// EXPECT_FLOAT_EQ allows a few units in the last place, so coordinates computed by division, such
// as 0.75, still match.
void expectVertex(const ccVertex3F& v, float x, float y, float z) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

// Only an EngineException is caught, and its name and reason must match exactly. Any other
// exception escapes and fails the test. A call that does not throw records a failure but lets the
// test go on.
void expectRaises(const std::function<void()>& call, const std::string& name, const std::string& reason) {
    try {
        call();
        ADD_FAILURE() << "no exception, expected " << name;
    } catch (const EngineException& e) {
        EXPECT_EQ(e.name(), name);
        EXPECT_EQ(e.reason(), reason);
    }
}

// The pixel buffer is zero-filled with four bytes per pixel whatever the format. The content size
// is separate from the pixel size, so texture coordinates come out as content divided by pixels.
// The lambda captures the buffer by reference, and the buffer outlives the call.
Ref<CCTexture2D> makeTexture(TexturePixelFormat format, uint64_t wide, uint64_t high, CGSize content) {
    std::vector<uint8_t> pixels(wide * high * 4);
    return newObject<CCTexture2D>(
        [&](CCTexture2D* t) { return t->initWithData(pixels.data(), format, wide, high, content); });
}

using GridMeshTest = GridGLTest;

TEST_F(GridMeshTest, SharedVertexMeshNumbersPointsUpEachColumn) {
    Ref<CCTexture2D> texture = makeTexture(kCCTexture2DPixelFormat_RGBA8888, 64, 64, {48, 32});
    CCGrid3D* grid = CCGrid3D::gridWithSize({1, 1}, texture.get(), false);
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->active());
    EXPECT_EQ(grid->step(), (CGPoint{48, 32}));
    // With points numbered x * (rows + 1) + y, point (1, 0) is 2, so the single cell's two
    // triangles are 0-2-1 and 2-3-1.
    EXPECT_EQ(grid->indices(), (std::vector<uint16_t>{0, 2, 1, 2, 3, 1}));
    ASSERT_EQ(grid->vertices().size(), 4u);
    expectVertex(grid->vertices()[0], 0, 0, 0);
    expectVertex(grid->vertices()[1], 0, 32, 0);
    expectVertex(grid->vertices()[2], 48, 0, 0);
    expectVertex(grid->vertices()[3], 48, 32, 0);
    // Texture coordinates pick the content region of the 64 x 64 texture.
    EXPECT_FLOAT_EQ(grid->texCoordinates()[6], 0.75f);
    EXPECT_FLOAT_EQ(grid->texCoordinates()[7], 0.5f);
    EXPECT_NE(grid->description().find("| Dimensions = 1x1>"), std::string::npos);

    // Out-of-grid positions read zeros and are not written.
    grid->setVertex({2, 0}, {9, 9, 9});
    // A 1x1 grid has points only at x = 0 and 1, so (2, 0) and (-1, 0) both fall outside.
    expectVertex(grid->vertex({2, 0}), 0, 0, 0);
    expectVertex(grid->vertex({-1, 0}), 0, 0, 0);
}

TEST_F(GridMeshTest, TiledMeshGivesEachTileFourVertices) {
    Ref<CCTexture2D> texture = makeTexture(kCCTexture2DPixelFormat_RGBA8888, 64, 64, {60, 60});
    CCTiledGrid3D* grid = CCTiledGrid3D::gridWithSize({2, 3}, texture.get(), false);
    ASSERT_NE(grid, nullptr);
    // Six tiles of four vertices each give 24 vertices.
    ASSERT_EQ(grid->vertices().size(), 24u);
    // The tile at (1, 0) is tile 3: vertices 12 to 15.
    expectVertex(grid->vertices()[12], 30, 0, 0);
    expectVertex(grid->vertices()[15], 60, 20, 0);
    const ccQuad3 quad = grid->tile({1, 0});
    expectVertex(quad.bl, 30, 0, 0);
    expectVertex(quad.tr, 60, 20, 0);
    // Each tile owns six indices, so tile 3 uses entries 18 to 23.
    EXPECT_EQ(std::vector<uint16_t>(grid->indices().begin() + 18, grid->indices().begin() + 24),
              (std::vector<uint16_t>{12, 13, 14, 13, 14, 15}));

    // The quad's corners are given in the order bl, br, tl, tr, so tl receives {3, 3, 3}.
    grid->setTile({1, 0}, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}});
    expectVertex(grid->tile({1, 0}).tl, 3, 3, 3);
    // The original tile keeps the unmoved position even after the current tile is edited.
    expectVertex(grid->originalTile({1, 0}).tl, 30, 20, 0);
    // Column 2 lies outside a grid two tiles wide, so it reads as zeros.
    expectVertex(grid->tile({2, 0}).bl, 0, 0, 0);
}

TEST_F(GridMeshTest, FlippingRebuildsTheMeshOnlyOnChange) {
    Ref<CCTexture2D> texture = makeTexture(kCCTexture2DPixelFormat_RGBA8888, 64, 64, {64, 40});
    CCGrid3D* grid = CCGrid3D::gridWithSize({1, 1}, texture.get(), false);
    grid->setVertex({0, 0}, {5, 5, 5});
    // Setting the flip state it already has leaves the edited vertex in place.
    grid->setIsTextureFlipped(false);
    expectVertex(grid->vertex({0, 0}), 5, 5, 5);

    // A real change of flip state rebuilds the mesh, which drops the earlier edit.
    grid->setIsTextureFlipped(true);
    expectVertex(grid->vertex({0, 0}), 0, 0, 0);
    // Point 0 at y = 0 now samples v = (40 - 0) / 64.
    EXPECT_FLOAT_EQ(grid->texCoordinates()[1], 40.0f / 64);
}

TEST_F(GridMeshTest, RefusesSizesOutsideTheVertexNumbering) {
    // The refused sizes are zero, negative, fractional and oversized.
    const CGSize refused[] = {{0, 1}, {1, -2}, {1.5, 2}, {200, 100}, {255, 255}, {1, 40000}};
    for (CGSize size : refused) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        // A LogCapture is created per iteration, so each refused size must log a line of its own.
        LogCapture log;
        EXPECT_EQ(CCGrid3D::gridWithSize(size), nullptr);
        EXPECT_EQ(CCTiledGrid3D::gridWithSize(size), nullptr);
        EXPECT_FALSE(log.lines().empty());
    }
    EXPECT_NE(CCTiledGrid3D::gridWithSize({128, 128}), nullptr);
    EXPECT_NE(CCGrid3D::gridWithSize({255, 1}), nullptr);
}

struct CaptureCase {
    double scale;
    uint64_t side;
    TexturePixelFormat format;
};

TEST_F(GridMeshTest, CaptureTextureIsTheWindowInPixelsRoundedToPowersOfTwo) {
    // 480 x 320 points become 480 x 320 pixels at scale 1, rounded up to 512 on both sides. At
    // scale 2 they become 960 x 640, rounded up to 1024.
    const CaptureCase cases[] = {
        {1, 512, kCCTexture2DPixelFormat_RGBA8888},
        {2, 1024, kCCTexture2DPixelFormat_RGBA8888},
    };
    for (const CaptureCase& c : cases) {
        SCOPED_TRACE(c.scale);
        useScale(c.scale);
        CCGrid3D* grid = CCGrid3D::gridWithSize({4, 2});
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->texture()->pixelsWide(), c.side);
        EXPECT_EQ(grid->texture()->pixelsHigh(), c.side);
        EXPECT_EQ(grid->texture()->pixelFormat(), c.format);
        // The content size is in pixels, while the step stays 480 / 4 = 120 by 320 / 2 = 160
        // points.
        EXPECT_EQ(grid->texture()->contentSizeInPixels(), (CGSize{480 * c.scale, 320 * c.scale}));
        // Steps are in points whatever the scale.
        EXPECT_EQ(grid->step(), (CGPoint{120, 160}));
    }
}

TEST_F(GridMeshTest, GrabberRefusesATextureItCannotRenderInto) {
    Ref<CCTexture2D> alpha = makeTexture(kCCTexture2DPixelFormat_A8, 8, 8, {8, 8});
    Ref<CCGrabber> grabber = newObject<CCGrabber>();
    GLint before = -1;
    // The binding is read before the failing grab so the test can check that the grab puts it
    // back.
    gl().GetIntegerv(GL_FRAMEBUFFER_BINDING, &before);
    // An A8 texture cannot serve as a colour attachment, so attaching it fails.
    expectRaises([&] { grabber->grab(alpha.get()); }, "Frame Grabber", "Could not attach texture to framebuffer");
    GLint after = -1;
    gl().GetIntegerv(GL_FRAMEBUFFER_BINDING, &after);
    EXPECT_EQ(after, before);
}

using GridActionTest = GridGLTest;

TEST_F(GridActionTest, StartInstallsAnActiveGridTheEffectEditsThrough) {
    Ref<CCNodeRGBA> node = makeNode();
    CCGrid3DAction* action = CCGrid3DAction::actionWithDuration(1, {3, 2});
    action->startWithTarget(node.get());
    auto* grid = dynamic_cast<CCGrid3D*>(node->grid());
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->active());
    EXPECT_EQ(grid->gridSize(), (CGSize{3, 2}));

    action->setVertex({1, 1}, {7, 8, 9});
    expectVertex(grid->vertex({1, 1}), 7, 8, 9);
    // Point (1, 1) sits one step in from the origin each way, so the unmoved mesh has a step of
    // 160 by 160.
    expectVertex(action->originalVertex({1, 1}), 160, 160, 0);

    // A tiled action on the same node replaces the grid and deactivates the old one.
    Ref<CCGrid3D> old(grid);
    // The Ref taken above keeps the old grid alive after the node drops it.
    CCTiledGrid3DAction::actionWithDuration(1, {3, 2})->startWithTarget(node.get());
    EXPECT_FALSE(old->active());
    EXPECT_NE(dynamic_cast<CCTiledGrid3D*>(node->grid()), nullptr);
}

TEST_F(GridActionTest, ReuseLetsTheNextEffectsContinueFromTheMesh) {
    Ref<CCNodeRGBA> node = makeNode();
    CCWaves3D* first = CCWaves3D::actionWithDuration(1, {4, 4}, 1, 10);
    first->startWithTarget(node.get());
    // At t = 0.3 the wave has moved point (2, 2) well below the plane.
    first->update(0.3);
    Ref<CCGridBase> grid(dynamic_cast<CCGridBase*>(node->grid()));
    const ccVertex3F moved = first->vertex({2, 2});
    ASSERT_LT(moved.z, -1);

    CCReuseGrid::actionWithTimes(2)->startWithTarget(node.get());
    EXPECT_EQ(grid->reuseGrid(), 2);
    for (int i = 0; i < 2; ++i) {
        CCWaves3D* next = CCWaves3D::actionWithDuration(1, {4, 4}, 1, 10);
        next->startWithTarget(node.get());
        EXPECT_EQ(node->grid(), grid.get());
        // Each reused start takes the moved mesh as its originals. The same wave at the same time
        // adds the same offset again, so the depth grows by one multiple of moved.z per run.
        EXPECT_FLOAT_EQ(next->originalVertex({2, 2}).z, moved.z * static_cast<float>(i + 1));
        next->update(0.3);
    }
    // Each grid action started on the node uses up one reuse.
    EXPECT_EQ(grid->reuseGrid(), 0);
    // With the count at zero, the next start builds a fresh grid and deactivates the old one.
    CCWaves3D::actionWithDuration(1, {4, 4}, 1, 10)->startWithTarget(node.get());
    EXPECT_NE(node->grid(), grid.get());
    EXPECT_FALSE(grid->active());
}

TEST_F(GridActionTest, PendingReuseOfAnotherSizeOrKindRaises) {
    Ref<CCNodeRGBA> node = makeNode();
    CCGrid3DAction::actionWithDuration(1, {10, 10})->startWithTarget(node.get());
    CCGridHook* grid = node->grid();
    CCReuseGrid::actionWithTimes(1)->startWithTarget(node.get());

    // The reuse is still pending, so a different grid size cannot take the grid over.
    expectRaises([&] { CCGrid3DAction::actionWithDuration(1, {12, 12})->startWithTarget(node.get()); }, "GridBase",
                 "Cannot reuse grid");
    expectRaises([&] { CCTiledGrid3DAction::actionWithDuration(1, {10, 10})->startWithTarget(node.get()); },
                 "GridBase", "Cannot reuse grid");
    // The failed starts leave the node's existing grid in place.
    EXPECT_EQ(node->grid(), grid);
    // The base grid action names no kind of grid, so its start raises.
    expectRaises([&] { CCGridAction::actionWithDuration(1, {1, 1})->startWithTarget(node.get()); }, "GridBase",
                 "Abstract class needs implementation");
}

TEST_F(GridActionTest, StopGridDeactivatesAndReuseLeavesInactiveGridsAlone) {
    Ref<CCNodeRGBA> bare = makeNode();
    // Stopping and reusing do nothing on a node that has no grid.
    CCStopGrid::action()->startWithTarget(bare.get());
    CCReuseGrid::actionWithTimes(3)->startWithTarget(bare.get());
    EXPECT_EQ(bare->grid(), nullptr);

    Ref<CCNodeRGBA> node = makeNode();
    CCGrid3DAction::actionWithDuration(1, {2, 2})->startWithTarget(node.get());
    auto* grid = dynamic_cast<CCGridBase*>(node->grid());
    CCStopGrid::action()->startWithTarget(node.get());
    EXPECT_FALSE(grid->active());
    EXPECT_EQ(node->grid(), grid);
    // An inactive grid is not marked for reuse.
    CCReuseGrid::actionWithTimes(3)->startWithTarget(node.get());
    EXPECT_EQ(grid->reuseGrid(), 0);
}

TEST_F(GridActionTest, RefusedGridLeavesTheNodeDrawingAsUsual) {
    Ref<CCNodeRGBA> node = makeNode();
    LogCapture log;
    // A 300 x 300 grid is refused and logged, so no grid is installed.
    CCWaves3D* action = CCWaves3D::actionWithDuration(1, {300, 300}, 1, 10);
    action->startWithTarget(node.get());
    EXPECT_EQ(node->grid(), nullptr);
    EXPECT_FALSE(log.lines().empty());
    // Updating without a grid does not throw, and every vertex read gives zeros.
    action->update(0.5);
    expectVertex(action->vertex({1, 1}), 0, 0, 0);
}

// A node of the window's size with a red layer over its left half, drawn into
// a framebuffer of the window's pixel size.
class GridCaptureTest : public GridGLTest, public testing::WithParamInterface<double> {};

TEST_P(GridCaptureTest, DrawsTheNodeThroughTheMovedMesh) {
    const double scale = GetParam();
    useScale(scale);
    GLPixelTarget target(static_cast<int>(480 * scale), static_cast<int>(320 * scale), 1024);
    ASSERT_TRUE(target.complete());
    director->setProjection(kCCDirectorProjection2D);

    Ref<CCNode> scene(CCNode::node());
    scene->setContentSize({480, 320});
    // The layer is 240 x 320 points, the left half of the 480-point scene.
    scene->addChild(CCLayerColor::layerWithColor({255, 0, 0, 255}, 240, 320));
    // Positions are given in points and scaled to pixels; a red channel above 200 counts as red.
    auto red = [&](double x, double y) {
        return target.rgba(static_cast<int>(x * scale), static_cast<int>(y * scale))[0] > 200;
    };

    CCFlipX3D* flip = CCFlipX3D::actionWithDuration(1);
    flip->startWithTarget(scene.get());
    // At t = 0 the mesh is still flat.
    flip->update(0);
    scene->visit();
    EXPECT_TRUE(red(100, 160));
    // The captured image maps back one to one: the red edge stays at 240.
    EXPECT_TRUE(red(236, 300));
    // These probes sit 4 points on either side of the edge at 240.
    EXPECT_FALSE(red(244, 300));
    EXPECT_FALSE(red(380, 160));

    target.clear();
    flip->update(1);  // mirrored
    scene->visit();
    EXPECT_FALSE(red(100, 160));
    // Mirroring moves the red half to the right at every height.
    EXPECT_TRUE(red(380, 160));
    EXPECT_TRUE(red(380, 20));

    // Stopped, the node draws directly again, into the same framebuffer.
    target.clear();
    // The stopped grid stays on the node but is inactive, so the node draws itself directly.
    CCStopGrid::action()->startWithTarget(scene.get());
    scene->visit();
    EXPECT_TRUE(red(100, 160));
    EXPECT_FALSE(red(380, 160));

    // The tiled mesh at rest shows the node unchanged, tile edges included.
    target.clear();
    // Four tiles of 120 points put a tile edge exactly at x = 240, where the red edge lies.
    CCTiledGrid3DAction::actionWithDuration(1, {4, 4})->startWithTarget(scene.get());
    scene->visit();
    EXPECT_TRUE(red(236, 300));
    EXPECT_TRUE(red(100, 80));
    EXPECT_FALSE(red(244, 300));
}

// Both scales run the capture test, checking the point-to-pixel mapping.
INSTANTIATE_TEST_SUITE_P(Scales, GridCaptureTest, testing::Values(1.0, 2.0));

// Amplitude actions drive the inner effect's rate; they need no grid.
TEST(AmplitudeActionTest, RatesFollowTheProgress) {
    using Make = CCAmplitudeAction* (*)(CCActionInterval*, ccTime);
    struct Case {
        const char* name;
        Make make;
        float rate;
        std::vector<double> times;
        std::vector<float> rates;
    };
    // The expected rates fit these shapes. Accel at rate 2 gives 0.5² = 0.25 at t = 0.5. Deccel at
    // rate 2 gives (1 − 0.5)² = 0.25. Accel-deccel at rate 1 peaks at 1 at the midpoint and falls
    // to 0 at both ends of that shape.
    const Case cases[] = {
        {"accel-deccel", [](CCActionInterval* a, ccTime d) -> CCAmplitudeAction* {
             return CCAccelDeccelAmplitude::actionWithAction(a, d);
         }, 1, {0.25, 0.5, 0.75, 1}, {0.5f, 1, 0.5f, 0}},
        {"accel", [](CCActionInterval* a, ccTime d) -> CCAmplitudeAction* {
             return CCAccelAmplitude::actionWithAction(a, d);
         }, 2, {0, 0.5, 1}, {0, 0.25f, 1}},
        {"deccel", [](CCActionInterval* a, ccTime d) -> CCAmplitudeAction* {
             return CCDeccelAmplitude::actionWithAction(a, d);
         }, 2, {0, 0.5, 1}, {1, 0.25f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCWaves3D* waves = CCWaves3D::actionWithDuration(1, {2, 2}, 1, 10);
        CCAmplitudeAction* amplitude = c.make(waves, 2);
        // The wrapper has the duration it was given, 2, not the inner action's 1.
        EXPECT_EQ(amplitude->duration(), 2);
        amplitude->setRate(c.rate);
        for (size_t i = 0; i < c.times.size(); ++i) {
            amplitude->update(c.times[i]);
            EXPECT_FLOAT_EQ(waves->amplitudeRate(), c.rates[i]) << "t = " << c.times[i];
        }
    }
}

TEST(AmplitudeActionTest, InnerActionWithoutAmplitudeRaises) {
    CallLog log;
    // The recording action has no amplitude rate to set.
    CCAccelAmplitude* amplitude = CCAccelAmplitude::actionWithAction(RecordingAction::make("a", 1, &log), 1);
    // The update raises as soon as it tries to drive the inner action's rate.
    expectRaises([&] { amplitude->update(0.5); }, "IntervalAction (Amplitude)", "Abstract class needs implementation");
}

TEST(AmplitudeActionTest, CopiesCarryInnerActionRateAndCount) {
    CCWaves3D* waves = CCWaves3D::actionWithDuration(1, {2, 2}, 1, 10);
    CCDeccelAmplitude* amplitude = CCDeccelAmplitude::actionWithAction(waves, 3);
    amplitude->setRate(4);
    // adopt takes over the reference the copy returns, so the copy is released when the Ref goes.
    Ref<CCDeccelAmplitude> copy = Ref<CCDeccelAmplitude>::adopt(amplitude->copy());
    EXPECT_EQ(copy->rate(), 4);
    EXPECT_EQ(copy->duration(), 3);
    ASSERT_NE(dynamic_cast<CCWaves3D*>(copy->inner()), nullptr);
    // The inner action is copied along with the wrapper, not shared with it.
    EXPECT_NE(copy->inner(), waves);

    auto* reversed = dynamic_cast<CCDeccelAmplitude*>(amplitude->reverse());
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(reversed->duration(), 3);
    // Reversing keeps the wrapper's kind and duration and wraps the inner action in CCReverseTime.
    EXPECT_EQ(std::string(reversed->inner()->className()), "CCReverseTime");

    Ref<CCReuseGrid> reuse = Ref<CCReuseGrid>::adopt(CCReuseGrid::actionWithTimes(5)->copy());
    EXPECT_EQ(reuse->times(), 5);
}

}  // namespace
