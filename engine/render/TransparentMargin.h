#pragma once
// Transparent margins of textures and of the quads drawn from them. A texture
// made from an image knows which of its texels are not fully transparent; a
// quad whose blending leaves the framebuffer as it was under a transparent
// texel is cut down to the part that can show any of them, so that fewer
// fragments are shaded for the same pixels.

#include <cstdint>

#include "engine/core/ccTypes.h"

// A rectangle of whole texels, from the first row uploaded; right and bottom
// are exclusive. Empty when every texel is transparent.
struct TexelBounds {
    uint32_t left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return left >= right || top >= bottom; }
};

// A texture as trimming sees it: its size in texels, its visible texels,
// whether it repeats along u and along v, and whether it is sampled nearest.
struct TexelMargins {
    uint32_t width = 0, height = 0;
    TexelBounds visible;
    bool repeatsU = false, repeatsV = false;
    bool nearest = false;
};

// The texels of tightly packed RGBA8888 rows that are not all four bytes zero.
TexelBounds visibleTexelBounds(const uint8_t* rgba, uint32_t width, uint32_t height);

// Cuts an unrotated quad (u along bottom-left to bottom-right, v along
// bottom-left to top-left, flipped or not) to the visible texels of a texture
// sampled nearest, keeping one texel beyond them on each side. A texture
// filtered linearly is left whole: the cut quad's coordinates, interpolated
// anew, would move its blends of texels by a step here and there.
// An axis is left whole where its coordinates leave the texture or its
// colours vary along it; a side is kept where the texture repeats and
// visible texels reach the opposite edge (filtering wraps them round).
// False when no visible texel lies under the quad (nothing to draw).
bool trimQuadToTexels(ccV3F_C4B_T2F_Quad& quad, const TexelMargins& texture);
