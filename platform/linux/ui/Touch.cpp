/*
 * A touch is made once by touchAt, with its current and previous locations equal, and then changed
 * in place by update, which shifts the current location into the previous one. TouchSet holds
 * touches through Ref and tests membership by pointer identity.
 */
#include "platform/linux/ui/Touch.h"

#include <algorithm>
#include <cstdio>

std::string Touch::description() const {
    char fields[96];
    std::snprintf(fields, sizeof fields, "location = (%g, %g), phase = %d", location_.x, location_.y,
                  static_cast<int>(phase_));
    return describeObject(this, fields);
}

Touch* Touch::touchAt(CGPoint location, double timestamp) {
    return createAutoreleased<Touch>([&](Touch* touch) {
        touch->location_ = location;
        touch->previousLocation_ = location;
        touch->timestamp_ = timestamp;
        return touch->init();
    });
}

void Touch::update(TouchPhase phase, CGPoint location, double timestamp) {
    previousLocation_ = location_;
    location_ = location;
    phase_ = phase;
    timestamp_ = timestamp;
}

void TouchSet::add(Touch* touch) {
    // Null and duplicates are ignored, so each touch appears once.
    if (touch && !contains(touch)) touches_.emplace_back(touch);
}

void TouchSet::remove(Touch* touch) {
    auto found = std::find_if(touches_.begin(), touches_.end(), [&](const Ref<Touch>& t) { return t.get() == touch; });
    if (found != touches_.end()) touches_.erase(found);
}

bool TouchSet::contains(const Touch* touch) const {
    return std::any_of(touches_.begin(), touches_.end(), [&](const Ref<Touch>& t) { return t.get() == touch; });
}
