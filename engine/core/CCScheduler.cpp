/*
 * Runs per-frame updates and interval timers once per tick. Per-frame updates live in three doubly
 * linked lists, one for each priority sign, and each entry is reached through a hash record that
 * is keyed by the target and retains it. Timers live in a per-target hash record that holds an
 * array of timers. While update() runs, updateHashLocked_ and currentTarget_ defer removals made
 * from callbacks: marked list entries are swept at the tick's end, a running timer is held in
 * salvagedTimer, and an emptied current record is freed only after the next record has been read.
 */
#include "engine/core/CCScheduler.h"

#include <cstdio>
#include <uthash.h>
#include <utlist.h>

#include "engine/core/ccArray.h"
#include "platform/foundation/EngineException.h"

// One registered per-frame update, a node of one of the three update lists.
struct CCScheduler::ListEntry {
    ListEntry* prev = nullptr;  // the head's prev points at the tail
    ListEntry* next = nullptr;
    Selector<ccTime> update;
    Object* target = nullptr;  // held by the HashUpdateEntry
    // This is the sort key within its list, and it stays fixed even if the target registers again.
    int64_t priority = 0;
    bool paused = false;
    // Set during a tick instead of unlinking the entry; callUpdates skips a marked entry and
    // sweepMarked frees it.
    bool markedForDeletion = false;
};

// The per-frame update record of one target.
struct CCScheduler::HashUpdateEntry {
    ListEntry** list = nullptr;  // the list holding the entry
    ListEntry* entry = nullptr;
    Object* key = nullptr;  // the target, as the table's key
    // Keeps the target alive while it is registered; key is the raw pointer that uthash hashes.
    Ref<Object> target;
    UT_hash_handle hh;
};

// The timer record of one target.
struct CCScheduler::HashSelectorEntry {
    ccArray* timers = nullptr;  // retains its timers
    Object* key = nullptr;      // the target, as the table's key
    Ref<Object> target;
    // Position of the running timer. Unsigned 32-bit on purpose: a removal at
    // position 0 wraps it and the tick's increment brings it back to 0.
    uint32_t timerIndex = 0;
    // The timer whose update is running in this tick, or null between calls.
    CCTimer* currentTimer = nullptr;
    Ref<CCTimer> salvagedTimer;  // the running timer, removed and kept alive until its call returns
    bool paused = false;
    UT_hash_handle hh;
};

namespace {

// Calls fn on every update entry with priority at least minPriority, by the
// rules of the remove-all and pause-all operations. The next entry is read
// before each call, so fn may remove the entry it is given.
template <class Fn>
void forEachUpdateWithMinPriority(CCScheduler::ListEntry* negative, CCScheduler::ListEntry* zero,
                                  CCScheduler::ListEntry* positive, int64_t minPriority, Fn fn) {
    // all skips the priority test, because the zero list only holds priority 0.
    auto walk = [&](CCScheduler::ListEntry* head, bool all) {
        CCScheduler::ListEntry* entry;
        CCScheduler::ListEntry* next;
        DL_FOREACH_SAFE(head, entry, next) {
            if (all || entry->priority >= minPriority) fn(entry);
        }
    };
    // With minPriority -5, the negative list is walked filtered, the zero list whole, and the
    // positive list with every entry passing. With minPriority 3, only the positive list is
    // walked, keeping priorities 3 and up.
    if (minPriority < 0) walk(negative, false);
    if (minPriority <= 0) walk(zero, true);
    walk(positive, false);
}

// Calls every entry of a list that is neither paused nor marked; the next entry
// is read before each call.
void callUpdates(CCScheduler::ListEntry* head, ccTime dt) {
    for (CCScheduler::ListEntry* entry = head; entry;) {
        CCScheduler::ListEntry* next = entry->next;
        // A marked entry is already unscheduled and only waits for the sweep.
        if (!entry->paused && !entry->markedForDeletion) entry->update(entry->target, dt);
        entry = next;
    }
}

// Removes every marked entry of a list.
template <class Remove>
void sweepMarked(CCScheduler::ListEntry* head, Remove remove) {
    CCScheduler::ListEntry* entry;
    CCScheduler::ListEntry* next;
    DL_FOREACH_SAFE(head, entry, next) {
        if (entry->markedForDeletion) remove(entry);
    }
}

}  // namespace

// Unscheduling everything releases every target that the scheduler retains.
CCScheduler::~CCScheduler() { unscheduleAll(); }

bool CCScheduler::init() {
    timeScale_ = 1.0;
    return true;
}

std::string CCScheduler::description() const {
    char fields[64];
    std::snprintf(fields, sizeof fields, "timeScale = %0.2f ", timeScale_);
    return describeObject(this, fields);
}

// Finds or makes the target's timer record, and a new record retains the target. The timer array
// is created here whenever it is missing.
CCScheduler::HashSelectorEntry* CCScheduler::timerRecordFor(Object* target, bool paused) {
    HashSelectorEntry* record = nullptr;
    HASH_FIND_PTR(hashForTimers_, &target, record);
    if (!record) {
        record = new HashSelectorEntry();
        record->key = target;
        record->target = target;
        record->paused = paused;  // an existing record keeps its own flag
        HASH_ADD_PTR(hashForTimers_, key, record);
    }
    if (!record->timers) record->timers = objectArrayCreate(10);
    return record;
}

void CCScheduler::scheduleSelector(Selector<ccTime> selector, Object* target, ccTime interval, bool paused) {
    scheduleSelector(selector, target, interval, CCTimerRepeatForever, 0, paused);
}

void CCScheduler::scheduleSelector(Selector<ccTime> selector, Object* target, ccTime interval, uint32_t repeat,
                                   ccTime delay, bool paused) {
    engineAssert(selector && target, "scheduleSelector needs a selector and a target");
    HashSelectorEntry* record = timerRecordFor(target, paused);
    // A duplicate is only a timer of the same kind with the same selector. It takes the new
    // interval but keeps its repeat count and delay, and the record keeps its paused flag.
    for (uint64_t i = 0; i < record->timers->count; ++i) {
        auto* timer = dynamic_cast<CCTimerTargetSelector*>(record->timers->slots[i]);
        if (timer && timer->selector() == selector) {
            timer->setInterval(interval);
            return;
        }
    }
    // The array retains the timer, and the local Ref lets go at the end of the scope.
    Ref<CCTimerTargetSelector> timer = newObject<CCTimerTargetSelector>(
        [&](CCTimerTargetSelector* made) { return made->initWithTarget(target, selector, interval, repeat, delay); });
    timer->setScheduler(this);
    objectArrayAppend(record->timers, timer);
}

void CCScheduler::scheduleBlockForKey(const std::string& key, Object* target, ccTime interval, uint32_t repeat,
                                      ccTime delay, bool paused, CCTimerBlockFunction block) {
    engineAssert(!key.empty() && target && block, "scheduleBlockForKey needs a key, a target and a block");
    HashSelectorEntry* record = timerRecordFor(target, paused);
    for (uint64_t i = 0; i < record->timers->count; ++i) {
        auto* timer = dynamic_cast<CCTimerBlock*>(record->timers->slots[i]);
        if (timer && timer->key() == key) {
            timer->setInterval(interval);
            return;
        }
    }
    Ref<CCTimerBlock> timer = newObject<CCTimerBlock>([&](CCTimerBlock* made) {
        return made->initWithTarget(target, interval, repeat, delay, key, std::move(block));
    });
    timer->setScheduler(this);
    objectArrayAppend(record->timers, timer);
}

void CCScheduler::removeTimerAt(HashSelectorEntry* record, uint64_t index) {
    Object* timer = record->timers->slots[index];
    // The running timer lives until its call returns; the tick lets it go.
    if (timer == record->currentTimer && !record->salvagedTimer) record->salvagedTimer = record->currentTimer;
    objectArrayRemoveAt(record->timers, index);
    // Keeps the tick's loop on the next timer. Removing at or before the running position steps
    // timerIndex back, so the loop's increment lands on the timer that shifted into the freed
    // slot. For example, with index 2 running and index 1 removed, timerIndex becomes 1 and then
    // 2, which is the timer that was at 3.
    if (record->timerIndex >= index) record->timerIndex--;
    // An emptied record is freed now. If its target is the one being ticked, it is instead
    // flagged, and update() frees it after reading the next record.
    if (record->timers->count == 0) {
        if (currentTarget_ == record) {
            currentTargetSalvaged_ = true;
        } else {
            removeHashElement(record);
        }
    }
}

void CCScheduler::unscheduleSelector(Selector<ccTime> selector, Object* target) {
    // The early return happens only when both selector and target are null; a null target alone
    // just finds no record.
    if (!selector && !target) return;
    HashSelectorEntry* record = nullptr;
    HASH_FIND_PTR(hashForTimers_, &target, record);
    if (!record) return;
    // Removing the first match is enough, because scheduleSelector never adds a second timer with
    // the same selector.
    for (uint64_t i = 0; i < record->timers->count; ++i) {
        auto* timer = dynamic_cast<CCTimerTargetSelector*>(record->timers->slots[i]);
        if (timer && timer->selector() == selector) {
            removeTimerAt(record, i);
            return;
        }
    }
}

void CCScheduler::unscheduleBlockForKey(const std::string& key, Object* target) {
    if (key.empty() && !target) return;
    HashSelectorEntry* record = nullptr;
    HASH_FIND_PTR(hashForTimers_, &target, record);
    if (!record) return;
    for (uint64_t i = 0; i < record->timers->count; ++i) {
        auto* timer = dynamic_cast<CCTimerBlock*>(record->timers->slots[i]);
        if (timer && timer->key() == key) {
            removeTimerAt(record, i);
            return;
        }
    }
}

void CCScheduler::removeHashElement(HashSelectorEntry* record) {
    HASH_DEL(hashForTimers_, record);
    objectArrayFree(record->timers);
    // The target goes last: its teardown may unschedule again.
    Ref<Object> target = std::move(record->target);
    delete record;
}

void CCScheduler::scheduleUpdateForTarget(Object* target, Selector<ccTime> update, int64_t priority,
                                          bool paused) {
    engineAssert(target && update, "scheduleUpdateForTarget needs a target and its update operation");
    HashUpdateEntry* record = nullptr;
    HASH_FIND_PTR(hashForUpdates_, &target, record);
    if (record) {
        // Registered again: only the deletion mark is undone.
        record->entry->markedForDeletion = false;
        return;
    }
    auto* entry = new ListEntry();
    entry->update = update;
    entry->target = target;
    entry->priority = priority;
    entry->paused = paused;

    ListEntry** list = priority == 0 ? &updates0_ : priority < 0 ? &updatesNeg_ : &updatesPos_;
    ListEntry* before = nullptr;
    // Priority 0 entries are always appended. Other entries go before the first entry of strictly
    // higher priority, so equal priorities keep their registration order: inserting 5 into 1,5,9
    // gives 1,5,5,9, with the new entry as the second 5.
    if (priority != 0) {
        for (ListEntry* e = *list; e; e = e->next) {
            if (e->priority > priority) {
                before = e;
                break;
            }
        }
    }
    // When no higher entry is found, the new entry has the highest priority in its list and goes
    // last.
    if (before) {
        DL_PREPEND_ELEM(*list, before, entry);
    } else {
        DL_APPEND(*list, entry);
    }

    record = new HashUpdateEntry();
    record->list = list;
    record->entry = entry;
    record->key = target;
    record->target = target;
    HASH_ADD_PTR(hashForUpdates_, key, record);
}

void CCScheduler::removeUpdateFromHash(ListEntry* entry) {
    HashUpdateEntry* record = nullptr;
    // The lookup by the entry's target finds its single hash record, which also records the list
    // to unlink the entry from.
    HASH_FIND_PTR(hashForUpdates_, &entry->target, record);
    if (!record) return;
    DL_DELETE(*record->list, record->entry);
    delete record->entry;
    HASH_DEL(hashForUpdates_, record);
    // Moved out so the target is released only after the record is gone, as in removeHashElement.
    Ref<Object> target = std::move(record->target);
    delete record;
}

void CCScheduler::unscheduleUpdateForTarget(Object* target) {
    if (!target) return;
    HashUpdateEntry* record = nullptr;
    HASH_FIND_PTR(hashForUpdates_, &target, record);
    if (!record) return;
    // During a tick the lists are being walked, so the entry is only marked and update() sweeps it
    // at the end. A scheduleUpdateForTarget later in the same tick clears the mark.
    if (updateHashLocked_) {
        record->entry->markedForDeletion = true;
    } else {
        removeUpdateFromHash(record->entry);
    }
}

void CCScheduler::unscheduleAllForTarget(Object* target) {
    if (!target) return;
    HashSelectorEntry* record = nullptr;
    HASH_FIND_PTR(hashForTimers_, &target, record);
    if (record) {
        // The running timer is kept alive before the array drops it, unless removeTimerAt has
        // already saved it.
        if (record->currentTimer && !record->salvagedTimer &&
            objectArrayContains(record->timers, record->currentTimer)) {
            record->salvagedTimer = record->currentTimer;
        }
        objectArrayRemoveAll(record->timers);
        if (currentTarget_ == record) {
            currentTargetSalvaged_ = true;
        } else {
            removeHashElement(record);
        }
    }
    // The target's per-frame update goes too, whatever its priority.
    unscheduleUpdateForTarget(target);
}

void CCScheduler::unscheduleAllWithMinPriority(int64_t minPriority) {
    for (HashSelectorEntry* record = hashForTimers_; record;) {
        // The next record is read first, because the call below may free this one.
        auto* next = static_cast<HashSelectorEntry*>(record->hh.next);
        // Every timer record is removed whatever minPriority is, and with it that target's
        // per-frame update.
        unscheduleAllForTarget(record->target);
        record = next;
    }
    forEachUpdateWithMinPriority(updatesNeg_, updates0_, updatesPos_, minPriority,
                                 [this](ListEntry* entry) { unscheduleUpdateForTarget(entry->target); });
}

void CCScheduler::unscheduleAll() { unscheduleAllWithMinPriority(INT32_MIN); }

void CCScheduler::pauseTarget(Object* target) {
    HashSelectorEntry* timers = nullptr;
    HASH_FIND_PTR(hashForTimers_, &target, timers);
    if (timers) timers->paused = true;
    HashUpdateEntry* update = nullptr;
    HASH_FIND_PTR(hashForUpdates_, &target, update);
    if (update) update->entry->paused = true;
}

void CCScheduler::resumeTarget(Object* target) {
    HashSelectorEntry* timers = nullptr;
    HASH_FIND_PTR(hashForTimers_, &target, timers);
    if (timers) timers->paused = false;
    HashUpdateEntry* update = nullptr;
    HASH_FIND_PTR(hashForUpdates_, &target, update);
    if (update) update->entry->paused = false;
}

// A timer record's flag takes precedence over the update entry's flag, and a target with neither
// answers false.
bool CCScheduler::isTargetPaused(Object* target) const {
    HashSelectorEntry* timers = nullptr;
    HASH_FIND_PTR(hashForTimers_, &target, timers);
    if (timers) return timers->paused;
    HashUpdateEntry* update = nullptr;
    HASH_FIND_PTR(hashForUpdates_, &target, update);
    return update && update->entry->paused;
}

CCTargetSet CCScheduler::pauseAllTargetsWithMinPriority(int64_t minPriority) {
    CCTargetSet paused;
    paused.reserve(50);
    // Every timer record is paused, whatever minPriority is.
    for (HashSelectorEntry* record = hashForTimers_; record; record = static_cast<HashSelectorEntry*>(record->hh.next)) {
        record->paused = true;
        addTargetOnce(paused, record->target);
    }
    forEachUpdateWithMinPriority(updatesNeg_, updates0_, updatesPos_, minPriority, [&](ListEntry* entry) {
        entry->paused = true;
        addTargetOnce(paused, entry->target);
    });
    return paused;
}

CCTargetSet CCScheduler::pauseAllTargets() { return pauseAllTargetsWithMinPriority(INT32_MIN); }

void CCScheduler::resumeTargets(const CCTargetSet& targets) {
    // Resumes both the timers and the update of each listed target; a target unscheduled since
    // then finds no records.
    for (const Ref<Object>& target : targets) resumeTarget(target);
}

void CCScheduler::update(ccTime dt) {
    if (paused_) return;
    // Held for the whole tick, so unscheduleUpdateForTarget only marks entries while the lists are
    // walked.
    updateHashLocked_ = true;
    // For example, a timeScale of 0.5 turns a 16 ms frame into 8 ms for every update and timer.
    if (timeScale_ != 1.0) dt *= timeScale_;

    callUpdates(updatesNeg_, dt);
    callUpdates(updates0_, dt);
    callUpdates(updatesPos_, dt);

    for (HashSelectorEntry* record = hashForTimers_; record;) {
        currentTarget_ = record;
        // Reset for each record, so only removals made during this record's turn can defer its
        // freeing.
        currentTargetSalvaged_ = false;
        if (!record->paused) {
            // timerIndex lives in the record so that removeTimerAt can adjust it from inside a
            // callback.
            for (record->timerIndex = 0; record->timerIndex < record->timers->count; record->timerIndex++) {
                record->currentTimer = static_cast<CCTimer*>(record->timers->slots[record->timerIndex]);
                record->currentTimer->update(dt);
                // Dropping the salvaged Ref here frees a timer that was removed during its own
                // call, now that the call has returned.
                record->salvagedTimer = nullptr;
                record->currentTimer = nullptr;
            }
        }
        // Only now: the callbacks may have removed the records that followed.
        record = static_cast<HashSelectorEntry*>(record->hh.next);
        // The record is freed only if it is still empty, because a callback may have scheduled a
        // new timer on it after emptying it.
        if (currentTargetSalvaged_ && currentTarget_->timers->count == 0) removeHashElement(currentTarget_);
    }

    // The sweep runs after all callbacks, so marked entries are unlinked and freed while nothing
    // is walking the lists.
    auto remove = [this](ListEntry* entry) { removeUpdateFromHash(entry); };
    sweepMarked(updatesNeg_, remove);
    sweepMarked(updates0_, remove);
    sweepMarked(updatesPos_, remove);

    updateHashLocked_ = false;
    currentTarget_ = nullptr;
}
