/*
 * glDisplay answers the display given to setGLDisplay, else a function-static headless one, which
 * is constructed on the first call either way.
 */
#include "platform/linux/gl/GLDisplay.h"

#include "platform/linux/gl/HeadlessGLDisplay.h"

namespace {
GLDisplay* installedDisplay = nullptr;
}  // namespace

void setGLDisplay(GLDisplay* display) { installedDisplay = display; }

GLDisplay& glDisplay() {
    static HeadlessGLDisplay headless;
    return installedDisplay ? *installedDisplay : headless;
}
