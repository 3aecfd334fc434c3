/*
 * Keeps one flag byte per quad plus the span [low_, high_) and the count of set flags. markRange
 * feeds them, clear zeroes only that span, and runsBelow walks it to find runs for a partial
 * upload. Once all_ is set, mark skips the flags entirely until clear resets them.
 */
#include "engine/render/ChangedQuads.h"

#include <algorithm>
#include <cstring>
#include <new>

bool ChangedQuads::resize(uint64_t capacity) {
    try {
        flags_.assign(capacity, 0);
    } catch (const std::bad_alloc&) {
        flags_ = {};
        return false;
    }
    low_ = high_ = count_ = 0;
    all_ = true;
    return true;
}

void ChangedQuads::markRange(uint64_t from, uint64_t to) {
    // Marks past the atlas end are clipped away, and an empty or inverted range changes nothing.
    to = std::min<uint64_t>(to, flags_.size());
    if (from >= to) return;
    // Past a quarter of the atlas an upload sends everything anyway.
    const uint64_t tracked = flags_.size() / 4;
    if (to - from > tracked) {
        all_ = true;
        return;
    }
    for (uint64_t i = from; i < to; ++i) {
        count_ += flags_[i] == 0;
        flags_[i] = 1;
    }
    // Equal bounds mean no flag is set yet, so the span starts at this range instead of stretching
    // back to 0.
    if (high_ == low_) {
        low_ = from;
        high_ = to;
    } else {
        low_ = std::min(low_, from);
        high_ = std::max(high_, to);
    }
    if (count_ > tracked) all_ = true;
}

void ChangedQuads::clear() {
    // Set flags only ever lie inside the span, so zeroing it restores an all-zero array.
    if (high_ > low_) std::memset(flags_.data() + low_, 0, high_ - low_);
    low_ = high_ = count_ = 0;
    all_ = false;
}

std::size_t ChangedQuads::runsBelow(uint64_t limit, uint64_t joinGap, Runs& runs) const {
    std::size_t found = 0;
    const uint64_t end = std::min(high_, limit);
    for (uint64_t i = low_; i < end;) {
        if (!flags_[i]) {
            ++i;
            continue;
        }
        uint64_t last = i;  // the last changed quad of this run
        // A later flag joins the run while at most joinGap unchanged quads separate it from the
        // last one: with joinGap 2, flags at 5 and 8 make the single run {5, 4}.
        for (uint64_t j = i + 1; j < end && j - last <= joinGap + 1; ++j)
            if (flags_[j]) last = j;
        if (found == kMaxRuns) return kMaxRuns + 1;
        runs[found++] = {i, last + 1 - i};
        i = last + 1;
    }
    return found;
}
