#pragma once
// The level's goods as bodies: the goods made so far in the order made (16
// slots with checked appends; the level definitions queue 8 or 9), their
// types, lost marks and the count still carried. A delivered goods has no body any more;
// its place is then where it flew to.

#include <array>
#include <cstddef>
#include <cstdint>

#include "game/world/FixedSlots.h"
#include "game/world/GoodsQueue.h"
#include "platform/foundation/Geometry.h"

class b2Body;

// The type of plain goods; goods types are 1..VGT_TYPES_N.
inline constexpr int32_t kPlainGoodsType = 0;

class GoodsRecord {
public:
    // Records goods of the type made on the body; each raises the count
    // carried. False when the record is full.
    bool add(b2Body* body, int32_t type);
    bool roomForOneMore() { return bodies_.roomForOneMore(); }
    int32_t totalgoods() const { return bodies_.count(); }
    // Goods i in the order made (0 .. totalgoods - 1); null once delivered.
    b2Body* body(int32_t i) const { return state(i).delivered ? nullptr : bodies_[i]; }
    int32_t type(int32_t i) const { return state(i).type; }
    // The goods' place in points: its body's, or where it flew to.
    CGPoint position(int32_t i) const;
    // The goods made with the body; -1 for none.
    int32_t goodsOfBody(const b2Body* body) const;
    bool lost(int32_t i) const { return state(i).lost; }
    // Marks the goods lost and lowers the count carried.
    void lose(int32_t i);
    // The goods leaves its body (which the caller destroys) and flies to the place.
    void deliver(int32_t i, CGPoint to);
    // Goods still carried: raised for each goods made, lowered when one is lost.
    int32_t present() const { return present_; }
    // One goods lost; the count never goes below 0.
    void losePresent() {
        if (present_ > 0) --present_;
    }

private:
    struct State {
        int32_t type = kPlainGoodsType;
        bool lost = false;
        bool delivered = false;
        CGPoint flownTo{};
    };
    const State& state(int32_t i) const { return states_.at(static_cast<std::size_t>(i)); }
    State& state(int32_t i) { return states_.at(static_cast<std::size_t>(i)); }

    // The bodies as made; a delivered goods' body is gone and never read again.
    FixedSlots<b2Body*, kGoodsSlots> bodies_{"The goods record"};
    std::array<State, kGoodsSlots> states_{};
    int32_t present_ = 0;
};
