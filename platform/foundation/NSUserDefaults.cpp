/*
 * Holds one dictionary of settings per file path, loaded from a property list and written back as
 * XML after each change. All reads and writes take mutex_, and writeLocked expects it held. saved_
 * records whether the last write reached the file, so synchronize retries only after a failure;
 * keepFile_ blocks every write over an unreadable file that could not be moved aside.
 * standardUserDefaults keeps one instance and reloads it when the documents folder changes.
 */
#include "platform/foundation/NSUserDefaults.h"

#include <filesystem>

#include "platform/foundation/FileIO.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

namespace {
constexpr char kFileName[] = "UserDefaults.plist";
}

NSUserDefaults* NSUserDefaults::standardUserDefaults() {
    static std::mutex instanceMutex;
    static NSUserDefaults* instance = nullptr;
    // The path is worked out on every call, so a new documents folder is noticed on the next call.
    std::string path = (std::filesystem::path(documentsDirectory()) / kFileName).string();
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance) {
        instance = new NSUserDefaults(path);
    } else {
        // Locks are taken instanceMutex first, then mutex_; reloading drops the old values without
        // writing them to the new path.
        std::lock_guard<std::mutex> valuesLock(instance->mutex_);
        if (instance->path_ != path) instance->load(path);
    }
    return instance;
}

NSUserDefaults::NSUserDefaults(const std::string& path) { load(path); }

void NSUserDefaults::load(const std::string& path) {
    path_ = path;
    // Reset first, so a missing or unreadable file leaves the defaults empty.
    values_ = PlistDictionary();
    saved_ = true;
    keepFile_ = false;
    removeLeftoverTemporaryFiles(path);
    std::error_code error;
    // With no file, saved_ stays true, so synchronize writes nothing until a value is set.
    if (!std::filesystem::exists(path, error)) return;
    std::optional<PlistValue> stored = readPropertyListFile(path);
    if (stored && stored->isDictionary()) {
        values_ = std::move(*stored->dictValue());
        return;
    }
    if (stored) systemLog("User defaults in %s are not a dictionary", path.c_str());
    // A file that cannot be moved aside is left alone: nothing is written over it.
    if (moveFileAside(path).empty()) keepFile_ = true;
}

std::optional<PlistValue> NSUserDefaults::objectForKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const PlistValue* value = values_.find(key);
    return value ? std::optional<PlistValue>(*value) : std::nullopt;
}

bool NSUserDefaults::boolForKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.boolFor(key);
}

int64_t NSUserDefaults::integerForKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.intFor(key);
}

double NSUserDefaults::doubleForKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.doubleFor(key);
}

std::string NSUserDefaults::stringForKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.stringFor(key);
}

void NSUserDefaults::setBool(bool value, const std::string& key) { store(key, PlistValue(value)); }
void NSUserDefaults::setInteger(int64_t value, const std::string& key) { store(key, PlistValue(value)); }
void NSUserDefaults::setDouble(double value, const std::string& key) { store(key, PlistValue(value)); }
void NSUserDefaults::setString(const std::string& value, const std::string& key) { store(key, PlistValue(value)); }

void NSUserDefaults::removeObjectForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Removing an absent key leaves the file untouched.
    if (values_.remove(key)) writeLocked();
}

void NSUserDefaults::store(const std::string& key, PlistValue value) {
    std::lock_guard<std::mutex> lock(mutex_);
    values_.set(key, std::move(value));
    writeLocked();
}

bool NSUserDefaults::synchronize() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A write is attempted only when the last one failed.
    return saved_ || writeLocked();
}

bool NSUserDefaults::writeLocked() {
    // With keepFile_ set, every write fails without touching the file, so synchronize keeps
    // answering false.
    saved_ = !keepFile_ && writePropertyListFile(path_, PlistValue(values_), PlistFormat::Xml);
    return saved_;
}
