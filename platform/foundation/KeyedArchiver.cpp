/*
 * Builds a keyed-archive object table. objects_ starts with "$null" at index 0; every object,
 * value and class description is appended and referred to by its index as a UID. Entries go into
 * the dictionary of the innermost object whose encodeWithCoder is running (the back of encoding_),
 * or into top_ when none is running. objectIndex_ and classIndex_ let a repeated object or class
 * name share one entry. finishEncoding moves the table and top_ into the archive and writes it as
 * a binary plist; after that, every encode call throws.
 */
#include "platform/foundation/KeyedArchiver.h"

#include "platform/foundation/Archivable.h"
#include "platform/foundation/EngineException.h"
#include "platform/foundation/PlistBinary.h"

// "$x" becomes "$$x" and "$$x" becomes "$$$x"; an empty key or any other key passes unchanged.
std::string archiveKeyFor(const std::string& key) { return !key.empty() && key[0] == '$' ? "$" + key : key; }

// Index 0 is "$null", so UID 0 is what a null object and Null or Uid values refer to.
KeyedArchiver::KeyedArchiver() { objects_.emplace_back("$null"); }

PlistDictionary& KeyedArchiver::currentEntries() {
    engineAssert(!finished_, "The archiver has finished encoding");
    // The dictionary is found by index on each call, because appending to objects_ may reallocate
    // it and leave an older reference dangling.
    return encoding_.empty() ? top_ : *objects_[encoding_.back()].dictValue();
}

void KeyedArchiver::set(const std::string& key, PlistValue value) {
    currentEntries().set(archiveKeyFor(key), std::move(value));
}

// Numbers and booleans go straight into the current dictionary (ints widened to int64_t) and get
// no entry in the object table.
void KeyedArchiver::encodeInt(int32_t value, const std::string& key) { set(key, PlistValue(int64_t{value})); }
void KeyedArchiver::encodeInt64(int64_t value, const std::string& key) { set(key, PlistValue(value)); }
void KeyedArchiver::encodeBool(bool value, const std::string& key) { set(key, PlistValue(value)); }
void KeyedArchiver::encodeDouble(double value, const std::string& key) { set(key, PlistValue(value)); }

void KeyedArchiver::encodeString(const std::string& value, const std::string& key) {
    // Strings get their own table entry and the key holds its UID; the same string encoded twice
    // is stored twice, because value references are not shared.
    encodeValue(PlistValue(value), key);
}

void KeyedArchiver::encodeObject(const Archivable* object, const std::string& key) {
    // A null object answers 0, so the key refers to "$null".
    uint64_t reference = referenceTo(object);
    set(key, PlistValue(PlistUid{reference}));
}

void KeyedArchiver::encodeObjects(const std::vector<const Archivable*>& objects, const std::string& key) {
    PlistArray references;
    // Each element is encoded or found before the NSArray entry is added, so the array's index
    // comes after its new elements.
    for (const Archivable* object : objects) references.emplace_back(PlistUid{referenceTo(object)});
    PlistDictionary fields;
    fields.set("NS.objects", PlistValue(std::move(references)));
    uint64_t reference = addCollection("NSArray", std::move(fields));
    set(key, PlistValue(PlistUid{reference}));
}

void KeyedArchiver::encodeIntArray(const std::vector<int64_t>& values, const std::string& key) {
    // Each integer becomes its own number entry in the table through the Array case of
    // referenceTo.
    PlistArray numbers(values.begin(), values.end());
    encodeValue(PlistValue(std::move(numbers)), key);
}

void KeyedArchiver::encodeValue(const PlistValue& value, const std::string& key) {
    uint64_t reference = referenceTo(value);
    set(key, PlistValue(PlistUid{reference}));
}

uint64_t KeyedArchiver::addObject(PlistValue object) {
    objects_.push_back(std::move(object));
    // Answers the new entry's index: the first call after the constructor answers 1.
    return objects_.size() - 1;
}

uint64_t KeyedArchiver::referenceTo(const Archivable* object) {
    if (!object) return 0;
    auto known = objectIndex_.find(object);
    if (known != objectIndex_.end()) return known->second;
    // The index is recorded before the object encodes itself, so an object that
    // refers back to an enclosing one gets a reference, not endless recursion.
    uint64_t index = addObject(PlistValue(PlistDictionary{}));
    objectIndex_.emplace(object, index);
    // While this index is on the stack, the object's own encode calls write into its dictionary.
    encoding_.push_back(index);
    object->encodeWithCoder(*this);
    encoding_.pop_back();
    // The class entry may grow the object table: look the dictionary up after it.
    const PlistUid classUid = classReference(object->className());
    objects_[index].dictValue()->set("$class", PlistValue(classUid));
    return index;
}

uint64_t KeyedArchiver::referenceTo(const PlistValue& value) {
    switch (value.type()) {
        case PlistValue::Type::Null:
        case PlistValue::Type::Uid:
            // Both map to "$null"; a Uid value given as a plain value is not kept.
            return 0;
        case PlistValue::Type::Date: {
            PlistDictionary fields;
            // NS.time counts seconds from 2001, so a secondsSince1970 equal to
            // kSecondsFrom1970To2001 stores 0.
            fields.set("NS.time", PlistValue(value.dateValue()->secondsSince1970 - kSecondsFrom1970To2001));
            return addCollection("NSDate", std::move(fields));
        }
        case PlistValue::Type::Array: {
            PlistArray references;
            for (const PlistValue& element : *value.arrayValue()) {
                references.emplace_back(PlistUid{referenceTo(element)});
            }
            PlistDictionary fields;
            fields.set("NS.objects", PlistValue(std::move(references)));
            return addCollection("NSArray", std::move(fields));
        }
        case PlistValue::Type::Dictionary: {
            const PlistDictionary& dict = *value.dictValue();
            PlistArray keys, values;
            for (std::size_t i = 0; i < dict.size(); ++i) {
                // Each key becomes its own string entry; keys and values are added in the
                // dictionary's order, a key and then its value.
                keys.emplace_back(PlistUid{referenceTo(PlistValue(dict.keys()[i]))});
                values.emplace_back(PlistUid{referenceTo(dict.valueAt(i))});
            }
            PlistDictionary fields;
            fields.set("NS.keys", PlistValue(std::move(keys)));
            fields.set("NS.objects", PlistValue(std::move(values)));
            return addCollection("NSDictionary", std::move(fields));
        }
        default:
            // Every other type is appended as it is, with no sharing.
            return addObject(value);
    }
}

uint64_t KeyedArchiver::addCollection(const char* className, PlistDictionary fields) {
    // The class reference is taken first, so a class described here for the first time gets a
    // lower index than the collection.
    fields.set("$class", PlistValue(classReference(className)));
    return addObject(PlistValue(std::move(fields)));
}

PlistUid KeyedArchiver::classReference(const std::string& className) {
    auto known = classIndex_.find(className);
    if (known != classIndex_.end()) return PlistUid{known->second};
    PlistDictionary description;
    // $classes lists only the class itself and NSObject.
    description.set("$classes", PlistValue(PlistArray{PlistValue(className), PlistValue("NSObject")}));
    description.set("$classname", PlistValue(className));
    uint64_t index = addObject(PlistValue(std::move(description)));
    classIndex_.emplace(className, index);
    return PlistUid{index};
}

std::vector<uint8_t> KeyedArchiver::finishEncoding() {
    // Throws when called a second time, or from inside an encodeWithCoder that is still running.
    engineAssert(!finished_ && encoding_.empty(), "The archiver has finished encoding");
    finished_ = true;
    PlistDictionary archive;
    archive.set("$version", PlistValue(int64_t{100000}));
    archive.set("$archiver", PlistValue("NSKeyedArchiver"));
    archive.set("$top", PlistValue(std::move(top_)));
    // Moving top_ and objects_ leaves them empty, and finished_ stops any further encode call from
    // using them.
    archive.set("$objects", PlistValue(PlistArray(std::move(objects_))));
    return writeBinaryPlist(PlistValue(std::move(archive)));
}
