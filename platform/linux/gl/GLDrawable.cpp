/*
 * Pixel sizes round bounds times scale to the nearest integer, with halves going away from zero:
 * 160.25 points at scale 3 is 480.75, giving 481.
 */
#include "platform/linux/gl/GLDrawable.h"

#include <cmath>

const char* const kEAGLColorFormatRGB565 = "EAGLColorFormat565";
const char* const kEAGLColorFormatRGBA8 = "EAGLColorFormatRGBA8";

int GLDrawable::pixelWidth() const { return static_cast<int>(std::lround(boundsSize_.width * contentsScale_)); }

int GLDrawable::pixelHeight() const { return static_cast<int>(std::lround(boundsSize_.height * contentsScale_)); }
