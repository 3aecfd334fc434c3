#pragma once
// One registration with the default notification centre that ends when its
// owner goes: an object whose lifetime bounds the observation can never be
// called after it has gone.

#include <string>

#include "platform/foundation/NSNotificationCenter.h"

class NotificationObservation {
public:
    NotificationObservation() = default;
    // Observes the name from any sender.
    NotificationObservation(const std::string& name, NSNotificationCenter::Block block);
    ~NotificationObservation();
    NotificationObservation(NotificationObservation&& other) noexcept;
    NotificationObservation& operator=(NotificationObservation&& other) noexcept;
    NotificationObservation(const NotificationObservation&) = delete;
    NotificationObservation& operator=(const NotificationObservation&) = delete;

    bool isObserving() const { return token_ != nullptr; }
    void end();

private:
    Object* token_ = nullptr;  // the centre keeps it until removed
};
