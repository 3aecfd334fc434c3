#pragma once
// The GL fixture of every test that needs GL: a headless context per test
// suite, made through the platform's context object so that the texture
// cache's loader can share with it, and a small framebuffer of the fixture's
// own bound for each test (a surfaceless context has no default one to draw
// into). Tests skip when the machine has no headless GL. The texture cache
// drops its textures after each test; the caches' textures and programs go
// with the suite's context.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Ref.h"

class CCTexture2D;

class HeadlessGLTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A file in the test's documents folder; answers its full path.
    static std::string pathFor(const std::string& name);
    static std::string writeFile(const std::string& name, const std::vector<uint8_t>& bytes);
    // A PNG of the given straight RGBA pixels (rows from the top).
    static std::string writePNG(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba);

    // A square RGBA texture of opaque white, `side` pixels across.
    static Ref<CCTexture2D> whiteTexture(int side);

    // The texture's whole allocated image as RGBA bytes in upload order (an
    // image's top row first), read through a framebuffer the texture is attached to.
    static std::vector<uint8_t> readBack(const CCTexture2D* texture);
};
