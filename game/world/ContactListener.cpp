/*
 * Records each begun contact's fixture pair in a fixed array until drain empties it. forgetBody
 * removes the records of a given body; contacts beyond capacity are only counted and reported at
 * the next drain.
 */
#include "game/world/ContactListener.h"

#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <algorithm>

#include "platform/foundation/Log.h"

void ContactListener::BeginContact(b2Contact* contact) {
    if (count_ == kCapacity) {
        ++dropped_;
        return;
    }
    records_[static_cast<std::size_t>(count_++)] = {contact->GetFixtureA(), contact->GetFixtureB()};
}

void ContactListener::forgetBody(const b2Body* body) {
    // remove_if keeps the surviving records in their order and packs them at the front.
    auto kept = std::remove_if(records_.begin(), records_.begin() + count_, [body](const ContactPoint& record) {
        return record.fixtureA->GetBody() == body || record.fixtureB->GetBody() == body;
    });
    count_ = static_cast<int32_t>(kept - records_.begin());
}

void ContactListener::drain() {
    if (dropped_ > 0)
        systemLog("Contacts: %lld begun contacts found no record (%d kept) and were dropped",
                  static_cast<long long>(dropped_), kCapacity);
    count_ = 0;
    dropped_ = 0;
}
