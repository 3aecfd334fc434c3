#pragma once
// Value records shared by the whole engine: colours, vertices, quads and blend
// functions. Sizes are pinned: GL reads these records directly.

#include <cstdint>
#include <initializer_list>

#include "platform/foundation/Geometry.h"

struct ccColor3B {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const ccColor3B&, const ccColor3B&) = default;
};

struct ccColor4B {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const ccColor4B&, const ccColor4B&) = default;
};

struct ccColor4F {
    float r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const ccColor4F&, const ccColor4F&) = default;
};

constexpr ccColor3B ccWHITE{255, 255, 255};
constexpr ccColor3B ccBLACK{0, 0, 0};

struct ccVertex2F {
    float x = 0, y = 0;
};

struct ccVertex3F {
    float x = 0, y = 0, z = 0;
};

struct ccTex2F {
    float u = 0, v = 0;
};

// A 24-byte vertex: position, colour, texture coordinates.
struct ccV3F_C4B_T2F {
    ccVertex3F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
};

// Four vertices in the order top left, bottom left, top right, bottom right.
struct ccV3F_C4B_T2F_Quad {
    ccV3F_C4B_T2F tl;
    ccV3F_C4B_T2F bl;
    ccV3F_C4B_T2F tr;
    ccV3F_C4B_T2F br;
};

// Whether any corner's colour is other than opaque white, the colour that
// leaves a texel as it is when multiplied in.
inline bool quadIsTinted(const ccV3F_C4B_T2F_Quad& quad) {
    for (const ccV3F_C4B_T2F* corner : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
        const ccColor4B& c = corner->colors;
        if ((c.r & c.g & c.b & c.a) != 0xFF) return true;
    }
    return false;
}

// Source and destination GL blend factors.
struct ccBlendFunc {
    uint32_t src = 0;
    uint32_t dst = 0;
    friend bool operator==(const ccBlendFunc&, const ccBlendFunc&) = default;
};

static_assert(sizeof(ccV3F_C4B_T2F) == 24, "GL reads 24-byte vertices");
static_assert(sizeof(ccV3F_C4B_T2F_Quad) == 96, "GL reads 96-byte quads");

// Seconds, as the scheduler and actions pass them.
using ccTime = double;
