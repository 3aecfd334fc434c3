#pragma once
// The scheduler: gives time to every per-frame update and interval timer once
// per frame.
//
// A tick calls the per-frame updates first (priority below 0, then 0, then
// above 0; ascending, equal priorities in order of registration), then every
// target's timers, targets in the order their records were made. Callbacks may
// schedule, unschedule, pause and resume anything during a tick: removals of
// per-frame updates are deferred to the tick's end, a running timer is kept
// alive until its call returns, the running target's record stays until its
// turn ends, and the next record is read only after the current callbacks.
//
// Per-frame updates call the target's update(ccTime) through a selector given
// at registration; the template form builds it from the target's class.
// Registrations retain their targets; timers do not.

#include <cstdint>
#include <string>

#include "engine/core/CCTargetSet.h"
#include "engine/core/CCTimer.h"
#include "engine/core/ccTypes.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Selector.h"

// The lowest per-frame update priority, at which the director registers the
// action manager so that actions step before any other update.
inline constexpr int64_t CCSchedulerLowestPriority = INT32_MIN;

class CCScheduler : public Object {
public:
    ~CCScheduler() override;

    bool init() override;
    const char* className() const override { return "CCScheduler"; }
    std::string description() const override;

    // Target-selector timers; re-scheduling the same selector only changes the interval.
    void scheduleSelector(Selector<ccTime> selector, Object* target, ccTime interval, bool paused);
    void scheduleSelector(Selector<ccTime> selector, Object* target, ccTime interval, uint32_t repeat,
                          ccTime delay, bool paused);
    void unscheduleSelector(Selector<ccTime> selector, Object* target);

    // Block timers, named by a key within their target; an empty key is no key.
    void scheduleBlockForKey(const std::string& key, Object* target, ccTime interval, uint32_t repeat,
                             ccTime delay, bool paused, CCTimerBlockFunction block);
    void unscheduleBlockForKey(const std::string& key, Object* target);

    // Per-frame updates: `update` is the target's update(ccTime) operation.
    void scheduleUpdateForTarget(Object* target, Selector<ccTime> update, int64_t priority, bool paused);
    template <class T>
    void scheduleUpdateForTarget(T* target, int64_t priority, bool paused) {
        scheduleUpdateForTarget(target, SEL(T, update), priority, paused);
    }
    void unscheduleUpdateForTarget(Object* target);

    void unscheduleAllForTarget(Object* target);
    // Removes every timer (and with it the update of every target that has
    // timers) and the updates of priority at least minPriority.
    void unscheduleAllWithMinPriority(int64_t minPriority);
    void unscheduleAll();

    void pauseTarget(Object* target);
    void resumeTarget(Object* target);
    bool isTargetPaused(Object* target) const;
    // Pauses every timer record, and the updates of priority at least
    // minPriority; answers the targets paused.
    CCTargetSet pauseAllTargetsWithMinPriority(int64_t minPriority);
    CCTargetSet pauseAllTargets();
    void resumeTargets(const CCTargetSet& targets);

    // One tick with the frame's delta (scaled by timeScale).
    void update(ccTime dt);

    bool isPaused() const { return paused_; }
    ccTime timeScale() const { return timeScale_; }
    void setTimeScale(ccTime timeScale) { timeScale_ = timeScale; }

    // Older names.
    [[deprecated("use CCDirector::sharedDirector()->scheduler()")]]
    static CCScheduler* sharedScheduler();
    // The paused flag came before the repeat count and the delay.
    [[deprecated("use scheduleSelector(selector, target, interval, repeat, delay, paused)")]]
    void scheduleSelector(Selector<ccTime> selector, Object* target, ccTime interval, bool paused, uint32_t repeat,
                          ccTime delay) {
        scheduleSelector(selector, target, interval, repeat, delay, paused);
    }
    [[deprecated("use unscheduleAllForTarget")]]
    void unscheduleAllSelectorsForTarget(Object* target) {
        unscheduleAllForTarget(target);
    }
    [[deprecated("use unscheduleAllWithMinPriority")]]
    void unscheduleAllSelectorsWithMinPriority(int64_t minPriority) {
        unscheduleAllWithMinPriority(minPriority);
    }
    [[deprecated("use unscheduleAll")]]
    void unscheduleAllSelectors() { unscheduleAll(); }
    // The scheduler's records, private to its implementation.
    struct ListEntry;
    struct HashUpdateEntry;
    struct HashSelectorEntry;

private:
    HashSelectorEntry* timerRecordFor(Object* target, bool paused);
    void removeTimerAt(HashSelectorEntry* record, uint64_t index);
    void removeHashElement(HashSelectorEntry* record);
    void removeUpdateFromHash(ListEntry* entry);
    void unscheduleUpdatesWithMinPriority(int64_t minPriority);
    void pauseUpdatesWithMinPriority(int64_t minPriority, CCTargetSet& paused);

    ccTime timeScale_ = 1.0;
    ListEntry* updatesNeg_ = nullptr;
    ListEntry* updates0_ = nullptr;
    ListEntry* updatesPos_ = nullptr;
    HashUpdateEntry* hashForUpdates_ = nullptr;
    HashSelectorEntry* hashForTimers_ = nullptr;
    HashSelectorEntry* currentTarget_ = nullptr;
    bool currentTargetSalvaged_ = false;
    bool updateHashLocked_ = false;
    bool paused_ = false;
};
