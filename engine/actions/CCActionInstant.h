#pragma once
// Instant actions: they take no time and change a node at one moment. Run by a
// node they act in their first step and are done from the start; inside a
// sequence they act when the sequence reaches them.

#include "engine/core/CCAction.h"
#include "platform/foundation/Geometry.h"

class CCActionInstant : public CCFiniteTimeAction {
public:
    static CCActionInstant* action() { return createAutoreleased<CCActionInstant>(); }

    // Duration 0.
    bool init() override;
    const char* className() const override { return "CCActionInstant"; }
    CCActionInstant* copy() const override { return newObject<CCActionInstant>().detach(); }

    bool isDone() const override { return true; }
    // Ignores the delta: the whole change at once.
    void step(ccTime dt) override;
    void update(ccTime t) override;
    // An autoreleased copy.
    CCFiniteTimeAction* reverse() const override { return autoreleased(copy()); }
};

// Makes the node visible.
class CCShow : public CCActionInstant {
public:
    static CCShow* action() { return createAutoreleased<CCShow>(); }
    const char* className() const override { return "CCShow"; }
    CCShow* copy() const override { return newObject<CCShow>().detach(); }
    void update(ccTime t) override;
    CCFiniteTimeAction* reverse() const override;
};

// Makes the node invisible.
class CCHide : public CCActionInstant {
public:
    static CCHide* action() { return createAutoreleased<CCHide>(); }
    const char* className() const override { return "CCHide"; }
    CCHide* copy() const override { return newObject<CCHide>().detach(); }
    void update(ccTime t) override;
    CCFiniteTimeAction* reverse() const override;
};

// Turns the node's visibility over; its reverse toggles again.
class CCToggleVisibility : public CCActionInstant {
public:
    static CCToggleVisibility* action() { return createAutoreleased<CCToggleVisibility>(); }
    const char* className() const override { return "CCToggleVisibility"; }
    CCToggleVisibility* copy() const override { return newObject<CCToggleVisibility>().detach(); }
    void update(ccTime t) override;
};

// Puts the node at a point; its reverse places it there again.
class CCPlace : public CCActionInstant {
public:
    static CCPlace* actionWithPosition(CGPoint position);
    bool initWithPosition(CGPoint position);
    const char* className() const override { return "CCPlace"; }
    CCPlace* copy() const override;
    void update(ccTime t) override;

private:
    CGPoint position_;
};
