#pragma once
// Which quads of an atlas changed since its last upload, so that an upload can
// send only those while they are few: a flag per quad, the span the flags lie
// in and their count, or "all" once too many changed to be worth tracking.
// Its memory is sized with the atlas and kept, so marking never allocates.

#include <array>
#include <cstdint>
#include <vector>

class ChangedQuads {
public:
    // A run of changed quads: [first, first + count).
    struct Run {
        uint64_t first = 0;
        uint64_t count = 0;
    };
    // Uploads past this many runs send everything instead.
    static constexpr std::size_t kMaxRuns = 128;
    using Runs = std::array<Run, kMaxRuns>;

    // Room for `capacity` quads, all of them changed. False when the flags
    // cannot be allocated.
    bool resize(uint64_t capacity);

    void markAll() { all_ = true; }
    // Marks [from, to); a long range marks all.
    void mark(uint64_t from, uint64_t to) {
        if (!all_) markRange(from, to);
    }
    // Forgets every change (after an upload).
    void clear();

    bool all() const { return all_; }
    // Changed quads marked one by one (meaningless once all are).
    uint64_t count() const { return count_; }

    // The runs of changed quads below `limit`, joined where at most `joinGap`
    // unchanged quads lie between them; answers how many, or kMaxRuns + 1
    // when there are more.
    std::size_t runsBelow(uint64_t limit, uint64_t joinGap, Runs& runs) const;

private:
    void markRange(uint64_t from, uint64_t to);

    std::vector<uint8_t> flags_;
    uint64_t low_ = 0;   // the flags lie in [low_, high_)
    uint64_t high_ = 0;
    uint64_t count_ = 0;
    bool all_ = true;
};
