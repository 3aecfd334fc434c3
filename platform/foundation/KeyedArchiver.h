#pragma once
// Writes a keyed archive in the standard layout: a binary property list with
// "$archiver" = "NSKeyedArchiver", "$version" = 100000, the object table
// "$objects" ("$null" first, every object a dictionary whose "$class" refers to
// a class description with "$classname" and "$classes") and "$top" holding the
// root entries. Numbers and booleans encoded by key sit in their object's
// dictionary; objects are referenced by UID, and an object encoded twice is
// stored once.
//
//     KeyedArchiver archiver;
//     archiver.encodeObject(state, "Data");
//     std::vector<uint8_t> bytes = archiver.finishEncoding();

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/foundation/PlistValue.h"

class Archivable;

class KeyedArchiver {
public:
    KeyedArchiver();

    void encodeInt(int32_t value, const std::string& key);
    void encodeInt64(int64_t value, const std::string& key);
    void encodeBool(bool value, const std::string& key);
    void encodeDouble(double value, const std::string& key);
    void encodeString(const std::string& value, const std::string& key);
    // An archivable object (nothing encodes "$null").
    void encodeObject(const Archivable* object, const std::string& key);
    // An array of archivable objects, stored as an NSArray.
    void encodeObjects(const std::vector<const Archivable*>& objects, const std::string& key);
    // An array of integers, stored as an NSArray of NSNumbers.
    void encodeIntArray(const std::vector<int64_t>& values, const std::string& key);
    // A plain value as the platform's objects: strings as NSString, numbers and
    // booleans as NSNumber, data as NSData, dates as NSDate, arrays and
    // dictionaries as NSArray and NSDictionary.
    void encodeValue(const PlistValue& value, const std::string& key);

    // The archive's bytes; the archiver takes no more values afterwards.
    std::vector<uint8_t> finishEncoding();

private:
    PlistDictionary& currentEntries();
    void set(const std::string& key, PlistValue value);
    uint64_t addObject(PlistValue object);
    uint64_t referenceTo(const Archivable* object);
    uint64_t referenceTo(const PlistValue& value);
    uint64_t addCollection(const char* className, PlistDictionary fields);
    PlistUid classReference(const std::string& className);

    std::vector<PlistValue> objects_;
    PlistDictionary top_;
    std::vector<uint64_t> encoding_;  // objects whose encodeWithCoder is running, innermost last
    std::unordered_map<const Archivable*, uint64_t> objectIndex_;
    std::unordered_map<std::string, uint64_t> classIndex_;
    bool finished_ = false;
};

// Keys that begin with '$' are the layout's own; a caller's such key gets one
// more '$' in the archive.
std::string archiveKeyFor(const std::string& key);
