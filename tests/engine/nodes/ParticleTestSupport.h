#pragma once
// Shared by the particle tests: scripted draws of the engine's `random`
// stream, fixture paths, a headless GL suite that also drops its textures, and
// a small framebuffer to draw into and read back.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/ccRandom.h"
#include "platform/foundation/MainQueue.h"
#include "tests/support/SourceTree.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/PixelTarget.h"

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

inline std::string particleFixture(const std::string& name) { return fixturePath("nodes/" + name); }

class ParticleGLTest : public HeadlessGLTest {
protected:
    static void SetUpTestSuite() {
        // GL objects are made on the main thread; this test thread is it.
        markCurrentThreadAsMainThread();
        HeadlessGLTest::SetUpTestSuite();
    }
};

// A kSize x kSize target with a projection one point deep.
class ParticleFramebuffer : public GLPixelTarget {
public:
    static constexpr int kSize = 32;

    ParticleFramebuffer() : GLPixelTarget(kSize, kSize, 1) {}
};
