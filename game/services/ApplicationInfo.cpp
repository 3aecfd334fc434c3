/*
 * Keeps one process-wide ApplicationInfo behind a mutex; readers get a copy, and a set replaces
 * the whole value under the same lock.
 */
#include "game/services/ApplicationInfo.h"

#include <mutex>

namespace {
std::mutex infoMutex;
ApplicationInfo& current() {
    static ApplicationInfo info;
    return info;
}
}  // namespace

ApplicationInfo applicationInfo() {
    std::lock_guard<std::mutex> lock(infoMutex);
    return current();
}

void setApplicationInfo(ApplicationInfo info) {
    std::lock_guard<std::mutex> lock(infoMutex);
    current() = std::move(info);
}
