/*
 * Keeps a uthash table of per-target records, each holding a retained array of actions, a pause
 * flag and a retained target, and steps them in update(). Every removal goes through
 * removeActionAtIndex or removeAllActionsFromTarget and then deleteHashElement, and these defer
 * work while a record is being stepped. The running action is parked in salvagedAction, and the
 * current record is only flagged, so update() can finish the step and delete the emptied record
 * after reading the next one. addAction starts the action, and update() stops and removes an
 * action once isDone answers true.
 */
#include "engine/core/CCActionManager.h"

#include <uthash.h>

#include "engine/core/CCAction.h"
#include "engine/core/ccArray.h"
#include "platform/foundation/EngineException.h"

// The record of one target's actions.
struct CCActionManager::HashElement {
    ccArray* actions = nullptr;  // retains its actions
    // Position of the action being stepped. A removal at position 0 wraps it
    // and the tick's increment brings it back to 0.
    uint64_t actionIndex = 0;
    bool paused = false;
    UT_hash_handle hh;
    Object* key = nullptr;  // the target, as the table's key
    Ref<Object> target;
    CCAction* currentAction = nullptr;
    Ref<CCAction> salvagedAction;  // the running action, removed and kept alive until its step returns
};

CCActionManager::~CCActionManager() { removeAllActions(); }

std::string CCActionManager::description() const { return describeObject(this); }

// HASH_FIND_PTR looks the record up by the target's pointer value and answers null when the target
// has no record.
CCActionManager::HashElement* CCActionManager::recordFor(Object* target) const {
    HashElement* record = nullptr;
    HASH_FIND_PTR(targets_, &target, record);
    return record;
}

void CCActionManager::addAction(CCAction* action, Object* target, bool paused) {
    engineAssert(action && target, "addAction needs an action and a target");
    // A running action is filed under its original target; adding it again
    // would step it twice per frame.
    HashElement* running = recordFor(action->originalTarget());
    engineAssert(!(running && objectArrayContains(running->actions, action)),
                 "addAction: the action is already running");

    HashElement* record = recordFor(target);
    if (!record) {
        record = new HashElement();
        record->paused = paused;  // an existing record keeps its own flag
        record->key = target;
        record->target = target;
        HASH_ADD_PTR(targets_, key, record);
    }
    // The array starts with four slots and doubles when full before the append; the fifth action,
    // for example, grows it from 4 to 8.
    if (!record->actions) {
        record->actions = objectArrayCreate(4);
    } else if (record->actions->count == record->actions->capacity) {
        objectArrayDoubleCapacity(record->actions);
    }
    objectArrayAppend(record->actions, action);
    action->startWithTarget(target);
}

void CCActionManager::removeActionAtIndex(uint64_t index, HashElement* record) {
    Object* action = record->actions->slots[index];
    // The running action lives until its step returns; update() lets it go.
    if (action == record->currentAction && !record->salvagedAction) record->salvagedAction = record->currentAction;
    objectArrayRemoveAt(record->actions, index);
    // Keeps the stepping loop on the right action: a removal at or before the current position
    // moves later actions down one, so the index steps back with them. With actionIndex 2 and
    // index 1 it becomes 1, and the loop's increment then lands on the action that was at 3.
    if (record->actionIndex >= index) record->actionIndex--;
    if (record->actions->count == 0) {
        // update() is still walking this record, so it must stay alive; it is only flagged here,
        // and update() deletes it after moving on.
        if (currentTarget_ == record) {
            currentTargetSalvaged_ = true;
        } else {
            deleteHashElement(record);
        }
    }
}

void CCActionManager::deleteHashElement(HashElement* record) {
    HASH_DEL(targets_, record);
    objectArrayFree(record->actions);
    // The target goes last: its teardown may remove actions again.
    Ref<Object> target = std::move(record->target);
    delete record;
}

void CCActionManager::removeAllActions() {
    for (HashElement* record = targets_; record;) {
        // The next pointer is read first because removing every action deletes the record.
        auto* next = static_cast<HashElement*>(record->hh.next);
        removeAllActionsFromTarget(record->target);
        record = next;
    }
}

void CCActionManager::removeAllActionsFromTarget(Object* target) {
    if (!target) return;
    HashElement* record = recordFor(target);
    if (!record) return;
    // Parks the running action the same way removeActionAtIndex does, before the array lets go of
    // it.
    if (record->currentAction && !record->salvagedAction &&
        objectArrayContains(record->actions, record->currentAction)) {
        record->salvagedAction = record->currentAction;
    }
    objectArrayRemoveAll(record->actions);
    if (currentTarget_ == record) {
        currentTargetSalvaged_ = true;
    } else {
        deleteHashElement(record);
    }
}

void CCActionManager::removeAction(CCAction* action) {
    if (!action) return;
    HashElement* record = recordFor(action->originalTarget());
    if (!record) return;
    uint64_t index = objectArrayIndexOf(record->actions, action);
    if (index != NSNotFound) removeActionAtIndex(index, record);
}

void CCActionManager::removeActionByTag(int64_t tag, Object* target) {
    HashElement* record = recordFor(target);
    if (!record) return;
    for (uint64_t i = 0; i < record->actions->count; ++i) {
        auto* action = static_cast<CCAction*>(record->actions->slots[i]);
        // Only the first action with a matching tag is removed.
        if (action->tag() == tag && action->originalTarget() == target) {
            removeActionAtIndex(i, record);
            return;
        }
    }
}

CCAction* CCActionManager::getActionByTag(int64_t tag, Object* target) const {
    HashElement* record = recordFor(target);
    if (!record) return nullptr;
    for (uint64_t i = 0; i < record->actions->count; ++i) {
        auto* action = static_cast<CCAction*>(record->actions->slots[i]);
        if (action->tag() == tag) return action;
    }
    return nullptr;
}

uint64_t CCActionManager::numberOfRunningActionsInTarget(Object* target) const {
    HashElement* record = recordFor(target);
    return record ? record->actions->count : 0;
}

void CCActionManager::pauseTarget(Object* target) {
    if (HashElement* record = recordFor(target)) record->paused = true;
}

void CCActionManager::resumeTarget(Object* target) {
    if (HashElement* record = recordFor(target)) record->paused = false;
}

CCTargetSet CCActionManager::pauseAllRunningActions() {
    CCTargetSet paused;
    paused.reserve(50);
    for (HashElement* record = targets_; record; record = static_cast<HashElement*>(record->hh.next)) {
        // Records already paused are left out, so calling resumeTargets with the answer restores
        // only what this call paused.
        if (record->paused) continue;
        record->paused = true;
        addTargetOnce(paused, record->target);
    }
    return paused;
}

void CCActionManager::resumeTargets(const CCTargetSet& targets) {
    for (const Ref<Object>& target : targets) resumeTarget(target);
}

void CCActionManager::update(ccTime dt) {
    for (HashElement* record = targets_; record;) {
        currentTarget_ = record;
        currentTargetSalvaged_ = false;
        if (!record->paused) {
            // actionIndex is a record member rather than a local so that removals made during a
            // step can shift it.
            for (record->actionIndex = 0; record->actionIndex < record->actions->count; record->actionIndex++) {
                CCAction* action = static_cast<CCAction*>(record->actions->slots[record->actionIndex]);
                record->currentAction = action;
                action->step(dt);
                if (record->salvagedAction) {
                    // Removed during its own step: neither asked isDone nor stopped.
                    record->salvagedAction = nullptr;
                } else if (action->isDone()) {
                    // A stop may itself remove the action, which parks it in salvagedAction;
                    // otherwise it is removed just below.
                    action->stop();
                    if (record->salvagedAction) {
                        // Its stop removed it already.
                        record->salvagedAction = nullptr;
                    } else {
                        // Cleared first so the removal does not park the action; otherwise the
                        // park would survive into the next action's step and make that action look
                        // removed.
                        record->currentAction = nullptr;
                        removeAction(action);
                    }
                }
                record->currentAction = nullptr;
            }
        }
        // Only now: the steps may have removed the records that followed.
        record = static_cast<HashElement*>(record->hh.next);
        // Deletes a record that was emptied during its own turn; if actions were added back during
        // that turn, the record is kept.
        if (currentTargetSalvaged_ && currentTarget_->actions->count == 0) deleteHashElement(currentTarget_);
    }
    currentTarget_ = nullptr;
}
