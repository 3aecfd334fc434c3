#pragma once
// CCArray: a reference-counted ordered list of retained objects, owning one
// ccArray record. Look-ups compare by identity and answer NSNotFound.
//
// Range-for walks the slots in place without copying; changing the array
// while walking it raises (the walk checks the record's mutation counter).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ccArray.h"
#include "platform/foundation/EngineException.h"
#include "platform/foundation/Ref.h"

enum NSComparisonResult : int64_t { NSOrderedAscending = -1, NSOrderedSame = 0, NSOrderedDescending = 1 };

// The platform's immutable array of objects, as CCArray takes and hands it out.
using NSArray = std::vector<Ref<Object>>;

// Walks the occupied slots of a record, viewing each object as T.
template <class T>
class CCArrayIterator {
public:
    CCArrayIterator(const ccArray* array, uint64_t index)
        : array_(array), index_(index), mutations_(array->mutations) {}

    T* operator*() const {
        checkUnchanged();
        return static_cast<T*>(array_->slots[index_]);
    }
    CCArrayIterator& operator++() {
        checkUnchanged();
        ++index_;
        return *this;
    }
    bool operator!=(const CCArrayIterator& other) const { return index_ != other.index_; }

private:
    void checkUnchanged() const {
        engineAssert(array_->mutations == mutations_, "CCArray changed while it was being enumerated");
    }

    const ccArray* array_;
    uint64_t index_;
    uint64_t mutations_;
};

template <class T>
class CCArrayRange {
public:
    explicit CCArrayRange(const ccArray* array) : array_(array), end_(array->count) {}
    CCArrayIterator<T> begin() const { return {array_, 0}; }
    CCArrayIterator<T> end() const { return {array_, end_}; }

private:
    const ccArray* array_;
    uint64_t end_;
};

class CCArray : public Object {
public:
    // A comparison sent to the first object with the second as argument.
    using ComparisonOperation = NSComparisonResult (*)(Object* receiver, Object* argument);
    using ComparisonFunction = NSComparisonResult (*)(Object* first, Object* second, void* context);

    static CCArray* array();
    static CCArray* arrayWithCapacity(uint64_t capacity);
    static CCArray* arrayWithArray(const CCArray* other);
    static CCArray* arrayWithNSArray(const NSArray& other);

    ~CCArray() override;

    bool init() override;
    virtual bool initWithCapacity(uint64_t capacity);
    virtual bool initWithArray(const CCArray* other);
    virtual bool initWithNSArray(const NSArray& other);

    // A new instance (+1) holding the same objects, each retained once more.
    CCArray* copy() const;

    const char* className() const override { return "CCArray"; }
    std::string description() const override;

    uint64_t count() const { return data_->count; }
    uint64_t capacity() const { return data_->capacity; }
    // The record itself, for engine parts that call the object-array functions.
    ccArray* data() const { return data_; }

    uint64_t indexOfObject(const Object* object) const;
    bool containsObject(const Object* object) const;
    Object* objectAtIndex(uint64_t index) const;
    Object* lastObject() const;
    Object* randomObject() const;
    NSArray getNSArray() const;
    bool isEqualToArray(const CCArray* other) const;

    void addObject(Object* object);
    void addObjectsFromArray(const CCArray* other);
    void addObjectsFromNSArray(const NSArray& other);
    void insertObject(Object* object, uint64_t index);

    void removeObject(const Object* object);
    void removeObjectAtIndex(uint64_t index);
    void fastRemoveObject(const Object* object);
    void fastRemoveObjectAtIndex(uint64_t index);
    void removeObjectsInArray(const CCArray* other);
    void removeLastObject();
    void removeAllObjects();

    void exchangeObject(const Object* object1, const Object* object2);
    void exchangeObjectAtIndex(uint64_t index1, uint64_t index2);
    void replaceObjectAtIndex(uint64_t index, Object* object);
    void reverseObjects();
    void reduceMemoryFootprint();

    void makeObjectsPerformSelector(const Selector<>& selector);
    void makeObjectsPerformSelector(const Selector<Object*>& selector, Object* argument);
    void makeObjectPerformSelectorWithArrayObjects(Object* receiver, const Selector<Object*>& selector);

    void insertionSortUsingCFuncComparator(ccSlotComparator comparator);
    void qsortUsingCFuncComparator(ccSlotComparator comparator);
    void mergesortLUsingCFuncComparator(ccSlotComparator comparator);
    void insertionSort(ComparisonOperation comparison);
    void sortUsingSelector(ComparisonOperation comparison);
    void sortUsingFunction(ComparisonFunction function, void* context);

    CCArrayIterator<Object> begin() const { return {data_, 0}; }
    CCArrayIterator<Object> end() const { return {data_, data_->count}; }
    // The same walk with each object viewed as T (every object must be a T).
    template <class T>
    CCArrayRange<T> objectsAs() const {
        return CCArrayRange<T>(data_);
    }

private:
    ccArray* data_ = nullptr;
};
