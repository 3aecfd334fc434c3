#pragma once
// Float properties set by name: the table through which CCActionTween drives
// any float property of its target. Each key may have setters for several
// classes; a setter answers whether the object was of its class. The node's
// own float properties (rotation, rotationX, rotationY, scale, scaleX, scaleY,
// skewX, skewY, vertexZ) are registered from the start.

#include <functional>
#include <string>

#include "platform/foundation/Object.h"

using FloatPropertySetter = std::function<bool(Object* target, float value)>;

void registerFloatProperty(const std::string& key, FloatPropertySetter setter);

// A setter that calls an operation of class C on objects that are a C.
template <class C>
FloatPropertySetter floatPropertySetter(void (C::*setter)(float)) {
    return [setter](Object* target, float value) {
        C* object = dynamic_cast<C*>(target);
        if (object) (object->*setter)(value);
        return object != nullptr;
    };
}

template <class C>
void registerFloatProperty(const std::string& key, void (C::*setter)(float)) {
    registerFloatProperty(key, floatPropertySetter(setter));
}

// Sets the property; a key the target's class has no setter for raises
// NSUnknownKeyException.
void setFloatValueForKey(Object* target, const std::string& key, float value);
