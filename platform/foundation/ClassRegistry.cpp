/*
 * Keeps one map from class name to factory for the whole process, behind one mutex. Registering a
 * name again replaces its factory. A lookup copies the factory out while locked, so the caller
 * runs it without the lock.
 */
#include "platform/foundation/ClassRegistry.h"

#include <map>
#include <mutex>

namespace {
std::mutex registryMutex;
std::map<std::string, ClassFactory>& registry() {
    static std::map<std::string, ClassFactory> classes;
    return classes;
}
}  // namespace

void registerClass(const std::string& name, ClassFactory factory) {
    std::lock_guard<std::mutex> lock(registryMutex);
    registry()[name] = std::move(factory);
}

ClassFactory classNamed(const std::string& name) {
    std::lock_guard<std::mutex> lock(registryMutex);
    auto found = registry().find(name);
    return found == registry().end() ? ClassFactory{} : found->second;
}
