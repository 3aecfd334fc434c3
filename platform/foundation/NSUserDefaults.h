#pragma once
// User defaults: small typed settings kept in "UserDefaults.plist" in the
// documents folder. Every set writes the file atomically; a file that cannot be
// read is moved aside with a log line and the defaults start empty; temporary
// files of writes that were interrupted are removed when the file is loaded.
// Safe to use from any thread.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/PlistValue.h"

class NSUserDefaults {
public:
    // The defaults of the current documents folder; when the folder changes
    // (each test has its own) they are loaded again from the new folder.
    static NSUserDefaults* standardUserDefaults();

    explicit NSUserDefaults(const std::string& path);

    // The stored value, or nothing when the key is absent.
    std::optional<PlistValue> objectForKey(const std::string& key) const;
    // Absent keys read as false, 0, 0.0 and the empty string.
    bool boolForKey(const std::string& key) const;
    int64_t integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    std::string stringForKey(const std::string& key) const;

    void setBool(bool value, const std::string& key);
    void setInteger(int64_t value, const std::string& key);
    void setDouble(double value, const std::string& key);
    void setString(const std::string& value, const std::string& key);
    void removeObjectForKey(const std::string& key);

    // Writes the values when the last write did not succeed; answers whether
    // the file holds them.
    bool synchronize();

private:
    void load(const std::string& path);
    void store(const std::string& key, PlistValue value);
    bool writeLocked();

    mutable std::mutex mutex_;
    std::string path_;
    PlistDictionary values_;
    bool saved_ = true;
    bool keepFile_ = false;  // an unreadable file that could not be moved aside
};
