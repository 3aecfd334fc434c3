/*
 * Turns a keyed archive's property list into typed values and objects. initForReadingWithData must
 * succeed first: it keeps the parsed tree and points objects_ at its object table and top_ at its
 * top dictionary. Each decode call looks its key up in the fields of the object whose
 * initWithCoder is running (the back of decoding_), or in top_ when none is, then follows UID
 * references into the table. decodeArchivable builds objects through a factory and caches them in
 * made_ by index, while inProgress_ refuses cycles; plainValue and plainCollection rebuild plain
 * values under depth and count limits.
 */
#include "platform/foundation/KeyedUnarchiver.h"

#include <limits>

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

bool KeyedUnarchiver::initForReadingWithData(const std::vector<uint8_t>& bytes) {
    std::optional<PlistValue> archive = readPropertyList(bytes, "keyed archive");
    if (!archive) return false;
    // archive_ owns the tree; objects_ and top_ point into it, so it must stay unchanged while
    // decoding goes on.
    archive_ = std::move(*archive);
    const PlistDictionary* root = archive_.dictValue();
    const PlistValue* objects = root ? root->find("$objects") : nullptr;
    const PlistValue* top = root ? root->find("$top") : nullptr;
    // An empty object table is refused, so index 0, the "$null" entry, exists in every accepted
    // archive.
    if (!root || root->stringFor("$archiver") != "NSKeyedArchiver" || !objects || !objects->arrayValue() ||
        objects->arrayValue()->empty() || !top || !top->dictValue()) {
        refuse("not in the keyed-archive layout");
        return false;
    }
    // Only version 100000 is accepted.
    if (root->intFor("$version") != 100000) {
        refuse("unsupported version " + std::to_string(root->intFor("$version")));
        return false;
    }
    objects_ = objects->arrayValue();
    top_ = top->dictValue();
    // One flag per table entry; objectIndex's range check keeps every later inProgress_ access in
    // bounds.
    inProgress_.assign(objects_->size(), false);
    return true;
}

void KeyedUnarchiver::refuse(const std::string& reason, const std::string& key) const {
    if (key.empty()) systemLog("Keyed archive refused: %s", reason.c_str());
    else systemLog("Keyed archive refused: %s for key \"%s\"", reason.c_str(), key.c_str());
}

const PlistValue* KeyedUnarchiver::find(const std::string& key) const {
    // Inside a nested object's initWithCoder, keys resolve against that object's fields:
    // decodeObject("Data") from the top, then decodeInt("score") inside Data's initWithCoder,
    // reads Data's "score".
    const PlistDictionary* entries = decoding_.empty() ? top_ : decoding_.back();
    // Before a successful init, top_ is null and every key reads as absent.
    return entries ? entries->find(archiveKeyFor(key)) : nullptr;
}

bool KeyedUnarchiver::containsValueForKey(const std::string& key) const { return find(key) != nullptr; }

std::optional<int64_t> KeyedUnarchiver::decodeInt64(const std::string& key) {
    const PlistValue* value = find(key);
    if (!value) return std::nullopt;
    // A boolean is accepted and read through asInt.
    if (!value->isInteger() && !value->isBoolean()) {
        refuse("not an integer", key);
        return std::nullopt;
    }
    return value->asInt();
}

std::optional<int32_t> KeyedUnarchiver::decodeInt(const std::string& key) {
    std::optional<int64_t> value = decodeInt64(key);
    if (!value) return std::nullopt;
    // For example 3000000000 is above 2147483647, so it is refused rather than truncated.
    if (*value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max()) {
        refuse("value out of 32-bit range", key);
        return std::nullopt;
    }
    return static_cast<int32_t>(*value);
}

std::optional<bool> KeyedUnarchiver::decodeBool(const std::string& key) {
    const PlistValue* value = find(key);
    if (!value) return std::nullopt;
    // An integer is accepted and read through asBool.
    if (!value->isBoolean() && !value->isInteger()) {
        refuse("not a boolean", key);
        return std::nullopt;
    }
    return value->asBool();
}

std::optional<double> KeyedUnarchiver::decodeDouble(const std::string& key) {
    const PlistValue* value = find(key);
    if (!value) return std::nullopt;
    // An integer is accepted and widened to double.
    if (!value->isReal() && !value->isInteger()) {
        refuse("not a number", key);
        return std::nullopt;
    }
    return value->asDouble();
}

std::optional<PlistValue> KeyedUnarchiver::decodeValue(const std::string& key) {
    const PlistValue* reference = find(key);
    if (!reference) return std::nullopt;
    // The stored entry is a UID reference into the object table, so it is resolved recursively,
    // starting at depth 0.
    return plainValue(*reference, key, 0);
}

std::optional<std::string> KeyedUnarchiver::decodeString(const std::string& key) {
    std::optional<PlistValue> value = decodeValue(key);
    if (!value) return std::nullopt;
    // A "$null" reference decodes to a null value, which is not a string, so it is refused here
    // with a log line.
    if (!value->isString()) {
        refuse("not a string", key);
        return std::nullopt;
    }
    return *value->stringValue();
}

std::optional<std::vector<int64_t>> KeyedUnarchiver::decodeIntArray(const std::string& key) {
    std::optional<PlistValue> value = decodeValue(key);
    if (!value) return std::nullopt;
    std::vector<int64_t> numbers;
    const PlistArray* array = value->arrayValue();
    // Setting array to null both ends the loop and marks failure, as a non-array value does: [1,
    // 2, "x"] collects 1 and 2, stops at "x" and is refused.
    for (std::size_t i = 0; array && i < array->size(); ++i) {
        if (!(*array)[i].isInteger()) array = nullptr;
        else numbers.push_back((*array)[i].asInt());
    }
    if (!array) {
        refuse("not an array of integers", key);
        return std::nullopt;
    }
    return numbers;
}

std::optional<uint64_t> KeyedUnarchiver::objectIndex(const PlistValue& reference, const std::string& key) {
    const PlistUid* uid = reference.uidValue();
    if (!uid) {
        refuse("not an object reference", key);
        return std::nullopt;
    }
    // objects_ is null until init succeeds; the index must lie below the table size.
    if (!objects_ || uid->index >= objects_->size()) {
        refuse("object reference out of range", key);
        return std::nullopt;
    }
    return uid->index;
}

std::optional<std::string> KeyedUnarchiver::classNameOf(const PlistDictionary& object, const std::string& key) {
    const PlistValue* classReference = object.find("$class");
    // $class is itself a reference to a description dictionary whose $classname names the class;
    // any broken link gives the same refusal, with objectIndex's own line first for a bad
    // reference.
    std::optional<uint64_t> index = classReference ? objectIndex(*classReference, key) : std::nullopt;
    const PlistDictionary* description = index ? (*objects_)[*index].dictValue() : nullptr;
    const PlistValue* name = description ? description->find("$classname") : nullptr;
    if (!name || !name->isString()) {
        refuse("object without a class", key);
        return std::nullopt;
    }
    return *name->stringValue();
}

Archivable* KeyedUnarchiver::decodeArchivable(const PlistValue* reference, const std::string& key,
                                              const Factory& make) {
    if (!reference) return nullptr;
    std::optional<uint64_t> index = objectIndex(*reference, key);
    // Index 0 is "$null": no object, and no log line beyond objectIndex's.
    if (!index || *index == 0) return nullptr;
    auto made = made_.find(*index);
    // A second reference to the same index gives the cached object, with the same
    // retain-and-autorelease the first caller got.
    if (made != made_.end()) return autoreleased(retained(made->second.get()));
    // The flag is set only while this index's initWithCoder runs, so meeting it again means the
    // object reaches itself through its own fields.
    if (inProgress_[*index]) {
        refuse("cyclic object reference", key);
        return nullptr;
    }
    // decoding_ grows by one per nested initWithCoder, so its size bounds the recursion.
    if (static_cast<int>(decoding_.size()) >= kMaxPlistNesting) {
        refuse("objects nested too deep", key);
        return nullptr;
    }
    const PlistDictionary* fields = (*objects_)[*index].dictValue();
    std::optional<std::string> className = fields ? classNameOf(*fields, key) : std::nullopt;
    if (!className) {
        // When fields exist, classNameOf has already logged.
        if (!fields) refuse("not an object", key);
        return nullptr;
    }
    // The fresh object is made only to compare class names; it is not initialised when they
    // differ.
    Ref<Archivable> object = make();
    if (*className != object->className()) {
        refuse("class " + *className + " where " + object->className() + " was expected", key);
        return nullptr;
    }
    // The flag and the fields are pushed before initWithCoder and popped before ok is checked, so
    // a failed init still leaves both balanced.
    inProgress_[*index] = true;
    decoding_.push_back(fields);
    bool ok = object->initWithCoder(*this);
    decoding_.pop_back();
    inProgress_[*index] = false;
    if (!ok) {
        refuse(*className + " could not be initialised", key);
        return nullptr;
    }
    // Only objects whose init succeeded are cached; after a failure a later reference to the same
    // index tries again.
    made_.emplace(*index, object);
    // made_ keeps its own reference; the caller gets an extra one that the autorelease pool later
    // drops.
    return autoreleased(retained(object.get()));
}

std::optional<std::vector<Archivable*>> KeyedUnarchiver::decodeArchivables(const std::string& key,
                                                                          const Factory& make) {
    const PlistValue* reference = find(key);
    if (!reference) return std::nullopt;
    std::optional<uint64_t> index = objectIndex(*reference, key);
    if (!index) return std::nullopt;
    // The array must be an NSArray or NSMutableArray object whose NS.objects lists element
    // references.
    const PlistDictionary* array = (*objects_)[*index].dictValue();
    std::optional<std::string> className = array ? classNameOf(*array, key) : std::nullopt;
    const PlistValue* elements = array ? array->find("NS.objects") : nullptr;
    if (!className || (*className != "NSArray" && *className != "NSMutableArray") || !elements ||
        !elements->arrayValue()) {
        refuse("not an array of objects", key);
        return std::nullopt;
    }
    std::vector<Archivable*> objects;
    for (const PlistValue& element : *elements->arrayValue()) {
        // A "$null" element or any failed element makes the whole array fail.
        Archivable* object = decodeArchivable(&element, key, make);
        if (!object) return std::nullopt;
        objects.push_back(object);
    }
    return objects;
}

std::optional<PlistValue> KeyedUnarchiver::plainValue(const PlistValue& reference, const std::string& key,
                                                      int depth) {
    // depth rises by one per collection level; valuesMade_ counts every plain value made through
    // this unarchiver, across calls.
    if (depth > kMaxPlistNesting || ++valuesMade_ > kMaxPlistValues) {
        refuse("values nested too deep or too many", key);
        return std::nullopt;
    }
    std::optional<uint64_t> index = objectIndex(reference, key);
    if (!index) return std::nullopt;
    // "$null" gives a default, null PlistValue.
    if (*index == 0) return PlistValue();
    const PlistValue& object = (*objects_)[*index];
    // Scalars in the table are returned as they stand; a dictionary is an encoded object that
    // names its class.
    switch (object.type()) {
        case PlistValue::Type::String:
        case PlistValue::Type::Integer:
        case PlistValue::Type::Real:
        case PlistValue::Type::Boolean:
        case PlistValue::Type::Data:
            return object;
        case PlistValue::Type::Dictionary: {
            // The flag is cleared afterwards, so one index shared by two fields is allowed while a
            // value containing itself is refused.
            if (inProgress_[*index]) {
                refuse("cyclic object reference", key);
                return std::nullopt;
            }
            std::optional<std::string> className = classNameOf(*object.dictValue(), key);
            if (!className) return std::nullopt;
            inProgress_[*index] = true;
            std::optional<PlistValue> value = plainCollection(*object.dictValue(), *className, key, depth);
            inProgress_[*index] = false;
            return value;
        }
        // For example a UID or an array stored directly in the table.
        default:
            refuse("not a value", key);
            return std::nullopt;
    }
}

std::optional<PlistValue> KeyedUnarchiver::plainCollection(const PlistDictionary& object,
                                                           const std::string& className, const std::string& key,
                                                           int depth) {
    // Arrays and dictionaries both keep their values under NS.objects.
    const PlistArray* elements = object.find("NS.objects") ? object.find("NS.objects")->arrayValue() : nullptr;
    if ((className == "NSArray" || className == "NSMutableArray") && elements) {
        PlistArray array;
        for (const PlistValue& element : *elements) {
            std::optional<PlistValue> value = plainValue(element, key, depth + 1);
            if (!value) return std::nullopt;
            array.push_back(std::move(*value));
        }
        return PlistValue(std::move(array));
    }
    const PlistArray* keys = object.find("NS.keys") ? object.find("NS.keys")->arrayValue() : nullptr;
    // Keys and values pair by position, so both lists must be the same length.
    if ((className == "NSDictionary" || className == "NSMutableDictionary") && elements && keys &&
        keys->size() == elements->size()) {
        PlistDictionary dict;
        for (std::size_t i = 0; i < keys->size(); ++i) {
            std::optional<PlistValue> name = plainValue((*keys)[i], key, depth + 1);
            // The value is decoded only when its key was, so one null check covers both.
            std::optional<PlistValue> value = name ? plainValue((*elements)[i], key, depth + 1) : std::nullopt;
            if (!value) return std::nullopt;
            if (!name->isString()) {
                refuse("dictionary key is not a string", key);
                return std::nullopt;
            }
            dict.set(*name->stringValue(), std::move(*value));
        }
        return PlistValue(std::move(dict));
    }
    const PlistValue* time = object.find("NS.time");
    if (className == "NSDate" && time && (time->isReal() || time->isInteger())) {
        // NS.time counts seconds from the 2001 reference date; adding kSecondsFrom1970To2001 gives
        // seconds since 1970, so an NS.time of 0 becomes the constant itself.
        return PlistValue(PlistDate{time->asDouble() + kSecondsFrom1970To2001});
    }
    const PlistValue* text = object.find("NS.string");
    if ((className == "NSString" || className == "NSMutableString") && text && text->isString()) return *text;
    const PlistValue* data = object.find("NS.data");
    if ((className == "NSData" || className == "NSMutableData") && data && data->isData()) return *data;
    // Also reached by a known class whose field is missing or of the wrong type.
    refuse("unexpected " + className, key);
    return std::nullopt;
}
