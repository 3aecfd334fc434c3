#pragma once
// A headless GL suite that also drops the shared texture cache at its end, so
// no texture outlives the suite's context.

#include "engine/render/CCTextureCache.h"
#include "tests/engine/core/HeadlessGL.h"

class TextureGLTest : public HeadlessGLTest {
protected:
    static void TearDownTestSuite() {
        CCTextureCache::purgeSharedTextureCache();
        HeadlessGLTest::TearDownTestSuite();
    }
};
