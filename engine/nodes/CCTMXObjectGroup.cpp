/*
 * Finds an object of the group by its "name" entry, scanning in order and skipping objects whose
 * name is missing or not a string.
 */
#include "engine/nodes/CCTMXObjectGroup.h"

const PlistDictionary* CCTMXObjectGroup::objectNamed(const std::string& name) const {
    for (const PlistDictionary& object : objects_) {
        const PlistValue* objectName = object.find("name");
        if (objectName && objectName->isString() && objectName->asString() == name) return &object;
    }
    return nullptr;
}

const PlistValue* CCTMXObjectGroup::propertyNamed(const std::string& name) const { return properties_.find(name); }
