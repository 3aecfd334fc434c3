// The shared-instance holder: made once on first use, let go by a purge (the
// object living on while others hold it), made afresh after.

#include <gtest/gtest.h>

#include "platform/foundation/SharedInstance.h"

namespace {

// Counts how many instances are alive and how many were ever constructed. This lets the tests tell
// a purge that destroys the object from one that only lets go of it.
struct Counted : Object {
    static inline int alive = 0;
    static inline int made = 0;
    Counted() { ++alive, ++made; }
    ~Counted() override { --alive; }
};

struct SharedInstanceTest : testing::Test {
    // The counters are static and outlive each test, so they are reset here. The holder is a
    // member, so each test gets a fresh one.
    void SetUp() override { Counted::alive = Counted::made = 0; }
    SharedInstance<Counted> shared;
};

}  // namespace

TEST_F(SharedInstanceTest, MakesTheInstanceOnceAndHoldsOneReference) {
    EXPECT_EQ(shared.existing(), nullptr);
    Counted* first = shared.get();
    EXPECT_EQ(shared.get(), first);
    EXPECT_EQ(shared.existing(), first);
    EXPECT_EQ(Counted::made, 1);
    // A retain count of 1 means the holder keeps the only reference; get returns a raw pointer
    // without adding one.
    EXPECT_EQ(first->retainCount(), 1u);
    shared.purge();
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(SharedInstanceTest, APurgedInstanceLivesOnWhileHeldAndTheNextGetMakesANewOne) {
    // kept adds a second reference, so the purge drops only the holder's reference and the object
    // survives with a count of 1.
    Ref<Counted> kept(shared.get());
    shared.purge();
    EXPECT_EQ(shared.existing(), nullptr);
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(kept->retainCount(), 1u);
    Counted* fresh = shared.get();
    EXPECT_NE(fresh, kept.get());
    EXPECT_EQ(Counted::made, 2);
    shared.purge();
    shared.purge();  // purging nothing is nothing
    kept = nullptr;
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(SharedInstanceTest, AMakerMayBuildASubclassOrFailAndBeAskedAgain) {
    struct Special : Counted {};
    // A maker that returns an empty Ref leaves nothing stored, so the next get calls a maker
    // again.
    EXPECT_EQ(shared.get([] { return Ref<Counted>(); }), nullptr);
    EXPECT_EQ(shared.existing(), nullptr);
    Counted* special = shared.get([] { return newObject<Special>(); });
    EXPECT_NE(dynamic_cast<Special*>(special), nullptr);
    // Once an instance is stored, the maker passed here is not called, so no third Counted is
    // made.
    EXPECT_EQ(shared.get([] { return newObject<Counted>(); }), special) << "a made instance is kept";
    shared.purge();
    EXPECT_EQ(Counted::alive, 0);
}
