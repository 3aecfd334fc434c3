/*
 * Keeps each goods' body and its state side by side under one index. add fills both, and deliver
 * makes body and position switch from the body to the flown-to point. lose and losePresent lower
 * the carried count.
 */
#include "game/world/GoodsRecord.h"

#include "game/world/PhysicsConventions.h"

bool GoodsRecord::add(b2Body* body, int32_t type) {
    if (!bodies_.append(body)) return false;
    // The new goods' index is the count after the append, minus one. Its state starts fresh, with
    // only the type set.
    state(totalgoods() - 1) = {.type = type};
    ++present_;
    return true;
}

CGPoint GoodsRecord::position(int32_t i) const {
    const b2Body* made = body(i);
    return made ? pointsFromMetres(made->GetPosition()) : state(i).flownTo;
}

int32_t GoodsRecord::goodsOfBody(const b2Body* made) const {
    if (!made) return -1;
    for (int32_t i = 0; i < totalgoods(); ++i)
        if (body(i) == made) return i;
    return -1;
}

void GoodsRecord::lose(int32_t i) {
    state(i).lost = true;
    losePresent();
}

void GoodsRecord::deliver(int32_t i, CGPoint to) {
    state(i).delivered = true;
    state(i).flownTo = to;
}
