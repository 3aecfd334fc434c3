#pragma once
// A triangulator turns a polygon's outline into triangles: every three
// consecutive points of the answer are the corners of one triangle.

#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

class PRTriangulator : public Object {
public:
    virtual std::vector<CGPoint> triangulateVertices(const std::vector<CGPoint>& vertices) = 0;
};
