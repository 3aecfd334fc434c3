/*
 * Hands out surfaceless EGL contexts and keeps presented frames so they can be read back instead
 * of shown. createContext wraps each EGLHeadlessContext in HeadlessContext, so a later call can
 * find the EGL context of its share partner. present finishes the GL work, then records the
 * frame's framebuffer and size and counts it. readLastFrame reads the stored framebuffer through
 * readFramebuffer, which keeps the caller's binding and pack alignment.
 */
#include "platform/linux/gl/HeadlessGLDisplay.h"

#include <cstring>

#include "platform/linux/gl/EGLContext.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

class HeadlessContext : public NativeGLContext {
public:
    explicit HeadlessContext(std::unique_ptr<EGLHeadlessContext> context) : context_(std::move(context)) {}
    bool makeCurrent() override { return context_->makeCurrent(); }
    void releaseCurrent() override { EGLHeadlessContext::releaseCurrent(); }
    const EGLHeadlessContext* egl() const { return context_.get(); }

private:
    std::unique_ptr<EGLHeadlessContext> context_;
};

}  // namespace

std::unique_ptr<NativeGLContext> HeadlessGLDisplay::createContext(NativeGLContext* sharePartner) {
    // A partner made by another display fails the cast, so the new context is created unshared.
    auto* partner = dynamic_cast<HeadlessContext*>(sharePartner);
    auto context = EGLHeadlessContext::create(partner ? partner->egl() : nullptr);
    if (!context) return nullptr;
    return std::make_unique<HeadlessContext>(std::move(context));
}

bool HeadlessGLDisplay::present(const PresentedFrame& frame) {
    // Waits for the frame to be drawn, as a swap would: the driver then frees
    // the frame's commands (they pile up otherwise) and frame times include
    // the drawing.
    gl().Finish();
    // Only the frame's framebuffer name and size are kept, not its pixels, so anything drawn into
    // that framebuffer later changes what readLastFrame returns.
    last_ = frame;
    ++presentedCount_;
    return true;
}

FrameImage HeadlessGLDisplay::readLastFrame() const {
    // The count, not last_, tells whether any frame exists, so a default-constructed last_ is
    // never read.
    if (presentedCount_ == 0) return {};
    return readFramebuffer(last_.framebuffer, last_.width, last_.height);
}

FrameImage readFramebuffer(GLuint framebuffer, int width, int height) {
    FrameImage image;
    if (width <= 0 || height <= 0) return image;
    GLint previous = 0;
    // The binding and the pack alignment are saved here and restored after ReadPixels, so the
    // caller's GL state is unchanged.
    gl().GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GLint previousAlignment = 4;
    gl().GetIntegerv(GL_PACK_ALIGNMENT, &previousAlignment);
    gl().PixelStorei(GL_PACK_ALIGNMENT, 1);
    // The size is computed in size_t, so large frames do not overflow int. For example, 640x480
    // gives 1,228,800 bytes.
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
    gl().ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    gl().PixelStorei(GL_PACK_ALIGNMENT, previousAlignment);
    gl().BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // GL rows run from the bottom up; images from the top down.
    std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    image.width = width;
    image.height = height;
    image.rgba.resize(bottomUp.size());
    for (int row = 0; row < height; ++row) {
        // Image row r takes GL row height-1-r. For a height of 3, image rows 0, 1 and 2 take GL
        // rows 2, 1 and 0.
        std::memcpy(image.rgba.data() + row * rowBytes, bottomUp.data() + (height - 1 - row) * rowBytes, rowBytes);
    }
    return image;
}
