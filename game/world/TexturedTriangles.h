#pragma once
// Draws a textured triangle list with the program "ShaderPositionTexture": the
// texture bound on unit 0, the position and texture-coordinate attributes
// enabled, the program's built-in matrices set, and single-precision copies of
// the vertices made in a buffer that the caller keeps from draw to draw. The
// blend state is left as it is. One draw call.

#include <cstdint>
#include <span>
#include <vector>

#include "game/world/TexturedVertex.h"

class CCGLProgram;

void drawTexturedTriangles(uint32_t textureName, CCGLProgram* program, std::span<const TexturedVertex> vertices,
                           std::vector<float>& scratch);
