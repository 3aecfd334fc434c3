#pragma once
// The display of headless runs and tests: contexts on EGL's surfaceless
// platform, and presented frames kept for screenshots instead of shown.
// Presenting waits until the frame is drawn.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/linux/gl/GLDisplay.h"

// Pixels of a frame, RGBA bytes, rows from the top down.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

class HeadlessGLDisplay : public GLDisplay {
public:
    std::unique_ptr<NativeGLContext> createContext(NativeGLContext* sharePartner) override;
    bool present(const PresentedFrame& frame) override;

    // Frames presented so far.
    std::uint64_t presentedCount() const { return presentedCount_; }
    // Reads back the latest presented frame; its context must be current and
    // the frame not yet drawn over. Empty before the first present.
    FrameImage readLastFrame() const;

private:
    PresentedFrame last_;
    std::uint64_t presentedCount_ = 0;
};

// Reads a framebuffer's colour back as RGBA rows from the top down.
FrameImage readFramebuffer(GLuint framebuffer, int width, int height);
