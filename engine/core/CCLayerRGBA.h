#pragma once
// CCLayerRGBA: a layer with colour and opacity, real and displayed, that can
// cascade them to its children exactly as CCNodeRGBA does. White, opaque, not
// cascading after init.

#include "engine/core/CCLayer.h"
#include "engine/core/CCNodeRGBA.h"

class CCLayerRGBA : public RGBACascadingNode<CCLayer> {
public:
    static CCLayerRGBA* node();

    const char* className() const override { return "CCLayerRGBA"; }
};
