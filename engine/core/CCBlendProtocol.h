#pragma once
// The blend function a node draws with, for the nodes that let callers choose
// it. Nodes answer it by deriving from it; callers test with dynamic_cast.

#include "engine/core/ccTypes.h"

class CCBlendProtocol {
public:
    virtual ~CCBlendProtocol() = default;

    virtual ccBlendFunc blendFunc() const = 0;
    virtual void setBlendFunc(const ccBlendFunc& blendFunc) = 0;
};
