/*
 * Implements the ccArray record functions. Object arrays are allocated zero-filled, retain what
 * they store and release what they remove; value arrays copy plain values and count no references.
 * Every change to the contents bumps mutations. Capacity doubles through realloc, so pointers into
 * slots may not survive growth. Removals update count and mutations before the release, so code
 * run by a release already sees the array without that object. Sorting works in place on the slot
 * memory.
 */
#include "engine/core/ccArray.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "platform/foundation/EngineException.h"
#include "platform/foundation/Object.h"

namespace {

template <class Slot>
Slot* reallocateSlots(Slot* slots, uint64_t capacity) {
    // realloc keeps the existing slots; if it fails, the old block is left as it was and bad_alloc
    // is thrown.
    auto* grown = static_cast<Slot*>(std::realloc(slots, capacity * sizeof(Slot)));
    if (!grown) throw std::bad_alloc();
    return grown;
}

template <class Slot>
ccArrayRecord<Slot>* createRecord(uint64_t capacity, bool zeroFill) {
    // A request for 0 slots still gets 1, which lets doubling grow the record.
    if (capacity == 0) capacity = 1;
    auto* record = new ccArrayRecord<Slot>;
    record->capacity = capacity;
    record->slots = static_cast<Slot*>(zeroFill ? std::calloc(capacity, sizeof(Slot)) : std::malloc(capacity * sizeof(Slot)));
    if (!record->slots) {
        delete record;
        throw std::bad_alloc();
    }
    return record;
}

template <class Slot>
void freeRecord(ccArrayRecord<Slot>* record) {
    std::free(record->slots);
    delete record;
}

void checkIndex(const ccArray* array, uint64_t index) {
    engineAssert(index < array->count, "ccArray index out of range");
}

// Takes the object out of its slot and closes the gap keeping the order, then
// releases it, so a destructor run by the release sees a consistent array.
void removeAtKeepingOrder(ccArray* array, uint64_t index) {
    Object* removed = array->slots[index];
    // The slots after the removed one; for example, count 5 and index 1 move slots 2..4 down by
    // one.
    uint64_t later = array->count - index - 1;
    if (later > 0) std::memmove(&array->slots[index], &array->slots[index + 1], later * sizeof(Object*));
    --array->count;
    ++array->mutations;
    removed->release();
}

// Releases every object, last slot first, emptying each slot before its release.
void releaseAllFromLast(ccArray* array) {
    while (array->count > 0) {
        --array->count;
        ++array->mutations;
        // The count is lowered first, so the object being released is no longer inside the array.
        array->slots[array->count]->release();
    }
}

}  // namespace

ccArray* objectArrayCreate(uint64_t capacity) { return createRecord<Object*>(capacity, true); }

void objectArrayFree(ccArray* array) {
    if (!array) return;
    releaseAllFromLast(array);
    freeRecord(array);
}

// Capacity and the slot block stay; only the objects go.
void objectArrayRemoveAll(ccArray* array) { releaseAllFromLast(array); }

void objectArrayDoubleCapacity(ccArray* array) {
    engineAssert(array->capacity > 0, "ccArray record not made by objectArrayCreate");
    array->capacity *= 2;
    array->slots = reallocateSlots(array->slots, array->capacity);
}

void objectArrayEnsureExtraCapacity(ccArray* array, uint64_t extra) {
    while (array->capacity < array->count + extra) objectArrayDoubleCapacity(array);
}

void objectArrayShrink(ccArray* array) {
    // Nothing is given back when the array is full or already at its 1-slot minimum; otherwise an
    // empty array shrinks to 1 slot and any other array to exactly count.
    if (array->capacity <= array->count || (array->capacity == 1 && array->count == 0)) return;
    array->capacity = array->count == 0 ? 1 : array->count;
    array->slots = reallocateSlots(array->slots, array->capacity);
}

uint64_t objectArrayIndexOf(const ccArray* array, const Object* object) {
    for (uint64_t i = 0; i < array->count; ++i) {
        if (array->slots[i] == object) return i;
    }
    return NSNotFound;
}

bool objectArrayContains(const ccArray* array, const Object* object) {
    return objectArrayIndexOf(array, object) != NSNotFound;
}

void objectArrayAppendNoGrow(ccArray* array, Object* object) {
    engineAssert(array->count < array->capacity, "ccArray append without room");
    // The object is retained before it is stored, so the array owns one reference per slot,
    // duplicates included.
    object->retain();
    array->slots[array->count++] = object;
    ++array->mutations;
}

void objectArrayAppend(ccArray* array, Object* object) {
    objectArrayEnsureExtraCapacity(array, 1);
    objectArrayAppendNoGrow(array, object);
}

void objectArrayAppendArrayNoGrow(ccArray* array, const ccArray* other) {
    uint64_t added = other->count;
    // All the room is checked up front, and each object is then retained one by one.
    engineAssert(array->capacity - array->count >= added, "ccArray append without room");
    for (uint64_t i = 0; i < added; ++i) objectArrayAppendNoGrow(array, other->slots[i]);
}

void objectArrayAppendArray(ccArray* array, const ccArray* other) {
    objectArrayEnsureExtraCapacity(array, other->count);
    objectArrayAppendArrayNoGrow(array, other);
}

void objectArrayInsertAt(ccArray* array, Object* object, uint64_t index) {
    engineAssert(index <= array->count, "ccArray insertion index out of range");
    objectArrayEnsureExtraCapacity(array, 1);
    uint64_t later = array->count - index;
    if (later > 0) std::memmove(&array->slots[index + 1], &array->slots[index], later * sizeof(Object*));
    object->retain();
    array->slots[index] = object;
    ++array->count;
    ++array->mutations;
}

void objectArraySwap(ccArray* array, uint64_t i, uint64_t j) {
    checkIndex(array, i);
    checkIndex(array, j);
    std::swap(array->slots[i], array->slots[j]);
    ++array->mutations;
}

void objectArrayRemoveAt(ccArray* array, uint64_t index) {
    checkIndex(array, index);
    removeAtKeepingOrder(array, index);
}

void objectArrayFastRemoveAt(ccArray* array, uint64_t index) {
    checkIndex(array, index);
    Object* removed = array->slots[index];
    uint64_t last = --array->count;
    // The last object fills the hole, so order is lost: count 5 and index 1 put the old slot 4
    // into slot 1. Removing the last slot copies it onto itself.
    array->slots[index] = array->slots[last];
    ++array->mutations;
    removed->release();
}

void objectArrayFastRemoveObject(ccArray* array, const Object* object) {
    uint64_t index = objectArrayIndexOf(array, object);
    // Only the first occurrence is removed.
    if (index != NSNotFound) objectArrayFastRemoveAt(array, index);
}

void objectArrayRemoveObject(ccArray* array, const Object* object) {
    uint64_t index = objectArrayIndexOf(array, object);
    if (index != NSNotFound) removeAtKeepingOrder(array, index);
}

void objectArrayRemoveArray(ccArray* array, const ccArray* other) {
    // Each object of other removes one occurrence, so an object listed twice in other removes two.
    for (uint64_t i = 0; i < other->count; ++i) objectArrayRemoveObject(array, other->slots[i]);
}

void objectArrayPerformSelector(ccArray* array, const Selector<>& selector) {
    for (uint64_t i = 0; i < array->count; ++i) selector(array->slots[i]);
}

void objectArrayPerformSelectorWithObject(ccArray* array, const Selector<Object*>& selector, Object* argument) {
    for (uint64_t i = 0; i < array->count; ++i) selector(array->slots[i], argument);
}

void objectArrayPerformSelectorWithArrayObjects(ccArray* array, const Selector<Object*>& selector, Object* receiver) {
    // The array's objects are passed as the argument, and receiver is the target of every call.
    for (uint64_t i = 0; i < array->count; ++i) selector(receiver, array->slots[i]);
}

void objectArrayInsertionSort(ccArray* array, ccSlotComparator comparator) {
    Object** slots = array->slots;
    for (uint64_t i = 1; i < array->count; ++i) {
        // Swaps only when the result is exactly 1, so a comparator that answers 2 for "greater"
        // leaves the pair as it is.
        for (uint64_t j = i; j > 0 && comparator(&slots[j - 1], &slots[j]) == 1; --j) {
            std::swap(slots[j - 1], slots[j]);
        }
    }
    ++array->mutations;
}

int objectArrayMergeSort(ccArray* array, size_t elementSize, ccSlotComparator comparator) {
    // Bottom-up: runs of width w are merged pairwise from the end towards the
    // start; the left run goes to the scratch buffer, and ties take the left
    // element, so equal elements keep their order.
    auto* base = reinterpret_cast<unsigned char*>(array->slots);
    auto element = [&](int64_t index) { return base + index * elementSize; };
    int64_t n = static_cast<int64_t>(array->count);
    // A left run always has a full right run of w after it, so it holds at most min(w, n − w) ≤
    // n/2 elements.
    std::vector<unsigned char> scratch((n / 2 + 1) * elementSize);
    auto buffered = [&](int64_t index) { return scratch.data() + index * elementSize; };
    for (int64_t w = 1; w < n; w += w) {
        // m is the last index of a left run, and the right run is m+1 .. m+w. For n = 5: width 1
        // merges [3][4] and then [1][2], width 2 merges [1,2][3,4], and width 4 merges [0][1..4].
        for (int64_t m = n - 1 - w; m >= 0; m -= w + w) {
            int64_t first = m - w + 1 < 0 ? 0 : m - w + 1;
            int64_t i = 0;
            int64_t j = first;
            for (; j <= m; ++i, ++j) std::memcpy(buffered(i), element(j), elementSize);
            int64_t k = first;
            // Ends when the buffered left run is used up (k meets j) or the right run is
            // exhausted; the while loop below then copies any buffered rest.
            for (i = 0; k < j && j <= m + w; ++k) {
                if (comparator(buffered(i), element(j)) <= 0) {
                    std::memcpy(element(k), buffered(i++), elementSize);
                } else {
                    std::memcpy(element(k), element(j++), elementSize);
                }
            }
            while (k < j) std::memcpy(element(k++), buffered(i++), elementSize);
        }
    }
    ++array->mutations;
    return 0;
}

// Value slots are left uninitialised; only the slots below count hold values.
ccValueArray* valueArrayCreate(uint64_t capacity) { return createRecord<uintptr_t>(capacity, false); }

void valueArrayFree(ccValueArray* array) {
    if (!array) return;
    // Values carry no references, so nothing is released.
    array->count = 0;
    freeRecord(array);
}

void valueArrayInsertAt(ccValueArray* array, uintptr_t value, uint64_t index) {
    // Unlike object insertion, this never grows the array, so the caller must make room first.
    engineAssert(array->count < array->capacity, "value array insertion without room");
    engineAssert(index <= array->count, "value array insertion index out of range");
    uint64_t later = array->count - index;
    if (later > 0) std::memmove(&array->slots[index + 1], &array->slots[index], later * sizeof(uintptr_t));
    ++array->count;
    array->slots[index] = value;
    ++array->mutations;
}

void valueArrayRemoveAt(ccValueArray* array, uint64_t index) {
    engineAssert(index < array->count, "value array index out of range");
    // The count is lowered first, so later is the old count − index − 1.
    --array->count;
    uint64_t later = array->count - index;
    if (later > 0) std::memmove(&array->slots[index], &array->slots[index + 1], later * sizeof(uintptr_t));
    ++array->mutations;
}
