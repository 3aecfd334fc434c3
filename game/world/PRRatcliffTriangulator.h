#pragma once
// Ear clipping in single precision. The corners are visited counter-clockwise
// (y up) whichever way round the outline is given, so every triangle comes out
// counter-clockwise. An outline that is not simple gives the triangles found
// before 2 n attempts in a row fail; fewer than three points give none.

#include "game/world/PRTriangulator.h"

class PRRatcliffTriangulator : public PRTriangulator {
public:
    const char* className() const override { return "PRRatcliffTriangulator"; }

    std::vector<CGPoint> triangulateVertices(const std::vector<CGPoint>& vertices) override;
};
