/*
 * Ties one default-centre observation to its owner's lifetime. The token is removed by end or the
 * destructor, and moves hand it over so that only one owner removes it.
 */
#include "game/services/NotificationObservation.h"

#include <utility>

NotificationObservation::NotificationObservation(const std::string& name, NSNotificationCenter::Block block)
    : token_(NSNotificationCenter::defaultCenter()->addObserverForName(name, nullptr, std::move(block))) {}

NotificationObservation::~NotificationObservation() { end(); }

NotificationObservation::NotificationObservation(NotificationObservation&& other) noexcept
    : token_(std::exchange(other.token_, nullptr)) {}

NotificationObservation& NotificationObservation::operator=(NotificationObservation&& other) noexcept {
    if (this != &other) {
        end();
        token_ = std::exchange(other.token_, nullptr);
    }
    return *this;
}

void NotificationObservation::end() {
    // Exchanging first clears the token before removal, so a second end, or the moved-from
    // object's destructor, does nothing.
    if (Object* token = std::exchange(token_, nullptr)) NSNotificationCenter::defaultCenter()->removeObserver(token);
}
