#pragma once
// ccArray: the growable slot record behind every ordered object list of the
// engine, and the free functions that work on it.
//
// Object arrays (objectArray...) retain what they store and release what they
// drop; objects are found by identity. Value arrays (valueArray...) keep plain
// pointer-size values in the same layout and never retain. Capacity is never
// below 1 and grows only by doubling; only objectArrayShrink gives room back.
//
// Nothing here locks: an array belongs to the thread that uses it. Index and
// room preconditions are checked by engineAssert.

#include <cstddef>
#include <cstdint>

#include "platform/foundation/Selector.h"

class Object;

// The answer of a look-up that finds nothing: the largest signed 64-bit value.
inline constexpr uint64_t NSNotFound = 0x7FFFFFFFFFFFFFFFull;

template <class Slot>
struct ccArrayRecord {
    uint64_t count = 0;     // occupied slots
    uint64_t capacity = 0;  // allocated slots, at least 1
    Slot* slots = nullptr;  // slots 0 .. count-1 are occupied
    // Bumped by every change of the contents; enumeration compares it to detect
    // changes made while it runs.
    uint64_t mutations = 0;
};

using ccArray = ccArrayRecord<Object*>;
using ccValueArray = ccArrayRecord<uintptr_t>;

// A comparison of two slots, given pointers to them (qsort's convention).
using ccSlotComparator = int (*)(const void* first, const void* second);

ccArray* objectArrayCreate(uint64_t capacity);
void objectArrayFree(ccArray* array);
void objectArrayRemoveAll(ccArray* array);
void objectArrayDoubleCapacity(ccArray* array);
void objectArrayEnsureExtraCapacity(ccArray* array, uint64_t extra);
void objectArrayShrink(ccArray* array);

uint64_t objectArrayIndexOf(const ccArray* array, const Object* object);
bool objectArrayContains(const ccArray* array, const Object* object);

void objectArrayAppendNoGrow(ccArray* array, Object* object);
void objectArrayAppend(ccArray* array, Object* object);
void objectArrayAppendArrayNoGrow(ccArray* array, const ccArray* other);
void objectArrayAppendArray(ccArray* array, const ccArray* other);
void objectArrayInsertAt(ccArray* array, Object* object, uint64_t index);
void objectArraySwap(ccArray* array, uint64_t i, uint64_t j);

void objectArrayRemoveAt(ccArray* array, uint64_t index);
void objectArrayFastRemoveAt(ccArray* array, uint64_t index);
void objectArrayFastRemoveObject(ccArray* array, const Object* object);
void objectArrayRemoveObject(ccArray* array, const Object* object);
void objectArrayRemoveArray(ccArray* array, const ccArray* other);

void objectArrayPerformSelector(ccArray* array, const Selector<>& selector);
void objectArrayPerformSelectorWithObject(ccArray* array, const Selector<Object*>& selector, Object* argument);
void objectArrayPerformSelectorWithArrayObjects(ccArray* array, const Selector<Object*>& selector, Object* receiver);

// Stable insertion sort: slots are exchanged only when the comparator returns exactly 1.
void objectArrayInsertionSort(ccArray* array, ccSlotComparator comparator);
// Stable bottom-up merge sort over elements of elementSize bytes; always returns 0.
int objectArrayMergeSort(ccArray* array, size_t elementSize, ccSlotComparator comparator);

ccValueArray* valueArrayCreate(uint64_t capacity);
void valueArrayFree(ccValueArray* array);
void valueArrayInsertAt(ccValueArray* array, uintptr_t value, uint64_t index);
void valueArrayRemoveAt(ccValueArray* array, uint64_t index);
