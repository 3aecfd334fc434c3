#pragma once
// Reachability for tests: answers the flags the test set (nothing: the flags
// cannot be read), from any thread.

#include <mutex>

#include "platform/linux/services/NetworkReachability.h"

class ScriptedReachability : public NetworkReachability {
public:
    std::optional<uint32_t> flagsForAnyAddress() override {
        std::lock_guard<std::mutex> lock(mutex_);
        return flags_;
    }
    void setFlags(std::optional<uint32_t> flags) {
        std::lock_guard<std::mutex> lock(mutex_);
        flags_ = flags;
    }

private:
    std::mutex mutex_;
    std::optional<uint32_t> flags_ = kReachabilityReachable;
};
