#pragma once
// CCScene: the root of a scene graph, the size of the window, anchored at its
// centre, its origin placed by its position.

#include "engine/core/CCNode.h"

class CCScene : public CCNode {
public:
    static CCScene* node();

    bool init() override;
    const char* className() const override { return "CCScene"; }
};
