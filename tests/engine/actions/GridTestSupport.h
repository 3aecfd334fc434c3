#pragma once
// Grid tests need GL (capture textures, framebuffers, the shader cache) and a
// fresh director whose window is 480 x 320 points at the scale the test picks,
// with a 2D projection; the matrices it loads are put back afterwards.

#include <cstdint>

#include "engine/core/CCDirector.h"
#include "engine/core/MatrixStack.h"
#include "tests/support/HeadlessGL.h"

class GridGLTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        if (IsSkipped()) return;
        matrixStacksLazyInit();
        forBothStacks(matrixStackPushCurrent);
        CCDirector::purgeSharedDirector();
        director = CCDirector::sharedDirector();
        director->reshapeProjection({480, 320});
        director->setProjection(kCCDirectorProjection2D);
    }
    void TearDown() override {
        if (!director) return;
        director->setContentScaleFactor(1);
        CCDirector::purgeSharedDirector();
        director = nullptr;
        forBothStacks(matrixStackPopCurrent);
    }

    void useScale(double scale) {
        director->setContentScaleFactor(scale);
        director->setProjection(kCCDirectorProjection2D);
    }

    CCDirector* director = nullptr;

private:
    template <class F>
    static void forBothStacks(F f) {
        for (uint32_t mode : {KM_GL_PROJECTION, KM_GL_MODELVIEW}) {
            matrixStackSelectMode(mode);
            f();
        }
    }
};
