#pragma once
// CCGrabber: redirects drawing into a texture through a framebuffer of its own.
// grab() attaches the texture once; beforeRender()/afterRender() bracket one
// capture, putting back the framebuffer binding and clear colour found before.

#include <cstdint>

#include "platform/foundation/Object.h"

class CCTexture2D;

class CCGrabber : public Object {
public:
    bool init() override;
    ~CCGrabber() override;
    const char* className() const override { return "CCGrabber"; }

    // Raises "Frame Grabber" when the framebuffer is not complete afterwards.
    void grab(CCTexture2D* texture);
    // Binds the grabber's framebuffer and clears it to transparent black.
    void beforeRender(CCTexture2D* texture);
    void afterRender(CCTexture2D* texture);

private:
    uint32_t FBO_ = 0;
    int32_t oldFBO_ = 0;
    float oldClearColor_[4] = {0, 0, 0, 0};
};
