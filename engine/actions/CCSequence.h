#pragma once
// CCSequence: two actions one after the other; CCSpawn: two actions at once.
// Longer chains are nested pairs folded from the left. Members are retained,
// never copied; a member may be absent (the reverse of an action without one)
// and then acts as nothing of duration 0.

#include <initializer_list>

#include "engine/core/CCAction.h"
#include "platform/foundation/Ref.h"

class CCArray;

class CCSequence : public CCActionInterval {
public:
    static CCSequence* actionOne(CCFiniteTimeAction* one, CCFiniteTimeAction* two);
    // ((a1 then a2) then a3) ...; one action comes back as itself; a null
    // first action or an empty list gives nothing.
    static CCFiniteTimeAction* actions(std::initializer_list<CCFiniteTimeAction*> actions);
    static CCFiniteTimeAction* actionWithArray(const CCArray* actions);
    [[deprecated("use actionWithArray")]]
    static CCFiniteTimeAction* actionsWithArray(const CCArray* actions) {
        return actionWithArray(actions);
    }

    bool initOne(CCFiniteTimeAction* one, CCFiniteTimeAction* two);
    const char* className() const override { return "CCSequence"; }
    CCSequence* copy() const override;
    void startWithTarget(Object* target) override;
    void stop() override;
    void update(ccTime t) override;
    // The reverse of the second followed by the reverse of the first.
    CCSequence* reverse() const override;

private:
    Ref<CCFiniteTimeAction> actions_[2];
    ccTime split_ = 0;  // the progress at which the first action ends
    int32_t last_ = -1;  // the member updated last; -1 before any
};

class CCSpawn : public CCActionInterval {
public:
    static CCSpawn* actionOne(CCFiniteTimeAction* one, CCFiniteTimeAction* two);
    static CCFiniteTimeAction* actions(std::initializer_list<CCFiniteTimeAction*> actions);
    static CCFiniteTimeAction* actionWithArray(const CCArray* actions);
    [[deprecated("use actionWithArray")]]
    static CCFiniteTimeAction* actionsWithArray(const CCArray* actions) {
        return actionWithArray(actions);
    }

    // Lasts as long as the longer member; the shorter one is followed by a
    // delay so that both end together.
    bool initOne(CCFiniteTimeAction* one, CCFiniteTimeAction* two);
    const char* className() const override { return "CCSpawn"; }
    CCSpawn* copy() const override;
    void startWithTarget(Object* target) override;
    void stop() override;
    void update(ccTime t) override;
    CCSpawn* reverse() const override;

private:
    Ref<CCFiniteTimeAction> one_;
    Ref<CCFiniteTimeAction> two_;
};
