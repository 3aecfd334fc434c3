#include "game/world/GoodsQueue.h"

#include "game/world/GameRandom.h"
#include "game/world/GoodsTypes.h"
#include "platform/foundation/Log.h"

void addGoodsRand(GoodsQueue& queue, int32_t count, int64_t level) {
    // Five more types every ten levels; in 64 bits, so no level overflows it.
    int64_t limit = 5 * ((level - 1) / 10) + 5;
    if (limit >= VGT_TYPES_N + 1) {
        systemLog("randLimited exceeds VGT_TYPES_N");
        limit = VGT_TYPES_N;
    }
    // A level below 1 would give no types at all (and a division by zero).
    if (limit < 1) limit = 1;
    for (int32_t i = 0; i < count; ++i)
        queue.addGoods(static_cast<int32_t>(gameRandomNext() % static_cast<uint32_t>(limit)) + 1);
}
