/*
 * Tests the camera object on its own and its effect on a node's drawing. The probe node records
 * the model-view matrix current during draw and maps points through it, so a test can see where a
 * node-space point was drawn after visit applied the camera. A grid hook reporting itself active
 * is set on the node to show that the camera's transform is then left out.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/CCCamera.h"
#include "engine/core/CCGridHook.h"
#include "engine/core/CCNode.h"
#include "engine/core/MatrixStack.h"
#include "engine/core/kmVec3.h"
#include "platform/foundation/Ref.h"

namespace {

// A node that keeps the model-view matrix it was drawn with.
class MatrixProbe : public CCNode {
public:
    // Called from visit with the camera already applied, so the stored matrix includes the camera
    // transform.
    void draw() override { matrixStackGet(KM_GL_MODELVIEW, &drawnWith); }
    CGPoint drawnPoint(CGPoint p) const {
        kmVec3 in, out;
        vec3Fill(&in, static_cast<float>(p.x), static_cast<float>(p.y), 0);
        // Maps the point with the drawn matrix; z is 0 and only x and y are returned.
        vec3TransformCoord(&out, &in, &drawnWith);
        return {out.x, out.y};
    }
    kmMat4 drawnWith;
};

class ActiveGrid : public CCGridHook {
public:
    // Always reports active; drawing hooks do nothing.
    bool active() const override { return true; }
    void beforeDraw() override {}
    void afterDraw(CCNode*) override {}
};

void expectPointNear(CGPoint actual, CGPoint expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5);
    EXPECT_NEAR(actual.y, expected.y, 1e-5);
}

TEST(CameraTest, StartsRestoredAndDescribesItsCentre) {
    Ref<CCCamera> camera = newObject<CCCamera>();
    float x, y, z;
    camera->eyeX(&x, &y, &z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(z, CCCamera::getZEye());
    EXPECT_EQ(CCCamera::getZEye(), 1.1920929e-07f);
    camera->upX(&x, &y, &z);
    EXPECT_EQ(y, 1);
    // A fresh camera is not dirty, and setting the center marks it dirty.
    EXPECT_FALSE(camera->dirty());

    camera->setCenterX(1, 2.5f, -3);
    EXPECT_TRUE(camera->dirty());
    camera->centerX(&x, &y, &z);
    EXPECT_EQ(y, 2.5f);
    // The center is printed with two decimals per coordinate.
    EXPECT_TRUE(std::regex_match(camera->description(),
                                 std::regex("<CCCamera = 0x[0-9a-f]+ \\| center = \\(1.00,2.50,-3.00\\)>")))
        << camera->description();
    // restore puts the center back to zero and clears the dirty flag.
    camera->restore();
    camera->centerX(&x, &y, &z);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(camera->dirty());
}

TEST(CameraTest, NodeCameraTurnsAboutTheAnchorUnlessAGridIsActive) {
    matrixStacksFree();  // start from a fresh identity, whatever earlier tests left
    Ref<MatrixProbe> node = newObject<MatrixProbe>();
    node->setContentSize({10, 10});
    node->setAnchorPoint({0.5, 0.5});
    node->setPosition({5, 5});  // node space and parent space coincide
    EXPECT_EQ(node->grid(), nullptr);

    // Looking down the z axis with x as "up" turns the picture a quarter.
    node->camera()->setEyeX(0, 0, 1);
    node->camera()->setUpX(1, 0, 0);
    // Repeated calls give the same camera object.
    EXPECT_EQ(node->camera(), node->camera());
    node->visit();
    // Visiting applies the camera and leaves it clean.
    EXPECT_FALSE(node->camera()->dirty());
    expectPointNear(node->drawnPoint({5, 5}), {5, 5});
    // The anchor at (5,5) stays in place while a step of one along x is drawn as a step of one
    // along y.
    expectPointNear(node->drawnPoint({6, 5}), {5, 6});

    node->setGrid(newObject<ActiveGrid>().get());
    node->visit();
    // With an active grid the camera turn is not applied, so (6,5) is drawn at (6,5).
    expectPointNear(node->drawnPoint({6, 5}), {6, 5});
}

}  // namespace
