#pragma once
// A fixed number of slots filled from the front, with checked appends: an
// append at capacity is refused (nothing is written past the end) and the
// first refusal logs one line naming the table; it stays quiet until the
// slots have room again.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/foundation/Log.h"

template <class T, std::size_t N>
class FixedSlots {
public:
    static constexpr int32_t kCapacity = static_cast<int32_t>(N);

    // The name is the table's in the log line.
    explicit FixedSlots(const char* name) : name_(name) {}

    // Whether one more fits; when not, this counts as a refused append.
    bool roomForOneMore() {
        if (count_ < kCapacity) return true;
        if (!refusalLogged_) systemLog("%s is full (%d slots): no more are added", name_, kCapacity);
        refusalLogged_ = true;
        return false;
    }
    bool append(T value) {
        if (!roomForOneMore()) return false;
        slots_[static_cast<std::size_t>(count_++)] = std::move(value);
        return true;
    }
    // Empties the last filled slot, if any.
    void removeLast() {
        if (count_ == 0) return;
        slots_[static_cast<std::size_t>(--count_)] = T();
        refusalLogged_ = false;
    }

    int32_t count() const { return count_; }
    bool empty() const { return count_ == 0; }
    bool full() const { return count_ == kCapacity; }
    // Slot i of the filled ones (0 .. count - 1); a slot outside the table raises.
    const T& operator[](int32_t i) const { return slots_.at(static_cast<std::size_t>(i)); }
    const T& last() const { return (*this)[count_ - 1]; }

private:
    const char* name_;
    std::array<T, N> slots_{};
    int32_t count_ = 0;
    bool refusalLogged_ = false;
};
