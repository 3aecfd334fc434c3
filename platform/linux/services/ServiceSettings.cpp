/*
 * Keeps one process-wide settings value behind a mutex, handing out copies and replacing the value
 * as a whole.
 */
#include "platform/linux/services/ServiceSettings.h"

#include <mutex>

namespace {
std::mutex settingsMutex;
ServiceSettings& settings() {
    static ServiceSettings current;
    return current;
}
}  // namespace

ServiceSettings serviceSettings() {
    std::lock_guard<std::mutex> lock(settingsMutex);
    // Returns a copy made under the lock, so a caller never sees a new set half applied.
    return settings();
}

void setServiceSettings(ServiceSettings newSettings) {
    std::lock_guard<std::mutex> lock(settingsMutex);
    settings() = std::move(newSettings);
}
