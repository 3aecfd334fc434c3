#pragma once
// A 16 x 16 RGBA framebuffer cleared to black with a 2D projection of the
// same size in points, for drawing sprites and reading the pixels back.

#include <array>
#include <cstdint>

#include "engine/core/MatrixStack.h"
#include "platform/linux/gl/GLFunctions.h"

class SpriteDrawTarget {
public:
    static constexpr int kSize = 16;

    SpriteDrawTarget() {
        gl().GenFramebuffers(1, &framebuffer_);
        gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        gl().GenRenderbuffers(1, &renderbuffer_);
        gl().BindRenderbuffer(GL_RENDERBUFFER, renderbuffer_);
        gl().RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, kSize, kSize);
        gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer_);
        complete_ = gl().CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl().Viewport(0, 0, kSize, kSize);
        clear();
        kmMat4 projection;
        mat4Ortho(&projection, 0, kSize, 0, kSize, -1024, 1024);
        matrixStackSelectMode(KM_GL_PROJECTION);
        matrixStackLoadIdentity();
        matrixStackMultiply(&projection);
        matrixStackSelectMode(KM_GL_MODELVIEW);
        matrixStackLoadIdentity();
    }
    ~SpriteDrawTarget() {
        gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl().DeleteFramebuffers(1, &framebuffer_);
        gl().DeleteRenderbuffers(1, &renderbuffer_);
    }
    SpriteDrawTarget(const SpriteDrawTarget&) = delete;
    SpriteDrawTarget& operator=(const SpriteDrawTarget&) = delete;

    bool complete() const { return complete_; }
    void clear() {
        gl().ClearColor(0, 0, 0, 1);
        gl().Clear(GL_COLOR_BUFFER_BIT);
    }
    // R, G, B of the pixel whose bottom-left corner is (x, y).
    std::array<int, 3> pixel(int x, int y) const {
        std::array<uint8_t, 4> rgba{};
        gl().ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return {rgba[0], rgba[1], rgba[2]};
    }

private:
    GLuint framebuffer_ = 0;
    GLuint renderbuffer_ = 0;
    bool complete_ = false;
};
