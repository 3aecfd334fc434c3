#pragma once
// A framebuffer for GL tests to draw into and read back: width x height RGBA,
// optionally with a depth-stencil buffer, cleared to black, with a 2D
// projection of the same size in points (depth -depth .. depth). The
// framebuffer bound before it is bound again when it goes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/MatrixStack.h"
#include "engine/core/kmMat4.h"
#include "platform/linux/gl/GLFunctions.h"
#include "platform/linux/gl/HeadlessGLDisplay.h"

class GLPixelTarget {
public:
    GLPixelTarget(int width, int height, float depth, bool withStencil = false) : width_(width), height_(height) {
        GLint previous = 0;
        gl().GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        previousFramebuffer_ = static_cast<GLuint>(previous);
        gl().GenFramebuffers(1, &framebuffer_);
        gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        gl().GenRenderbuffers(2, renderbuffers_);
        gl().BindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[0]);
        gl().RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
        gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers_[0]);
        if (withStencil) {
            gl().BindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[1]);
            gl().RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
            gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers_[1]);
            gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffers_[1]);
        }
        complete_ = gl().CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl().Viewport(0, 0, width, height);
        clear();
        kmMat4 projection;
        mat4Ortho(&projection, 0, static_cast<float>(width), 0, static_cast<float>(height), -depth, depth);
        matrixStackSelectMode(KM_GL_PROJECTION);
        matrixStackLoadIdentity();
        matrixStackMultiply(&projection);
        matrixStackSelectMode(KM_GL_MODELVIEW);
        matrixStackLoadIdentity();
    }
    ~GLPixelTarget() {
        gl().BindFramebuffer(GL_FRAMEBUFFER, previousFramebuffer_);
        gl().DeleteFramebuffers(1, &framebuffer_);
        gl().DeleteRenderbuffers(2, renderbuffers_);
    }
    GLPixelTarget(const GLPixelTarget&) = delete;
    GLPixelTarget& operator=(const GLPixelTarget&) = delete;

    bool complete() const { return complete_; }
    void clear() {
        gl().ClearColor(0, 0, 0, 1);
        gl().Clear(GL_COLOR_BUFFER_BIT);
    }
    // R, G, B, A of the pixel whose bottom-left corner is (x, y).
    std::array<int, 4> rgba(int x, int y) const {
        std::array<uint8_t, 4> bytes{};
        gl().ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        return {bytes[0], bytes[1], bytes[2], bytes[3]};
    }
    // R, G, B of that pixel.
    std::array<int, 3> pixel(int x, int y) const {
        const std::array<int, 4> all = rgba(x, y);
        return {all[0], all[1], all[2]};
    }
    // Every pixel as RGBA bytes, bottom row first.
    std::vector<uint8_t> pixels() const {
        std::vector<uint8_t> bytes(static_cast<std::size_t>(width_) * height_ * 4);
        gl().PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl().ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        return bytes;
    }
    // Every pixel as an image, rows from the top.
    FrameImage image() const { return readFramebuffer(framebuffer_, width_, height_); }

private:
    int width_;
    int height_;
    GLuint previousFramebuffer_ = 0;
    GLuint framebuffer_ = 0;
    GLuint renderbuffers_[2] = {0, 0};
    bool complete_ = false;
};

// A 16 x 16 target for drawing sprites and reading the pixels back.
class SpriteDrawTarget : public GLPixelTarget {
public:
    static constexpr int kSize = 16;

    SpriteDrawTarget() : GLPixelTarget(kSize, kSize, 1024) {}
};
