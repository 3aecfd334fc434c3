/*
 * Keeps one process-wide map from key to a list of setters. The map is built on first use with the
 * node's own properties. registerFloatProperty appends to a key's list, and setFloatValueForKey
 * tries that list in registration order.
 */
#include "engine/actions/CCFloatProperties.h"

#include <map>
#include <vector>

#include "engine/core/CCNode.h"
#include "platform/foundation/EngineException.h"

namespace {

using FloatPropertyTable = std::map<std::string, std::vector<FloatPropertySetter>>;

FloatPropertyTable& floatProperties() {
    // The function-local static is built once, on the first call, so the node setters are present
    // before any registration or lookup.
    static FloatPropertyTable table = [] {
        FloatPropertyTable nodeProperties;
        auto add = [&](const char* key, void (CCNode::*setter)(float)) {
            nodeProperties[key].push_back(floatPropertySetter(setter));
        };
        add("rotation", &CCNode::setRotation);
        add("rotationX", &CCNode::setRotationX);
        add("rotationY", &CCNode::setRotationY);
        add("scale", &CCNode::setScale);
        add("scaleX", &CCNode::setScaleX);
        add("scaleY", &CCNode::setScaleY);
        add("skewX", &CCNode::setSkewX);
        add("skewY", &CCNode::setSkewY);
        add("vertexZ", &CCNode::setVertexZ);
        return nodeProperties;
    }();
    return table;
}

}  // namespace

void registerFloatProperty(const std::string& key, FloatPropertySetter setter) {
    floatProperties()[key].push_back(std::move(setter));
}

void setFloatValueForKey(Object* target, const std::string& key, float value) {
    // A null target returns quietly, with no exception.
    if (!target) return;
    auto found = floatProperties().find(key);
    if (found != floatProperties().end()) {
        for (const FloatPropertySetter& setter : found->second) {
            // The first setter that accepts the target's class wins. A later registration for a
            // class that an earlier setter already covers never runs.
            if (setter(target, value)) return;
        }
    }
    // This is reached both for an unknown key and for a key with no setter matching the target.
    throw EngineException("NSUnknownKeyException", std::string(target->className()) +
                                                       " is not key value coding-compliant for the key " + key);
}
