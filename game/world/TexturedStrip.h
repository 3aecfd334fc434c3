#pragma once
// The textured strip of constant width laid along a polyline, to the left of
// its direction of travel: the road around a filled polygon's outline and the
// border along the top of the hills.
//
// Each segment a -> b gives two triangles a', b', a and b', b, a, where a' and
// b' are a and b raised by the width at right angles to the segment; u runs
// along the segment by its true length from the x of its raised start, v is 0
// on the raised edge and width / textureWidth on the line. From the second
// segment on, a joint triangle a', p', a closes the wedge to the previous
// segment's raised end p'. Arithmetic in single precision.

#include <span>

#include "game/world/BoundedTable.h"
#include "game/world/TexturedVertex.h"

struct StripStyle {
    float width = 0;
    float textureWidth = 0;
    // A closed outline: one more segment back to the first point, and a
    // closing joint from the first segment's raised start to the last
    // segment's raised end. n points then give 9 n vertices.
    bool closed = false;
    // The hills' border: a segment with both ends at y <= 0 gets no strip, and
    // the joint after it starts from the point itself.
    bool aboveGroundOnly = false;
};

// Clears the table and lays the strip along the points; stops at the table's
// capacity (whole triangles only).
void buildTexturedStrip(std::span<const CGPoint> points, const StripStyle& style, BoundedTable<TexturedVertex>& strip);
