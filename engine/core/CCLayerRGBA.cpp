#include "engine/core/CCLayerRGBA.h"

#include "engine/core/CCNodeRGBA.h"

CCLayerRGBA* CCLayerRGBA::node() { return createAutoreleased<CCLayerRGBA>(); }

void CCLayerRGBA::setOpacity(uint8_t opacity) {
    displayedOpacity_ = realOpacity_ = opacity;
    if (cascadeOpacityEnabled_) updateDisplayedOpacity(cascadedParentOpacity(parent_));
}

void CCLayerRGBA::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = modulatedComponent(realOpacity_, parentOpacity);
    if (cascadeOpacityEnabled_) cascadeOpacityToChildren(this, displayedOpacity_);
}

void CCLayerRGBA::setColor(const ccColor3B& color) {
    displayedColor_ = realColor_ = color;
    if (cascadeColorEnabled_) updateDisplayedColor(cascadedParentColor(parent_));
}

void CCLayerRGBA::updateDisplayedColor(const ccColor3B& parentColor) {
    displayedColor_ = modulatedColor(realColor_, parentColor);
    if (cascadeColorEnabled_) cascadeColorToChildren(this, displayedColor_);
}
