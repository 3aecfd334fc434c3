/*
 * Implements the cascading rules declared in the header: finding the value a parent passes down,
 * modulating a channel by it, and pushing a node's displayed colour or opacity to its children. A
 * push reaches only direct children that answer CCRGBAProtocol; each child's own updateDisplayed
 * call decides whether it goes further down.
 */
#include "engine/core/CCNodeRGBA.h"

#include "engine/core/CCArray.h"

namespace {

const CCRGBAProtocol* asRGBA(const CCNode* node) { return dynamic_cast<const CCRGBAProtocol*>(node); }

template <class Call>
void forEachRGBAChild(const CCNode* node, Call call) {
    // A node whose children array was never made has no children to reach.
    const CCArray* children = node->children();
    if (!children) return;
    for (uint64_t i = 0; i < children->count(); ++i)
        if (auto* child = dynamic_cast<CCRGBAProtocol*>(children->objectAtIndex(i))) call(child);
}

}  // namespace

uint8_t cascadedParentOpacity(const CCNode* parent) {
    const CCRGBAProtocol* rgba = asRGBA(parent);
    // A null parent casts to null, so a root node modulates with 255 (no change).
    return rgba && rgba->isCascadeOpacityEnabled() ? rgba->displayedOpacity() : 255;
}

ccColor3B cascadedParentColor(const CCNode* parent) {
    const CCRGBAProtocol* rgba = asRGBA(parent);
    return rgba && rgba->isCascadeColorEnabled() ? rgba->displayedColor() : ccWHITE;
}

uint8_t modulatedComponent(uint8_t real, uint8_t parent) {
    // The largest product, 255 × 255 / 255, is 255, so the result always fits. For example, real
    // 200 and parent 128 give 100.39, truncated to 100.
    return static_cast<uint8_t>(real * parent / 255.0);
}

ccColor3B modulatedColor(const ccColor3B& real, const ccColor3B& parent) {
    return {modulatedComponent(real.r, parent.r), modulatedComponent(real.g, parent.g),
            modulatedComponent(real.b, parent.b)};
}

void cascadeOpacityToChildren(const CCNode* node, uint8_t displayedOpacity) {
    forEachRGBAChild(node, [&](CCRGBAProtocol* child) { child->updateDisplayedOpacity(displayedOpacity); });
}

void cascadeColorToChildren(const CCNode* node, const ccColor3B& displayedColor) {
    forEachRGBAChild(node, [&](CCRGBAProtocol* child) { child->updateDisplayedColor(displayedColor); });
}

CCNodeRGBA* CCNodeRGBA::node() { return createAutoreleased<CCNodeRGBA>(); }
