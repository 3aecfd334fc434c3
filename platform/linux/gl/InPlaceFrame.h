#pragma once
// Lets a frame as large as the window be drawn straight into the window's
// back buffer, so that presenting it is a swap with no copy. The engine keeps
// binding the framebuffer of its drawable's renderbuffer; while that
// framebuffer is redirected, binding it on the window's context binds the
// window's own framebuffer (0) instead, and asking for the binding there
// answers the engine's name, so code that saves and restores it still works.

#include <GLES2/gl2.h>

namespace InPlaceFrame {

// Hooks the GL table's framebuffer binding (once its entries are loaded) for
// the EGL context of the window's surface; uninstall puts the entries back.
void install(void* windowContext);
void uninstall();

// The framebuffer drawn in the window's back buffer, on the window's
// context (0: none, or another context).
GLuint redirected();
// Draws `framebuffer` in place from now on (0 ends it); ignored, and false,
// while the hooks are not in the table or the framebuffer has attachments
// beyond its colour (the window has no depth or stencil buffer).
bool redirect(GLuint framebuffer);

}  // namespace InPlaceFrame
