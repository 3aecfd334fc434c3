#pragma once
// BoundedTable<T>: a table of a fixed capacity, reserved once, filled by
// checked appends. An append at capacity is refused and logged once (until the
// table is cleared); nothing is ever written past the end, and the storage
// never moves while the capacity stays the same.

#include <cassert>
#include <span>
#include <vector>

// The one log line of a table that refused an append.
void logBoundedTableFull(const char* name, int capacity);

template <class T>
class BoundedTable {
public:
    BoundedTable(const char* name, int capacity) : name_(name), capacity_(capacity) { items_.reserve(capacity); }

    // False, with one log line per filling, when the table is full.
    bool append(const T& item) {
        if (!hasRoomFor(1)) return false;
        items_.push_back(item);
        return true;
    }
    // Whether n more entries fit; when they do not, that is logged as a
    // refused append.
    bool hasRoomFor(int n) {
        if (count() <= capacity_ - n) return true;
        if (!reportedFull_) logBoundedTableFull(name_, capacity_);
        reportedFull_ = true;
        return false;
    }
    void clear() {
        items_.clear();
        reportedFull_ = false;
    }
    // Room for at least capacity entries; the storage is kept when it is
    // already large enough.
    void setCapacity(int capacity) {
        capacity_ = capacity;
        items_.reserve(capacity);
    }

    int count() const { return static_cast<int>(items_.size()); }
    int capacity() const { return capacity_; }
    bool empty() const { return items_.empty(); }
    T& operator[](int index) {
        assert(index >= 0 && index < count() && "table index outside the entries in use");
        return items_[static_cast<size_t>(index)];
    }
    const T& operator[](int index) const {
        assert(index >= 0 && index < count() && "table index outside the entries in use");
        return items_[static_cast<size_t>(index)];
    }
    const T& back() const { return items_.back(); }
    const T* data() const { return items_.data(); }
    std::span<const T> entries() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    const char* name_;
    int capacity_;
    std::vector<T> items_;
    bool reportedFull_ = false;
};
