/*
 * Tests the engine's reference-counted object array (CCArray), its raw storage record and a plain
 * value array, using Item objects that log their destruction and the messages sent to them. The
 * fixture builds arrays whose items are held only by the array, so any removal that drops the last
 * reference shows up as a "dealloc" entry in the fixture's log. Cases cover capacity growth,
 * identity lookups, ordered and unordered removal, release order, copying to and from platform
 * arrays, enumeration guards, index preconditions, random picks driven by a fixed source, selector
 * sends and the sort variants.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/core/ccRandom.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/Ref.h"

namespace {

// An object with a name and a sort key that logs its destruction and the
// operations sent to it.
class Item : public Object {
public:
    // A null log keeps the destructor silent; poke and pokeWith write to it without that test.
    Item(std::string name, int key, std::vector<std::string>* log) : name(std::move(name)), key(key), log_(log) {}
    ~Item() override {
        if (log_) log_->push_back("dealloc " + name);
    }
    std::string description() const override { return "<" + name + ">"; }

    void poke() { log_->push_back("poke " + name); }
    // Logs "<receiver> got <argument>" and reads the argument as an Item.
    void pokeWith(Object* argument) { log_->push_back(name + " got " + static_cast<Item*>(argument)->name); }

    std::string name;
    int key;

private:
    std::vector<std::string>* log_;
};

// The C-function comparators receive the address of an array slot rather than the object, so the
// slot is dereferenced once to reach the Item.
Item* keyOf(const void* slot) { return *static_cast<Item* const*>(slot); }

// Answers 1, -1 or 0 in qsort style, from the keys alone, so items with equal keys compare equal.
int compareKeys(const void* a, const void* b) {
    int ka = keyOf(a)->key, kb = keyOf(b)->key;
    return ka > kb ? 1 : (ka < kb ? -1 : 0);
}

// Same ordering as compareKeys, expressed as an NSComparisonResult over the objects themselves.
NSComparisonResult compareItems(Object* a, Object* b) {
    int ka = static_cast<Item*>(a)->key, kb = static_cast<Item*>(b)->key;
    return ka > kb ? NSOrderedDescending : (ka < kb ? NSOrderedAscending : NSOrderedSame);
}

// The context pointer is ignored.
NSComparisonResult compareItemsWithContext(Object* a, Object* b, void*) { return compareItems(a, b); }

class ArrayTest : public testing::Test {
protected:
    // Autoreleased arrays log into this fixture when they go: drain them first.
    void TearDown() override { AutoreleasePool::drainCurrent(); }

    Ref<Item> make(const std::string& name, int key = 0) {
        // adopt takes over the initial reference, so the returned Ref is the item's only owner.
        return Ref<Item>::adopt(new Item(name, key, &log));
    }
    // An array of fresh items named by the letters of names, keys from keys (or 0).
    Ref<CCArray> arrayOf(const std::string& names, const std::vector<int>& keys = {}) {
        auto array = newObject<CCArray>();
        for (size_t i = 0; i < names.size(); ++i) {
            // The temporary Ref dies at the end of the statement, which leaves the array as each
            // item's sole owner.
            array->addObject(make(std::string(1, names[i]), i < keys.size() ? keys[i] : 0).get());
        }
        return array;
    }
    static std::string namesIn(const CCArray* array) {
        std::string names;
        for (Object* object : *array) names += static_cast<Item*>(object)->name;
        return names;
    }

    std::vector<std::string> log;
};

// A default array has room for two, and the third add doubles it to four.
TEST_F(ArrayTest, CapacityStartsAtTwoOrOneAndDoubles) {
    auto plain = newObject<CCArray>();
    EXPECT_EQ(plain->capacity(), 2u);
    auto a = make("a"), b = make("b"), c = make("c");
    plain->addObject(a);
    plain->addObject(b);
    EXPECT_EQ(plain->capacity(), 2u);
    plain->addObject(c);
    EXPECT_EQ(plain->capacity(), 4u);

    // A requested capacity of zero is raised to one.
    EXPECT_EQ(CCArray::arrayWithCapacity(0)->capacity(), 1u);

    NSArray five{make("1"), make("2"), make("3"), make("4"), make("5")};
    CCArray* fromPlatform = CCArray::array();
    fromPlatform->addObjectsFromNSArray(five);
    // Five objects added to a capacity of 2 end at 8, which is 2 doubled twice.
    EXPECT_EQ(fromPlatform->capacity(), 8u);
    EXPECT_EQ(namesIn(fromPlatform), "12345");
    // Two references on the first object after it has been added to the CCArray as well.
    EXPECT_EQ(five[0]->retainCount(), 2u);
}

TEST_F(ArrayTest, LookUpsCompareByIdentityAndAnswerNotFound) {
    auto array = arrayOf("abc");
    auto stranger = make("a");
    // NSNotFound is the largest signed 64-bit value.
    EXPECT_EQ(NSNotFound, 0x7FFFFFFFFFFFFFFFull);
    // Lookup is by identity: a different item with the same name "a" is not found.
    EXPECT_EQ(array->indexOfObject(stranger), NSNotFound);
    EXPECT_FALSE(array->containsObject(stranger));
    EXPECT_EQ(array->indexOfObject(array->objectAtIndex(2)), 2u);
    EXPECT_EQ(CCArray::array()->indexOfObject(stranger), NSNotFound);
    // An empty array answers nullptr for both lastObject and randomObject rather than raising.
    EXPECT_EQ(CCArray::array()->lastObject(), nullptr);
    EXPECT_EQ(CCArray::array()->randomObject(), nullptr);
    EXPECT_EQ(static_cast<Item*>(array->lastObject())->name, "c");
}

TEST_F(ArrayTest, RemovalsKeepOrFillFromTheEnd) {
    struct Case {
        const char* start;
        void (*remove)(CCArray*);
        const char* left;
    };
    // Fast removals fill the hole with the last object, so "abc" without index 0 becomes "cb";
    // plain removals shift the rest and keep the order.
    const Case cases[] = {
        {"abc", [](CCArray* a) { a->fastRemoveObjectAtIndex(0); }, "cb"},
        {"abc", [](CCArray* a) { a->removeObjectAtIndex(0); }, "bc"},
        {"abc", [](CCArray* a) { a->removeObjectAtIndex(2); }, "ab"},
        {"abcd", [](CCArray* a) { a->fastRemoveObject(a->objectAtIndex(1)); }, "adc"},
        {"abc", [](CCArray* a) { a->removeLastObject(); }, "ab"},
        {"abcde", [](CCArray* a) { a->reverseObjects(); }, "edcba"},
        {"abcd", [](CCArray* a) { a->reverseObjects(); }, "dcba"},
        {"a", [](CCArray* a) { a->reverseObjects(); }, "a"},
        {"abcd", [](CCArray* a) { a->exchangeObjectAtIndex(0, 3); }, "dbca"},
        {"abcd", [](CCArray* a) { a->exchangeObject(a->objectAtIndex(1), a->objectAtIndex(2)); }, "acbd"},
    };
    for (const Case& c : cases) {
        auto array = arrayOf(c.start);
        c.remove(array);
        EXPECT_EQ(namesIn(array), c.left) << c.start;
    }
}

TEST_F(ArrayTest, RemoveObjectTakesOnlyTheFirstOccurrence) {
    auto a = make("a"), b = make("b"), stranger = make("x");
    CCArray* array = CCArray::array();
    // a sits in two slots and is also held by its Ref, giving 3 references.
    for (Item* item : {a.get(), b.get(), a.get()}) array->addObject(item);
    EXPECT_EQ(a->retainCount(), 3u);
    // Only the first "a" goes, leaving "ba" and one slot's reference fewer.
    array->removeObject(a);
    EXPECT_EQ(namesIn(array), "ba");
    EXPECT_EQ(a->retainCount(), 2u);
    array->removeObject(stranger);
    // Removing or exchanging an object that is not in the array leaves it unchanged.
    array->exchangeObject(a, stranger);
    EXPECT_EQ(namesIn(array), "ba");

    CCArray* minus = CCArray::array();
    minus->addObject(a);
    minus->addObject(stranger);
    array->addObject(a);
    // array is "baa" here; removing minus takes out one "a" and ignores the absent stranger,
    // leaving "ba".
    array->removeObjectsInArray(minus);
    EXPECT_EQ(namesIn(array), "ba");
}

TEST_F(ArrayTest, BulkRemovalReleasesLastFirstFromAConsistentArray) {
    auto array = arrayOf("abc");
    // Raw storage record, read by the Watcher's destructor to see the count at the moment it dies.
    ccArray* record = array->data();
    // Each destructor sees the array already without its object.
    class Watcher : public Object {
    public:
        Watcher(ccArray* record, std::vector<uint64_t>* counts) : record_(record), counts_(counts) {}
        ~Watcher() override { counts_->push_back(record_->count); }
        ccArray* record_;
        std::vector<uint64_t>* counts_;
    };
    std::vector<uint64_t> counts;
    // The Watcher is held only by the array, so removing it at index 1 destroys it; the array
    // holds 4 objects just before.
    array->insertObject(Ref<Watcher>::adopt(new Watcher(record, &counts)).get(), 1);
    array->removeObjectAtIndex(1);
    // The destructor saw 3, so the slot was vacated and the count lowered before the release.
    EXPECT_EQ(counts, std::vector<uint64_t>{3});

    array->removeAllObjects();
    // removeAllObjects releases from the last slot to the first.
    EXPECT_EQ(log, (std::vector<std::string>{"dealloc c", "dealloc b", "dealloc a"}));
    EXPECT_EQ(array->count(), 0u);
    // The capacity reached while holding four objects is kept after emptying.
    EXPECT_EQ(array->capacity(), 4u);
}

TEST_F(ArrayTest, ReplaceWithItselfChangesNothing) {
    auto array = arrayOf("abc");
    Object* b = array->objectAtIndex(1);
    uint32_t references = b->retainCount();
    // Replacing an object with itself changes neither the contents nor its reference count.
    array->replaceObjectAtIndex(1, b);
    EXPECT_EQ(namesIn(array), "abc");
    EXPECT_EQ(b->retainCount(), references);

    auto x = make("x");
    array->replaceObjectAtIndex(0, x);
    EXPECT_EQ(namesIn(array), "xbc");
    // The replaced item loses its only reference and is destroyed; x survives through its Ref.
    EXPECT_EQ(log, std::vector<std::string>{"dealloc a"});
}

TEST_F(ArrayTest, ReduceMemoryFootprintShrinksToTheCount) {
    CCArray* empty = CCArray::arrayWithCapacity(8);
    // Shrinking an empty array leaves capacity 1, not 0, and doing it again changes nothing.
    empty->reduceMemoryFootprint();
    EXPECT_EQ(empty->capacity(), 1u);
    empty->reduceMemoryFootprint();
    EXPECT_EQ(empty->capacity(), 1u);

    auto three = arrayOf("abc");
    three->reduceMemoryFootprint();
    // With three objects the capacity drops from 4 to exactly 3.
    EXPECT_EQ(three->capacity(), 3u);
    EXPECT_EQ(namesIn(three), "abc");
}

TEST_F(ArrayTest, IsEqualToArrayComparesTheReceiversLength) {
    auto a = make("a"), b = make("b");
    auto arrayWith = [](std::initializer_list<Object*> objects) {
        CCArray* array = CCArray::array();
        for (Object* object : objects) array->addObject(object);
        return array;
    };
    struct Case {
        CCArray* receiver;
        CCArray* other;
        bool equal;
    };
    // Only the receiver's count is walked, so an empty receiver equals any array and {a} equals
    // {a, b}, while objects are compared by identity, so a second item named "a" differs.
    const Case cases[] = {
        {arrayWith({}), arrayWith({a, b}), true},
        {arrayWith({a}), arrayWith({a, b}), true},
        {arrayWith({a, b}), arrayWith({a, b}), true},
        {arrayWith({a, b}), arrayWith({b, a}), false},
        {arrayWith({a, b}), arrayWith({a}), false},  // a shorter other array is never read past
        {arrayWith({a}), arrayWith({make("a").get()}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.receiver->isEqualToArray(c.other), c.equal) << c.receiver->description();
}

TEST_F(ArrayTest, DescriptionKeepsTheLastSeparator) {
    auto array = arrayOf("ab");
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "<CCArray = %p> = ( ", static_cast<void*>(array.get()));
    // Every element is followed by ", ", including the last, and an empty array prints just the
    // prefix and ")".
    EXPECT_EQ(array->description(), std::string(prefix) + "<a>, <b>, )");
    array->removeAllObjects();
    EXPECT_EQ(array->description(), std::string(prefix) + ")");
}

TEST_F(ArrayTest, CopyAndPlatformArraysShareTheObjects) {
    auto array = arrayOf("abc");
    // copy returns a reference owned by the caller, which adopt takes over.
    auto copy = Ref<CCArray>::adopt(array->copy());
    EXPECT_STREQ(copy->className(), "CCArray");
    EXPECT_EQ(namesIn(copy), "abc");
    EXPECT_EQ(array->objectAtIndex(0)->retainCount(), 2u);  // the array and its copy
    EXPECT_TRUE(array->isEqualToArray(copy));

    NSArray platform = array->getNSArray();
    ASSERT_EQ(platform.size(), 3u);
    // The platform array holds the same objects, not copies.
    EXPECT_EQ(platform[2].get(), array->objectAtIndex(2));
    CCArray* back = CCArray::arrayWithNSArray(platform);
    // Building from a platform array sizes the capacity to its 3 elements.
    EXPECT_EQ(back->capacity(), 3u);
    EXPECT_TRUE(back->isEqualToArray(array));
    EXPECT_EQ(CCArray::arrayWithArray(array)->count(), 3u);
}

TEST_F(ArrayTest, EnumerationWalksInPlaceAndRaisesOnChange) {
    auto array = arrayOf("abc");
    std::string seen;
    // objectsAs<Item> yields the elements already cast to Item.
    for (Item* item : array->objectsAs<Item>()) seen += item->name;
    EXPECT_EQ(seen, "abc");

    // Changing the array while a range-for walks it raises an EngineException, both for removal
    // and for addition.
    EXPECT_THROW(
        {
            for (Object* object : *array) array->removeObject(object);
        },
        EngineException);
    auto extra = make("x");
    EXPECT_THROW(
        {
            for (Object* object : *array) {
                (void)object;
                array->addObject(extra);
            }
        },
        EngineException);
}

TEST_F(ArrayTest, IndexPreconditionsRaise) {
    auto array = arrayOf("ab");
    auto x = make("x");
    EXPECT_THROW(array->objectAtIndex(2), EngineException);
    EXPECT_THROW(array->removeObjectAtIndex(2), EngineException);
    EXPECT_THROW(array->fastRemoveObjectAtIndex(2), EngineException);
    EXPECT_THROW(array->exchangeObjectAtIndex(0, 2), EngineException);
    EXPECT_THROW(array->replaceObjectAtIndex(2, x), EngineException);
    // Index 3 is past the count of 2 and raises, while index 2, equal to the count, appends.
    EXPECT_THROW(array->insertObject(x, 3), EngineException);
    array->insertObject(x, 2);
    EXPECT_EQ(namesIn(array), "abx");
    EXPECT_THROW(CCArray::array()->removeLastObject(), EngineException);

    ccArray* full = objectArrayCreate(1);
    // A record created with capacity 1 takes one append without growing; a second raises.
    objectArrayAppendNoGrow(full, x);
    EXPECT_THROW(objectArrayAppendNoGrow(full, x), EngineException);
    objectArrayFree(full);
    objectArrayFree(nullptr);
    // After freeing the record, x is back to the two references held by its Ref and by array.
    EXPECT_EQ(x->retainCount(), 2u);
}

TEST_F(ArrayTest, RandomObjectStaysBelowTheCount) {
    auto array = arrayOf("abcd");
    RandomStream& stream = engineRandomStream();
    struct Case {
        uint32_t draw;
        const char* picked;
    };
    // 2^31 - 1 becomes 2^31 as a float: the product is exactly the count.
    const Case cases[] = {{0, "a"}, {0x40000000, "c"}, {0x7FFFFFBF, "d"}, {0x7FFFFFFF, "d"}};
    for (const Case& c : cases) {
        stream.setSource([&] { return c.draw; });
        EXPECT_EQ(static_cast<Item*>(array->randomObject())->name, c.picked) << c.draw;
    }
    // Clears the fixed source so later tests draw normally.
    stream.setSource({});
}

TEST_F(ArrayTest, PerformSelectorSendsInSlotOrder) {
    auto array = arrayOf("ab");
    auto receiver = make("r");
    array->makeObjectsPerformSelector(SEL(Item, poke));
    array->makeObjectsPerformSelector(SEL(Item, pokeWith), receiver);
    array->makeObjectPerformSelectorWithArrayObjects(receiver, SEL(Item, pokeWith));
    // Each send walks the slots in order; the last call sends pokeWith to r once per array object.
    EXPECT_EQ(log, (std::vector<std::string>{"poke a", "poke b", "a got r", "b got r", "r got a", "r got b"}));
}

TEST_F(ArrayTest, StableSortsKeepEqualElementsInOrder) {
    // Keys 1,0,1,0,2,0: the equal keys are named so the order shows.
    const std::vector<int> keys{1, 0, 1, 0, 2, 0};
    struct Sort {
        const char* name;
        void (*run)(CCArray*);
    };
    const Sort sorts[] = {
        {"insertion", [](CCArray* a) { a->insertionSortUsingCFuncComparator(compareKeys); }},
        {"merge", [](CCArray* a) { a->mergesortLUsingCFuncComparator(compareKeys); }},
        {"named insertion", [](CCArray* a) { a->insertionSort(compareItems); }},
    };
    for (const Sort& sort : sorts) {
        auto array = arrayOf("abcdef", keys);
        sort.run(array);
        // Keys 1,0,1,0,2,0 on "abcdef" sort to zeros b,d,f, ones a,c, then e, giving "bdface" when
        // equal keys keep their order.
        EXPECT_EQ(namesIn(array), "bdface") << sort.name;
    }
    auto array = arrayOf("abcdef", keys);
    // Only the keys are checked for qsort, since the order of equal keys is not asserted.
    array->qsortUsingCFuncComparator(compareKeys);
    std::string sortedKeys;
    for (Item* item : array->objectsAs<Item>()) sortedKeys += std::to_string(item->key);
    EXPECT_EQ(sortedKeys, "000112");
}

TEST_F(ArrayTest, MergeSortMatchesAStableSortOnLongerInput) {
    for (int n : {2, 3, 7, 16, 37}) {
        std::vector<int> keys;
        std::string names;
        for (int i = 0; i < n; ++i) {
            // Keys cycle through 3,0,2,4,1 so every length has repeated keys.
            keys.push_back((i * 7 + 3) % 5);
            names += static_cast<char>('A' + i);
        }
        auto array = arrayOf(names, keys);
        array->mergesortLUsingCFuncComparator(compareKeys);
        std::string expected = names;
        // std::stable_sort on the names gives the reference order.
        std::stable_sort(expected.begin(), expected.end(), [&](char x, char y) { return keys[x - 'A'] < keys[y - 'A']; });
        EXPECT_EQ(namesIn(array), expected) << n;
    }
}

TEST_F(ArrayTest, InsertionSortsExchangeOnlyOnExactlyOne) {
    auto array = arrayOf("abc", {3, 2, 1});
    array->insertionSortUsingCFuncComparator([](const void* a, const void* b) { return compareKeys(a, b) * 2; });
    // The comparator answers 2 instead of 1 for "greater", so no exchange happens and keys 3,2,1
    // stay as "abc".
    EXPECT_EQ(namesIn(array), "abc");
    // A named comparison exchanges when the low 32 bits of its result are 1.
    array->insertionSort([](Object* a, Object* b) {
        // 0x100000001 has low 32 bits equal to 1, so this comparison does exchange and reverses
        // the array to "cba".
        return compareItems(a, b) == NSOrderedDescending ? static_cast<NSComparisonResult>(0x100000001) : NSOrderedSame;
    });
    EXPECT_EQ(namesIn(array), "cba");
}

TEST_F(ArrayTest, SortUsingFunctionSortsButReordersEqualObjects) {
    auto numbers = arrayOf("abcde", {3, 1, 2, 5, 4});
    numbers->sortUsingFunction(compareItemsWithContext, nullptr);
    // Keys 3,1,2,5,4 on "abcde" sort to b(1), c(2), a(3), e(4), d(5).
    EXPECT_EQ(namesIn(numbers), "bcaed");

    struct Case {
        const char* start;
        const char* sorted;
    };
    const Case ties[] = {{"ab", "ba"}, {"abc", "cba"}, {"abcd", "dcba"}};
    for (const Case& c : ties) {
        auto array = arrayOf(c.start);
        array->sortUsingFunction(compareItemsWithContext, nullptr);
        // With all keys equal, sortUsingFunction reverses the array instead of keeping its order.
        EXPECT_EQ(namesIn(array), c.sorted);
        // No references are left over from the sort: each item is still held only by the array.
        for (Object* object : *array) EXPECT_EQ(object->retainCount(), 1u);
    }
    auto bySelector = arrayOf("abc", {2, 0, 1});
    bySelector->sortUsingSelector(compareItems);
    // Keys 2,0,1 on "abc" sort to b, c, a.
    EXPECT_EQ(namesIn(bySelector), "bca");
}

TEST(ValueArrayTest, InsertsAndRemovesPlainValues) {
    ccValueArray* values = valueArrayCreate(0);
    // A requested capacity of zero is raised to one, as with CCArray.
    EXPECT_EQ(values->capacity, 1u);
    valueArrayFree(values);

    values = valueArrayCreate(4);
    valueArrayInsertAt(values, 10, 0);
    valueArrayInsertAt(values, 30, 1);
    valueArrayInsertAt(values, 20, 1);
    valueArrayInsertAt(values, 5, 0);
    // 10 at 0, then 30 at 1, then 20 at 1 and 5 at 0 build 5,10,20,30 by shifting later values up.
    EXPECT_EQ(std::vector<uintptr_t>(values->slots, values->slots + values->count), (std::vector<uintptr_t>{5, 10, 20, 30}));
    // Index 4 equals the count here, yet the insert raises with the array at its capacity of 4.
    EXPECT_THROW(valueArrayInsertAt(values, 40, 4), EngineException);
    valueArrayRemoveAt(values, 1);
    valueArrayRemoveAt(values, 2);
    // Removing index 1 leaves 5,20,30, then index 2 leaves 5,20.
    EXPECT_EQ(std::vector<uintptr_t>(values->slots, values->slots + values->count), (std::vector<uintptr_t>{5, 20}));
    valueArrayFree(values);
    // Freeing a null value array is accepted.
    valueArrayFree(nullptr);
}

}  // namespace
