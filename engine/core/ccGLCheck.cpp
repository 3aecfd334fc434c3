/*
 * Reads one pending error with GetError and prints it, with the operation and position, only when
 * there is one.
 */
#include "engine/core/ccGLCheck.h"

#include <cstdio>

#include "platform/linux/gl/GLFunctions.h"

bool checkGLError(const char* operation, int position) {
    GLenum error = gl().GetError();
    if (error == GL_NO_ERROR) return false;
    std::printf("OpenGL error 0x%04X in %s %d\n", error, operation, position);
    return true;
}
