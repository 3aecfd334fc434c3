/*
 * Formats a printf-style message into one line, then hands it under a mutex to the installed hook,
 * or else to standard error; setLogHook swaps the hook under the same mutex.
 */
#include "platform/foundation/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {
std::mutex logMutex;
LogHook& hook() {
    static LogHook current;
    return current;
}
}  // namespace

void systemLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list sizing;
    // vsnprintf consumes its va_list, so the sizing pass uses a copy and leaves args for the
    // second call.
    va_copy(sizing, args);
    int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    std::string line;
    // A zero or negative length, as from a format error, logs an empty line.
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);

    // Formatting runs outside the lock; the lock keeps lines from interleaving and a hook from
    // being swapped mid-call.
    std::lock_guard<std::mutex> lock(logMutex);
    if (hook()) {
        hook()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

LogHook setLogHook(LogHook newHook) {
    std::lock_guard<std::mutex> lock(logMutex);
    LogHook previous = std::move(hook());
    hook() = std::move(newHook);
    return previous;
}
