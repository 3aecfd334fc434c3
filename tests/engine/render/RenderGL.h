#pragma once
// A headless GL context for the render tests (made once per program, skipped
// when the machine has none), made through the platform's context object so
// that the texture cache can share it with its loader's context, plus helpers
// that write image files and read a texture's pixels back.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class CCTexture2D;

class RenderGLTest : public testing::Test {
protected:
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A file in the test's documents folder; answers its full path.
    static std::string pathFor(const std::string& name);
    static std::string writeFile(const std::string& name, const std::vector<uint8_t>& bytes);
    // A PNG of the given straight RGBA pixels (rows from the top).
    static std::string writePNG(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba);

    // The texture's whole allocated image as RGBA bytes in upload order (an
    // image's top row first), read through a framebuffer the texture is attached to.
    static std::vector<uint8_t> readBack(const CCTexture2D* texture);
};
