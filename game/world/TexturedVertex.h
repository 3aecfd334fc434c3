#pragma once
// One corner of a textured triangle list: a position in node points and its
// texture coordinate.

#include "platform/foundation/Geometry.h"

struct TexturedVertex {
    CGPoint position;
    CGPoint texCoord;
    friend bool operator==(const TexturedVertex&, const TexturedVertex&) = default;
};
