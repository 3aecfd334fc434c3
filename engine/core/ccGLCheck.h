#pragma once
// Prints a pending GL error the engine's way: "OpenGL error 0x%04X in %s %d\n"
// with the operation's name and a position in it. Answers whether there was one.

bool checkGLError(const char* operation, int position);
