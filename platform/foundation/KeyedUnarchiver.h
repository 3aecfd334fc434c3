#pragma once
// Reads keyed archives written by KeyedArchiver (or any archive of the standard
// layout). The decode calls answer nothing when the key is absent, when its
// value has another type, or when an object reference is out of range, cyclic
// or of another class; every refusal other than an absent key logs a line.
//
//     KeyedUnarchiver unarchiver;
//     if (unarchiver.initForReadingWithData(bytes)) state = unarchiver.decodeObject<GameState>("Data");

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Archivable.h"
#include "platform/foundation/PlistValue.h"
#include "platform/foundation/Ref.h"

class KeyedUnarchiver {
public:
    // Checks the archive layout; false, with a log line, when the bytes are not
    // a readable keyed archive.
    bool initForReadingWithData(const std::vector<uint8_t>& bytes);

    bool containsValueForKey(const std::string& key) const;

    std::optional<int32_t> decodeInt(const std::string& key);
    std::optional<int64_t> decodeInt64(const std::string& key);
    std::optional<bool> decodeBool(const std::string& key);
    std::optional<double> decodeDouble(const std::string& key);
    std::optional<std::string> decodeString(const std::string& key);
    std::optional<std::vector<int64_t>> decodeIntArray(const std::string& key);
    // NSString, NSNumber, NSData, NSDate, NSArray and NSDictionary objects as
    // plain values ("$null" gives a null value).
    std::optional<PlistValue> decodeValue(const std::string& key);

    // An object of class T (autoreleased), or nothing when the key is absent,
    // holds "$null", names another class or the object's initWithCoder fails.
    template <class T>
    T* decodeObject(const std::string& key) {
        return castTo<T>(decodeArchivable(find(key), key, factoryFor<T>()));
    }

    // An NSArray of objects of class T; nothing when any element cannot be made.
    template <class T>
    std::optional<std::vector<Ref<T>>> decodeObjects(const std::string& key) {
        std::optional<std::vector<Archivable*>> elements = decodeArchivables(key, factoryFor<T>());
        if (!elements) return std::nullopt;
        std::vector<Ref<T>> objects;
        for (Archivable* element : *elements) {
            T* object = castTo<T>(element);
            if (!object) return std::nullopt;
            objects.emplace_back(object);
        }
        return objects;
    }

private:
    // A fresh object, not yet initialised: initWithCoder is its initialiser.
    using Factory = std::function<Ref<Archivable>()>;

    template <class T>
    static Factory factoryFor() {
        return [] { return Ref<Archivable>::adopt(new T()); };
    }
    template <class T>
    T* castTo(Archivable* object) {
        T* typed = dynamic_cast<T*>(object);
        if (object && !typed) refuse("an object of another class");
        return typed;
    }

    const PlistValue* find(const std::string& key) const;
    void refuse(const std::string& reason, const std::string& key = {}) const;
    // The object index a reference holds, checked against the object table
    // (0 is "$null"); nothing, with a log line, for a bad reference.
    std::optional<uint64_t> objectIndex(const PlistValue& reference, const std::string& key);
    std::optional<std::string> classNameOf(const PlistDictionary& object, const std::string& key);
    Archivable* decodeArchivable(const PlistValue* reference, const std::string& key, const Factory& make);
    std::optional<std::vector<Archivable*>> decodeArchivables(const std::string& key, const Factory& make);
    std::optional<PlistValue> plainValue(const PlistValue& reference, const std::string& key, int depth);
    std::optional<PlistValue> plainCollection(const PlistDictionary& object, const std::string& className,
                                              const std::string& key, int depth);

    PlistValue archive_;
    const PlistArray* objects_ = nullptr;
    const PlistDictionary* top_ = nullptr;
    std::vector<const PlistDictionary*> decoding_;        // objects whose initWithCoder is running
    std::vector<bool> inProgress_;                        // by object index, to refuse cycles
    std::unordered_map<uint64_t, Ref<Archivable>> made_;  // objects already decoded, by index
    std::size_t valuesMade_ = 0;                          // plain values made, bounded like a plist's
};
