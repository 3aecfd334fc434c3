#pragma once
// Nodes that draw one texture with a blend function: sprites and sprite batch
// nodes. Callers test with dynamic_cast.

#include "engine/core/CCBlendProtocol.h"

class CCTexture2D;

class CCTextureProtocol : public CCBlendProtocol {
public:
    virtual CCTexture2D* texture() const = 0;
    virtual void setTexture(CCTexture2D* texture) = 0;
};
