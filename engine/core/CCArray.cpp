/*
 * Implements CCArray as a thin wrapper over one ccArray record, with most operations forwarding to
 * the object-array functions, which hold the objects and keep the mutation counter that range-for
 * checks. The factories answer autoreleased arrays, and copy() answers a +1 array built through
 * initWithArray. The sorts either hand the raw slots to a C comparator or compare objects through
 * a function or operation. sortUsingFunction retains every object while it rewrites the slots
 * through replaceObjectAtIndex.
 */
#include "engine/core/CCArray.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/ccRandom.h"

CCArray* CCArray::array() { return createAutoreleased<CCArray>(); }

CCArray* CCArray::arrayWithCapacity(uint64_t capacity) {
    return createAutoreleased<CCArray>([&](CCArray* a) { return a->initWithCapacity(capacity); });
}

CCArray* CCArray::arrayWithArray(const CCArray* other) {
    return createAutoreleased<CCArray>([&](CCArray* a) { return a->initWithArray(other); });
}

CCArray* CCArray::arrayWithNSArray(const NSArray& other) {
    return createAutoreleased<CCArray>([&](CCArray* a) { return a->initWithNSArray(other); });
}

CCArray::~CCArray() { objectArrayFree(data_); }

bool CCArray::init() { return initWithCapacity(2); }

bool CCArray::initWithCapacity(uint64_t capacity) {
    if (!Object::init()) return false;
    data_ = objectArrayCreate(capacity);
    return true;
}

bool CCArray::initWithArray(const CCArray* other) {
    if (!initWithCapacity(other->count())) return false;
    addObjectsFromArray(other);
    return true;
}

bool CCArray::initWithNSArray(const NSArray& other) {
    if (!initWithCapacity(other.size())) return false;
    addObjectsFromNSArray(other);
    return true;
}

CCArray* CCArray::copy() const {
    return newObject<CCArray>([&](CCArray* a) { return a->initWithArray(this); }).detach();
}

std::string CCArray::description() const {
    char head[96];
    // The output looks like <CCArray = 0x...> = ( a, b, ), with a comma after every element, the
    // last one included.
    std::snprintf(head, sizeof head, "<%s = %p> = ( ", className(), static_cast<const void*>(this));
    std::string text = head;
    for (Object* object : *this) text += object->description() + ", ";
    return text + ")";
}

uint64_t CCArray::indexOfObject(const Object* object) const { return objectArrayIndexOf(data_, object); }

bool CCArray::containsObject(const Object* object) const { return objectArrayContains(data_, object); }

Object* CCArray::objectAtIndex(uint64_t index) const {
    engineAssert(index < data_->count, "CCArray index out of range");
    return data_->slots[index];
}

Object* CCArray::lastObject() const { return data_->count > 0 ? data_->slots[data_->count - 1] : nullptr; }

Object* CCArray::randomObject() const {
    if (data_->count == 0) return nullptr;
    // Scales ccRandom() by 2^-31 into a fraction and multiplies it by count; for example, count 3
    // with fraction 0.5 gives 1.5, which picks index 1.
    float pick = static_cast<float>(data_->count) * (static_cast<float>(ccRandom()) * 0x1p-31f);
    // The single-precision product can round up to count itself.
    uint64_t index = static_cast<uint64_t>(pick);
    return data_->slots[index < data_->count ? index : data_->count - 1];
}

NSArray CCArray::getNSArray() const {
    NSArray objects;
    objects.reserve(count());
    for (Object* object : *this) objects.emplace_back(object);
    return objects;
}

bool CCArray::isEqualToArray(const CCArray* other) const {
    // Objects compare by identity, the root class's equality. A shorter other
    // array is unequal rather than read past its end.
    if (other->count() < count()) return false;
    for (uint64_t i = 0; i < count(); ++i) {
        if (data_->slots[i] != other->data_->slots[i]) return false;
    }
    return true;
}

void CCArray::addObject(Object* object) { objectArrayAppend(data_, object); }

void CCArray::addObjectsFromArray(const CCArray* other) { objectArrayAppendArray(data_, other->data_); }

void CCArray::addObjectsFromNSArray(const NSArray& other) {
    objectArrayEnsureExtraCapacity(data_, other.size());
    for (const Ref<Object>& object : other) objectArrayAppendNoGrow(data_, object.get());
}

void CCArray::insertObject(Object* object, uint64_t index) { objectArrayInsertAt(data_, object, index); }

void CCArray::removeObject(const Object* object) { objectArrayRemoveObject(data_, object); }

void CCArray::removeObjectAtIndex(uint64_t index) { objectArrayRemoveAt(data_, index); }

void CCArray::fastRemoveObject(const Object* object) { objectArrayFastRemoveObject(data_, object); }

void CCArray::fastRemoveObjectAtIndex(uint64_t index) { objectArrayFastRemoveAt(data_, index); }

void CCArray::removeObjectsInArray(const CCArray* other) { objectArrayRemoveArray(data_, other->data_); }

void CCArray::removeLastObject() {
    engineAssert(data_->count > 0, "removeLastObject of an empty CCArray");
    objectArrayRemoveAt(data_, data_->count - 1);
}

void CCArray::removeAllObjects() { objectArrayRemoveAll(data_); }

void CCArray::exchangeObject(const Object* object1, const Object* object2) {
    uint64_t index1 = objectArrayIndexOf(data_, object1);
    if (index1 == NSNotFound) return;
    uint64_t index2 = objectArrayIndexOf(data_, object2);
    if (index2 == NSNotFound) return;
    objectArraySwap(data_, index1, index2);
}

void CCArray::exchangeObjectAtIndex(uint64_t index1, uint64_t index2) { objectArraySwap(data_, index1, index2); }

void CCArray::replaceObjectAtIndex(uint64_t index, Object* object) {
    engineAssert(index < data_->count, "CCArray index out of range");
    // Inserts before removing, so the new object is held before the old one is dropped. The old
    // object moves to index + 1 and is removed there, which means replacing an object with itself
    // keeps it alive.
    objectArrayInsertAt(data_, object, index);
    objectArrayRemoveAt(data_, index + 1);
}

void CCArray::reverseObjects() {
    uint64_t n = data_->count;
    if (n < 2) return;
    // Swaps mirror pairs; for example, n = 5 swaps 0 with 4 and 1 with 3 and leaves index 2 in
    // place.
    for (uint64_t i = 0; i < n / 2; ++i) objectArraySwap(data_, i, n - 1 - i);
}

void CCArray::reduceMemoryFootprint() { objectArrayShrink(data_); }

void CCArray::makeObjectsPerformSelector(const Selector<>& selector) { objectArrayPerformSelector(data_, selector); }

void CCArray::makeObjectsPerformSelector(const Selector<Object*>& selector, Object* argument) {
    objectArrayPerformSelectorWithObject(data_, selector, argument);
}

void CCArray::makeObjectPerformSelectorWithArrayObjects(Object* receiver, const Selector<Object*>& selector) {
    objectArrayPerformSelectorWithArrayObjects(data_, selector, receiver);
}

void CCArray::insertionSortUsingCFuncComparator(ccSlotComparator comparator) {
    objectArrayInsertionSort(data_, comparator);
}

void CCArray::qsortUsingCFuncComparator(ccSlotComparator comparator) {
    // qsort moves the slots directly, bypassing the object-array functions, so the mutation
    // counter is bumped here by hand for any walk in progress.
    std::qsort(data_->slots, data_->count, sizeof(Object*), comparator);
    ++data_->mutations;
}

void CCArray::mergesortLUsingCFuncComparator(ccSlotComparator comparator) {
    objectArrayMergeSort(data_, sizeof(Object*), comparator);
}

void CCArray::insertionSort(ComparisonOperation comparison) {
    Object** slots = data_->slots;
    for (uint64_t i = 1; i < data_->count; ++i) {
        // Moves slot j left while its left neighbour compares as NSOrderedDescending. Only that
        // result moves an object, so equal objects keep their order.
        for (uint64_t j = i; j > 0 && static_cast<uint32_t>(comparison(slots[j - 1], slots[j])) == 1; --j) {
            std::swap(slots[j - 1], slots[j]);
        }
    }
    ++data_->mutations;
}

void CCArray::sortUsingSelector(ComparisonOperation comparison) {
    // The comparison is passed as the context pointer; it lives on this frame for the whole sort.
    sortUsingFunction(
        [](Object* first, Object* second, void* context) {
            return (*static_cast<ComparisonOperation*>(context))(first, second);
        },
        &comparison);
}

void CCArray::sortUsingFunction(ComparisonFunction function, void* context) {
    // Bottom-up merge sort written through replaceObjectAtIndex. A tie writes
    // the right run's object first, so equal objects may change their order.
    int64_t n = static_cast<int64_t>(count());
    // A left run holds min(w, n - w) objects at most, so it never exceeds n/2 and always fits in
    // the scratch.
    std::vector<Object*> scratch(n / 2 + 1);
    // Each object is retained for the sort, because replaceObjectAtIndex drops the array's hold on
    // the object it overwrites while scratch keeps only plain pointers.
    for (Object* object : *this) object->retain();
    for (int64_t w = 1; w < n; w += w) {
        // Runs are merged from the end, with m as the last index of a left run of up to w objects
        // and the right run following it. For n = 5 and w = 1, this merges the pairs ending at m =
        // 3 and m = 1 and leaves index 0 alone.
        for (int64_t m = n - 1 - w; m >= 0; m -= w + w) {
            int64_t first = m - w + 1 < 0 ? 0 : m - w + 1;
            int64_t i = 0;
            int64_t j = first;
            for (; j <= m; ++i, ++j) scratch[i] = objectAtIndex(j);
            int64_t k = first;
            // Merging stops once the scratch run is used up, when k reaches j, or once the right
            // run passes m + w; any scratch objects left are then copied back.
            for (i = 0; k < j && j <= m + w; ++k) {
                Object* right = objectAtIndex(j);
                if (function(right, scratch[i], context) == NSOrderedDescending) {
                    replaceObjectAtIndex(k, scratch[i++]);
                } else {
                    replaceObjectAtIndex(k, right);
                    ++j;
                }
            }
            while (k < j) replaceObjectAtIndex(k++, scratch[i++]);
        }
    }
    // Drops the sort's extra hold, so each object is again retained by the array alone.
    for (Object* object : *this) object->release();
}
