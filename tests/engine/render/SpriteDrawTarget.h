#pragma once
// A 16 x 16 target for drawing sprites and reading the pixels back.

#include "tests/engine/core/PixelTarget.h"

class SpriteDrawTarget : public GLPixelTarget {
public:
    static constexpr int kSize = 16;

    SpriteDrawTarget() : GLPixelTarget(kSize, kSize, 1024) {}
};
