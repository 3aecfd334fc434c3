#pragma once
// CCTMXObjectGroup: a named group of map objects (rectangles, polygons,
// polylines) with the group's pixel offset and its properties. Each object is
// a dictionary of its attributes and properties, as the map reader fills it.

#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/PlistValue.h"

class CCTMXObjectGroup : public Object {
public:
    const char* className() const override { return "CCTMXObjectGroup"; }

    // The first object whose "name" equals the name; null when none does.
    const PlistDictionary* objectNamed(const std::string& name) const;
    // The group property under the name; null when absent.
    const PlistValue* propertyNamed(const std::string& name) const;

    const std::string& groupName() const { return groupName_; }
    void setGroupName(const std::string& name) { groupName_ = name; }
    CGPoint positionOffset() const { return positionOffset_; }
    void setPositionOffset(CGPoint offset) { positionOffset_ = offset; }
    std::vector<PlistDictionary>& objects() { return objects_; }
    const std::vector<PlistDictionary>& objects() const { return objects_; }
    void setObjects(std::vector<PlistDictionary> objects) { objects_ = std::move(objects); }
    PlistDictionary& properties() { return properties_; }
    const PlistDictionary& properties() const { return properties_; }
    void setProperties(PlistDictionary properties) { properties_ = std::move(properties); }

private:
    std::string groupName_;
    CGPoint positionOffset_{0, 0};
    std::vector<PlistDictionary> objects_;
    PlistDictionary properties_;
};
