#pragma once
// The level's contact recorder: every contact that begins during the physics
// steps is recorded as its pair of fixtures, in the order the physics reports
// them, and the level's contact rules read and drain the records once a frame,
// outside the steps (a physics callback never changes the world).
//
// The records sit in a fixed array of 2048, so recording allocates nothing;
// contacts past the last slot are dropped and counted, and the drain logs the
// count in one line. A body's records are forgotten, while the body still
// lives, before the body is destroyed (LevelPhysics::destroyBody), so a record
// never names a fixture that no longer exists.

#include <box2d/b2_world_callbacks.h>

#include <array>
#include <cstdint>
#include <span>

class b2Body;
class b2Contact;
class b2Fixture;

struct ContactPoint {
    b2Fixture* fixtureA;
    b2Fixture* fixtureB;
};

class ContactListener : public b2ContactListener {
public:
    static constexpr int32_t kCapacity = 2048;

    void BeginContact(b2Contact* contact) override;

    // The records since the last drain, the first begun first.
    std::span<const ContactPoint> records() const { return {records_.data(), static_cast<std::size_t>(count_)}; }
    int32_t count() const { return count_; }
    // Contacts dropped since the last drain for want of a slot.
    int64_t dropped() const { return dropped_; }

    // Forgets every record with a fixture of the body; call while the body lives.
    void forgetBody(const b2Body* body);
    // Forgets every record; when contacts were dropped since the last drain,
    // logs how many.
    void drain();

private:
    std::array<ContactPoint, kCapacity> records_{};
    int32_t count_ = 0;
    int64_t dropped_ = 0;
};
