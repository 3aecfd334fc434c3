#pragma once
// The action manager owns and steps every running action, grouped by target.
//
// The director registers it with the scheduler as a per-frame update at
// CCSchedulerLowestPriority. Actions may run, stop or remove any action,
// including themselves and all actions of their own target, from their step:
// the running action is kept alive until its step returns, the running
// target's record stays until its turn ends, and the next record is read only
// after the current one's steps. Records retain their targets and actions.

#include <cstdint>
#include <string>

#include "engine/core/CCTargetSet.h"
#include "engine/core/ccTypes.h"
#include "platform/foundation/Object.h"

class CCAction;

class CCActionManager : public Object {
public:
    ~CCActionManager() override;

    const char* className() const override { return "CCActionManager"; }
    std::string description() const override;

    // Files the action under the target and starts it. Adding an action that
    // is already running raises.
    void addAction(CCAction* action, Object* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Object* target);
    void removeAction(CCAction* action);
    void removeActionByTag(int64_t tag, Object* target);
    CCAction* getActionByTag(int64_t tag, Object* target) const;
    uint64_t numberOfRunningActionsInTarget(Object* target) const;

    void pauseTarget(Object* target);
    void resumeTarget(Object* target);
    // Pauses every record not yet paused; answers their targets.
    CCTargetSet pauseAllRunningActions();
    void resumeTargets(const CCTargetSet& targets);

    // Steps every running action of every target that is not paused.
    void update(ccTime dt);

    // The older name of the director's action manager.
    [[deprecated("use CCDirector::sharedDirector()->actionManager()")]]
    static CCActionManager* sharedManager();
    // The per-target record, private to the implementation.
    struct HashElement;

private:
    HashElement* recordFor(Object* target) const;
    void removeActionAtIndex(uint64_t index, HashElement* record);
    void deleteHashElement(HashElement* record);

    HashElement* targets_ = nullptr;
    HashElement* currentTarget_ = nullptr;
    bool currentTargetSalvaged_ = false;
};
