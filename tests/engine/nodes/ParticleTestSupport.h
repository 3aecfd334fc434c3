#pragma once
// Shared by the particle tests: scripted draws of the engine's `random`
// stream, fixture paths, a headless GL suite that also drops its textures, and
// a small framebuffer to draw into and read back.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/MatrixStack.h"
#include "engine/core/ccRandom.h"
#include "engine/core/kmMat4.h"
#include "engine/render/CCTextureCache.h"
#include "platform/foundation/MainQueue.h"
#include "tests/engine/core/HeadlessGL.h"

// Draws that give randomMinus1To1 exactly 0 and exactly +1.
inline constexpr uint32_t kDrawZero = 1u << 30;
inline constexpr uint32_t kDrawOne = 0x7FFFFFFF;

// Replaces the draws of the `random` stream for its lifetime.
class ScriptedRandom {
public:
    explicit ScriptedRandom(std::function<uint32_t()> source) { engineRandomStream().setSource(std::move(source)); }
    ~ScriptedRandom() { engineRandomStream().setSource({}); }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;
};

inline std::string particleFixture(const std::string& name) {
    const char* source = std::getenv("KESTROVA_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/fixtures/nodes/" + name;
}

class ParticleGLTest : public HeadlessGLTest {
protected:
    static void SetUpTestSuite() {
        // GL objects are made on the main thread; this test thread is it.
        markCurrentThreadAsMainThread();
        HeadlessGLTest::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        CCTextureCache::purgeSharedTextureCache();
        HeadlessGLTest::TearDownTestSuite();
    }
};

// A kSize x kSize RGBA framebuffer cleared to black, with a 2D projection of
// the same size in points; the previous framebuffer is bound again at the end.
class ParticleFramebuffer {
public:
    static constexpr int kSize = 32;

    ParticleFramebuffer() {
        gl().GenFramebuffers(1, &framebuffer_);
        gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        gl().GenRenderbuffers(1, &renderbuffer_);
        gl().BindRenderbuffer(GL_RENDERBUFFER, renderbuffer_);
        gl().RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, kSize, kSize);
        gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer_);
        gl().Viewport(0, 0, kSize, kSize);
        gl().ClearColor(0, 0, 0, 1);
        gl().Clear(GL_COLOR_BUFFER_BIT);
        kmMat4 projection;
        mat4Ortho(&projection, 0, kSize, 0, kSize, -1, 1);
        matrixStackSelectMode(KM_GL_PROJECTION);
        matrixStackLoadIdentity();
        matrixStackMultiply(&projection);
        matrixStackSelectMode(KM_GL_MODELVIEW);
        matrixStackLoadIdentity();
    }
    ~ParticleFramebuffer() {
        gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl().DeleteFramebuffers(1, &framebuffer_);
        gl().DeleteRenderbuffers(1, &renderbuffer_);
    }
    ParticleFramebuffer(const ParticleFramebuffer&) = delete;
    ParticleFramebuffer& operator=(const ParticleFramebuffer&) = delete;

    std::array<int, 3> pixel(int x, int y) const {
        std::array<uint8_t, 4> rgba{};
        gl().ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return {rgba[0], rgba[1], rgba[2]};
    }

private:
    GLuint framebuffer_ = 0;
    GLuint renderbuffer_ = 0;
};
