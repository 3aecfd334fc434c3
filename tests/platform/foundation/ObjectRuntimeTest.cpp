/*
 * Tests the reference-counted object runtime: retain and release with deletion at zero, newObject
 * with an initialiser that can fail or throw, autorelease pools that drain by nesting, Ref
 * ownership rules, selectors calling member functions by name, and a name-to-factory registry.
 * Probe counts live instances in a static, and the absolute counts checked assume each earlier
 * test freed its objects.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"
#include "platform/foundation/Selector.h"

namespace {

// Counts live instances and records the calls made through selectors.
struct Probe : Object {
    static inline int alive = 0;
    std::vector<std::string> calls;
    bool failInit = false;

    Probe() { ++alive; }
    ~Probe() override { --alive; }
    const char* className() const override { return "Probe"; }
    // Returns false when asked to fail, so newObject treats the init as failed.
    bool initFailing(bool fail) { return !fail; }

    void tick(double dt) { calls.push_back("tick " + std::to_string(dt)); }
    virtual void poke() { calls.push_back("Probe::poke"); }
};

struct SubProbe : Probe {
    void poke() override { calls.push_back("SubProbe::poke"); }
};

TEST(ObjectRuntime, ReferenceCountingDeletesAtZero) {
    // detach takes the pointer from the Ref without a release, leaving count 1 owned by p.
    Probe* p = newObject<Probe>().detach();
    EXPECT_EQ(p->retainCount(), 1u);
    p->retain();
    EXPECT_EQ(p->retainCount(), 2u);
    p->release();
    EXPECT_EQ(Probe::alive, 1);
    p->release();
    EXPECT_EQ(Probe::alive, 0);
}

TEST(ObjectRuntime, FailedInitFreesTheObject) {
    // An initialiser returning false makes newObject free the instance and return an empty Ref.
    Ref<Probe> p = newObject<Probe>([](Probe* o) { return o->initFailing(true); });
    EXPECT_EQ(p.get(), nullptr);
    EXPECT_EQ(Probe::alive, 0);
}

TEST(ObjectRuntime, InitialiserThatRaisesFreesTheObject) {
    // The exception reaches the caller, and the object is still freed.
    EXPECT_THROW(newObject<Probe>([](Probe*) -> bool { throw std::runtime_error("bad"); }), std::runtime_error);
    EXPECT_EQ(Probe::alive, 0);
}

TEST(ObjectRuntime, AutoreleasedObjectsLiveUntilThePoolDrains) {
    AutoreleasePool pool;
    Probe* p = createAutoreleased<Probe>();
    p->retain();
    p->autorelease();  // a second pending release for the same object
    // Two entries for one object: the pool releases once per autorelease, taking its count from 2
    // to 0 at the drain.
    EXPECT_EQ(AutoreleasePool::pendingCount(), 2u);
    EXPECT_EQ(Probe::alive, 1);
    AutoreleasePool::drainCurrent();
    EXPECT_EQ(Probe::alive, 0);
}

TEST(ObjectRuntime, NestedPoolDrainsOnlyItsOwnObjects) {
    Probe* outer = createAutoreleased<Probe>();
    {
        AutoreleasePool inner;
        createAutoreleased<Probe>();
        EXPECT_EQ(Probe::alive, 2);
    }
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(outer->retainCount(), 1u);
    AutoreleasePool::drainCurrent();
    EXPECT_EQ(Probe::alive, 0);
}

TEST(ObjectRuntime, NewObjectIsOwnedByItsRefAlone) {
    static_assert(!std::is_convertible_v<decltype(newObject<Probe>()), Probe*>,
                  "a new object's pointer is not taken from a Ref about to go");
    Ref<Probe> made = newObject<Probe>();
    EXPECT_EQ(made->retainCount(), 1u);
    {
        // A Ref built from a raw pointer retains it, as does assigning one.
        Ref<Probe> shared(made.get());
        EXPECT_EQ(made->retainCount(), 2u);
        Ref<Object> assigned;
        assigned = made.get();
        EXPECT_EQ(made->retainCount(), 3u);
    }
    EXPECT_EQ(made->retainCount(), 1u);
    Probe* handed = made.detach();
    EXPECT_FALSE(made);
    EXPECT_EQ(handed->retainCount(), 1u) << "detach hands the one reference on";
    handed->release();
    EXPECT_EQ(Probe::alive, 0);
}

TEST(ObjectRuntime, RefRetainsAdoptsAndSurvivesSelfAssignment) {
    Probe* p = newObject<Probe>().detach();
    {
        // adopt takes over p's existing reference without retaining.
        Ref<Probe> owner = Ref<Probe>::adopt(p);
        EXPECT_EQ(p->retainCount(), 1u);
        Ref<Probe> shared = owner;
        EXPECT_EQ(p->retainCount(), 2u);
        // Assigning a Ref its own pointer leaves the count unchanged.
        shared = shared.get();
        EXPECT_EQ(p->retainCount(), 2u);
        // Moving hands the reference to base without a retain and empties shared.
        Ref<Object> base = std::move(shared);
        EXPECT_FALSE(shared);
        EXPECT_EQ(p->retainCount(), 2u);
    }
    // Leaving the scope releases owner and base, the two references left.
    EXPECT_EQ(Probe::alive, 0);
}

TEST(ObjectRuntime, DescriptionUsesClassNameAndAddress) {
    Ref<Probe> p = newObject<Probe>();
    char expected[64];
    snprintf(expected, sizeof expected, "<Probe = %p | Tag = 7>", static_cast<void*>(p.get()));
    EXPECT_EQ(describeObject(p.get(), "Tag = 7"), expected);
}

TEST(Selectors, EqualByNameAndDispatchVirtually) {
    auto tick = SEL(Probe, tick);
    auto tickAgain = makeSelector("tick", &Probe::tick);
    EXPECT_EQ(tick, tickAgain);
    // One argument gives a selector name with one colon.
    EXPECT_STREQ(tick.name(), "tick:");
    EXPECT_STREQ(SEL_NAMED(Probe, tick, "update:").name(), "update:");

    Ref<SubProbe> sub = newObject<SubProbe>();
    tick(sub.get(), 0.5);
    // Dispatch is virtual, so SubProbe's override runs.
    SEL(Probe, poke)(sub.get());
    SEL(Probe, poke)(nullptr);  // a message to nothing is ignored
    EXPECT_EQ(sub->calls, (std::vector<std::string>{"tick 0.500000", "SubProbe::poke"}));
}

TEST(ClassRegistry, LooksUpFactoriesByName) {
    registerClass("Probe", [] { return newObject<Probe>(); });
    ClassFactory make = classNamed("Probe");
    ASSERT_TRUE(make);
    Ref<Object> made = make();
    EXPECT_EQ(made->retainCount(), 1u);
    EXPECT_STREQ(made->className(), "Probe");
    EXPECT_FALSE(classNamed("NoSuchClass"));
}

}  // namespace
