/*
 * Keeps one stored copy of each selector name, so names can be compared by address, and adds the
 * ':' suffix that matches a method's argument count.
 */
#include "platform/foundation/Selector.h"

#include <memory>
#include <mutex>
#include <unordered_set>

const char* internSelectorName(const std::string& name) {
    static std::mutex mutex;
    static std::unordered_set<std::string> names;  // node-based: element addresses are stable
    std::lock_guard<std::mutex> lock(mutex);
    // A duplicate insert returns the element already stored, so equal names always give the same
    // pointer. Nothing is ever erased, so the pointers stay valid.
    return names.insert(name).first->c_str();
}

std::string selectorNameWithArity(const char* name, std::size_t arity) {
    std::string text = name;
    // For example, ("update", 1) gives "update:", and "menuCallback:" is returned unchanged.
    if (text.find(':') == std::string::npos) text.append(arity, ':');
    return text;
}
