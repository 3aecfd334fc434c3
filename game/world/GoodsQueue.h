#pragma once
// The queue of goods types waiting to drop onto the shelf: emptied last in,
// first out, one a clock tick, with 16 slots and checked appends.

#include <cstdint>

#include "game/world/FixedSlots.h"

inline constexpr std::size_t kGoodsSlots = 16;

class GoodsQueue {
public:
    // Queues a goods type (the point of the level's message is not used).
    bool addGoods(int32_t type) { return todoGoods_.append(type); }
    int32_t todoGoodsCount() const { return todoGoods_.count(); }
    bool empty() const { return todoGoods_.empty(); }
    // Queued type i, the oldest first.
    int32_t type(int32_t i) const { return todoGoods_[i]; }
    // The most recently queued type, then gone.
    int32_t last() const { return todoGoods_.last(); }
    void removeLast() { todoGoods_.removeLast(); }

private:
    FixedSlots<int32_t, kGoodsSlots> todoGoods_{"The goods queue"};
};

// Queues count goods of random types, from 1..5 on levels 1-10 up to 1..20 from
// level 31, for the level given; one draw of the game's random source per
// goods. Nothing is queued for a count below 1.
void addGoodsRand(GoodsQueue& queue, int32_t count, int64_t level);

