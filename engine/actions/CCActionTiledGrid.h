#pragma once
// Effects on the separate tiles of a CCTiledGrid3D: every step recomputes each
// tile from its original quad. Shake and shatter draw from the `rand` stream
// unseeded; shuffle and turn-off seed it at start (unless the seed is all ones).

#include <cstdint>
#include <vector>

#include "engine/actions/CCActionGrid.h"

// Random offsets of up to the range on every corner, anew at every step.
class CCShakyTiles3D : public CCTiledGrid3DAction {
public:
    static CCShakyTiles3D* actionWithDuration(ccTime duration, CGSize gridSize, int32_t range, bool shakeZ);
    bool initWithDuration(ccTime duration, CGSize gridSize, int32_t range, bool shakeZ);
    // Older form, with the grid size and duration last.
    [[deprecated("use actionWithDuration(duration, gridSize, ...)")]]
    static CCShakyTiles3D* actionWithRange(int32_t range, bool shakeZ, CGSize gridSize, ccTime duration) {
        return actionWithDuration(duration, gridSize, range, shakeZ);
    }
    [[deprecated("use initWithDuration(duration, gridSize, ...)")]]
    bool initWithRange(int32_t range, bool shakeZ, CGSize gridSize, ccTime duration) {
        return initWithDuration(duration, gridSize, range, shakeZ);
    }
    const char* className() const override { return "CCShakyTiles3D"; }
    CCShakyTiles3D* copy() const override;
    void update(ccTime t) override;

private:
    int32_t randrange_ = 0;
    bool shakeZ_ = false;
};

// The shaky offsets once, at the first step of the object's life.
class CCShatteredTiles3D : public CCTiledGrid3DAction {
public:
    static CCShatteredTiles3D* actionWithDuration(ccTime duration, CGSize gridSize, int32_t range, bool shatterZ);
    bool initWithDuration(ccTime duration, CGSize gridSize, int32_t range, bool shatterZ);
    // Older form, with the grid size and duration last.
    [[deprecated("use actionWithDuration(duration, gridSize, ...)")]]
    static CCShatteredTiles3D* actionWithRange(int32_t range, bool shatterZ, CGSize gridSize, ccTime duration) {
        return actionWithDuration(duration, gridSize, range, shatterZ);
    }
    [[deprecated("use initWithDuration(duration, gridSize, ...)")]]
    bool initWithRange(int32_t range, bool shatterZ, CGSize gridSize, ccTime duration) {
        return initWithDuration(duration, gridSize, range, shatterZ);
    }
    const char* className() const override { return "CCShatteredTiles3D"; }
    CCShatteredTiles3D* copy() const override;
    void update(ccTime t) override;

private:
    int32_t randrange_ = 0;
    bool once_ = false;
    bool shatterZ_ = false;
};

// A tile of the shuffle: its current offset, its own place and the offset (in
// tiles) to its shuffled place.
struct ccShuffleTile {
    CGPoint position;
    CGPoint startPosition;
    CGSize delta;
};

// Tile numbers 0 .. count - 1 shuffled in place with the `rand` stream.
void shuffleTileOrder(std::vector<uint64_t>& order);

// Tiles slide, in whole-point steps, to seeded random places.
class CCShuffleTiles : public CCTiledGrid3DAction {
public:
    using CCGridAction::initWithDuration;
    // Without a seed, the stream is seeded with 0 at start.
    static CCShuffleTiles* actionWithDuration(ccTime duration, CGSize gridSize, uint32_t seed = 0);
    bool initWithDuration(ccTime duration, CGSize gridSize, uint32_t seed);
    // Older forms: the grid size and duration last, or the grid action's own constructor.
    [[deprecated("use actionWithDuration(duration, gridSize, ...)")]]
    static CCShuffleTiles* actionWithSeed(uint32_t seed, CGSize gridSize, ccTime duration) {
        return actionWithDuration(duration, gridSize, seed);
    }
    [[deprecated("use initWithDuration(duration, gridSize, ...)")]]
    bool initWithSeed(uint32_t seed, CGSize gridSize, ccTime duration) {
        return initWithDuration(duration, gridSize, seed);
    }
    [[deprecated("use actionWithDuration(duration, gridSize)")]]
    static CCShuffleTiles* actionWithSize(CGSize gridSize, ccTime duration) {
        return actionWithDuration(duration, gridSize);
    }
    const char* className() const override { return "CCShuffleTiles"; }
    CCShuffleTiles* copy() const override;
    void startWithTarget(Object* target) override;
    void update(ccTime t) override;

    CGSize getDelta(CGSize position) const;
    void placeTile(CGPoint position, ccShuffleTile tile);
    const std::vector<uint64_t>& tilesOrder() const { return tilesOrder_; }

private:
    uint32_t seed_ = 0;
    std::vector<uint64_t> tilesOrder_;
    std::vector<ccShuffleTile> tiles_;
};

// Tiles shrink towards their centres from the bottom left up to the top right.
class CCFadeOutTRTiles : public CCTiledGrid3DAction {
public:
    static CCFadeOutTRTiles* actionWithDuration(ccTime duration, CGSize gridSize);
    [[deprecated("use actionWithDuration(duration, gridSize)")]]
    static CCFadeOutTRTiles* actionWithSize(CGSize gridSize, ccTime duration) {
        return actionWithDuration(duration, gridSize);
    }
    const char* className() const override { return "CCFadeOutTRTiles"; }
    CCFadeOutTRTiles* copy() const override;
    void update(ccTime t) override;

    virtual float testFunc(CGSize position, ccTime time) const;
    void turnOnTile(CGPoint position);
    void turnOffTile(CGPoint position);
    virtual void transformTile(CGPoint position, float distance);
};

// The same from the top right down to the bottom left; tile (0, 0) stays.
class CCFadeOutBLTiles : public CCFadeOutTRTiles {
public:
    static CCFadeOutBLTiles* actionWithDuration(ccTime duration, CGSize gridSize);
    [[deprecated("use actionWithDuration(duration, gridSize)")]]
    static CCFadeOutBLTiles* actionWithSize(CGSize gridSize, ccTime duration) {
        return actionWithDuration(duration, gridSize);
    }
    const char* className() const override { return "CCFadeOutBLTiles"; }
    CCFadeOutBLTiles* copy() const override;
    float testFunc(CGSize position, ccTime time) const override;
};

// Tiles shrink vertically, row by row from the bottom up.
class CCFadeOutUpTiles : public CCFadeOutTRTiles {
public:
    static CCFadeOutUpTiles* actionWithDuration(ccTime duration, CGSize gridSize);
    [[deprecated("use actionWithDuration(duration, gridSize)")]]
    static CCFadeOutUpTiles* actionWithSize(CGSize gridSize, ccTime duration) {
        return actionWithDuration(duration, gridSize);
    }
    const char* className() const override { return "CCFadeOutUpTiles"; }
    CCFadeOutUpTiles* copy() const override;
    float testFunc(CGSize position, ccTime time) const override;
    void transformTile(CGPoint position, float distance) override;
};

// The same from the top down; the bottom row stays.
class CCFadeOutDownTiles : public CCFadeOutUpTiles {
public:
    static CCFadeOutDownTiles* actionWithDuration(ccTime duration, CGSize gridSize);
    [[deprecated("use actionWithDuration(duration, gridSize)")]]
    static CCFadeOutDownTiles* actionWithSize(CGSize gridSize, ccTime duration) {
        return actionWithDuration(duration, gridSize);
    }
    const char* className() const override { return "CCFadeOutDownTiles"; }
    CCFadeOutDownTiles* copy() const override;
    float testFunc(CGSize position, ccTime time) const override;
};

// Tiles turn off in a seeded random order as the progress grows.
class CCTurnOffTiles : public CCTiledGrid3DAction {
public:
    using CCGridAction::initWithDuration;
    static CCTurnOffTiles* actionWithDuration(ccTime duration, CGSize gridSize, uint32_t seed = 0);
    bool initWithDuration(ccTime duration, CGSize gridSize, uint32_t seed);
    // Older forms: the grid size and duration last, or the grid action's own constructor.
    [[deprecated("use actionWithDuration(duration, gridSize, ...)")]]
    static CCTurnOffTiles* actionWithSeed(uint32_t seed, CGSize gridSize, ccTime duration) {
        return actionWithDuration(duration, gridSize, seed);
    }
    [[deprecated("use initWithDuration(duration, gridSize, ...)")]]
    bool initWithSeed(uint32_t seed, CGSize gridSize, ccTime duration) {
        return initWithDuration(duration, gridSize, seed);
    }
    [[deprecated("use actionWithDuration(duration, gridSize)")]]
    static CCTurnOffTiles* actionWithSize(CGSize gridSize, ccTime duration) {
        return actionWithDuration(duration, gridSize);
    }
    const char* className() const override { return "CCTurnOffTiles"; }
    CCTurnOffTiles* copy() const override;
    void startWithTarget(Object* target) override;
    void update(ccTime t) override;

    void turnOnTile(CGPoint position);
    void turnOffTile(CGPoint position);
    const std::vector<uint64_t>& tilesOrder() const { return tilesOrder_; }

private:
    uint32_t seed_ = 0;
    std::vector<uint64_t> tilesOrder_;
};

// Tiles rock in depth, each phased by its bottom-left corner.
class CCWavesTiles3D : public CCTiledGrid3DAction, public CCAmplitudeEffect {
public:
    static CCWavesTiles3D* actionWithDuration(ccTime duration, CGSize gridSize, uint64_t waves, float amplitude);
    bool initWithDuration(ccTime duration, CGSize gridSize, uint64_t waves, float amplitude);
    // Older form, with the grid size and duration last.
    [[deprecated("use actionWithDuration(duration, gridSize, ...)")]]
    static CCWavesTiles3D* actionWithWaves(int32_t waves, float amplitude, CGSize gridSize, ccTime duration) {
        return actionWithDuration(duration, gridSize, signExtendedCount(waves), amplitude);
    }
    [[deprecated("use initWithDuration(duration, gridSize, ...)")]]
    bool initWithWaves(int32_t waves, float amplitude, CGSize gridSize, ccTime duration) {
        return initWithDuration(duration, gridSize, signExtendedCount(waves), amplitude);
    }
    const char* className() const override { return "CCWavesTiles3D"; }
    CCWavesTiles3D* copy() const override;
    void update(ccTime t) override;

private:
    uint64_t waves_ = 0;
};

// Neighbouring tiles jump in depth in opposite phase.
class CCJumpTiles3D : public CCTiledGrid3DAction, public CCAmplitudeEffect {
public:
    static CCJumpTiles3D* actionWithDuration(ccTime duration, CGSize gridSize, uint64_t jumps, float amplitude);
    bool initWithDuration(ccTime duration, CGSize gridSize, uint64_t jumps, float amplitude);
    // Older form, with the grid size and duration last.
    [[deprecated("use actionWithDuration(duration, gridSize, ...)")]]
    static CCJumpTiles3D* actionWithJumps(int32_t jumps, float amplitude, CGSize gridSize, ccTime duration) {
        return actionWithDuration(duration, gridSize, signExtendedCount(jumps), amplitude);
    }
    [[deprecated("use initWithDuration(duration, gridSize, ...)")]]
    bool initWithJumps(int32_t jumps, float amplitude, CGSize gridSize, ccTime duration) {
        return initWithDuration(duration, gridSize, signExtendedCount(jumps), amplitude);
    }
    const char* className() const override { return "CCJumpTiles3D"; }
    CCJumpTiles3D* copy() const override;
    void update(ccTime t) override;

private:
    uint64_t jumps_ = 0;
};

// Rows leave the window, even ones to the left, odd ones to the right.
class CCSplitRows : public CCTiledGrid3DAction {
public:
    using CCGridAction::initWithDuration;
    static CCSplitRows* actionWithDuration(ccTime duration, uint64_t rows);
    bool initWithDuration(ccTime duration, uint64_t rows);
    // Older form, with the duration last.
    [[deprecated("use actionWithDuration(duration, rows)")]]
    static CCSplitRows* actionWithRows(int32_t rows, ccTime duration) {
        return actionWithDuration(duration, signExtendedCount(rows));
    }
    [[deprecated("use initWithDuration(duration, rows)")]]
    bool initWithRows(int32_t rows, ccTime duration) {
        return initWithDuration(duration, signExtendedCount(rows));
    }
    const char* className() const override { return "CCSplitRows"; }
    CCSplitRows* copy() const override;
    void startWithTarget(Object* target) override;
    void update(ccTime t) override;

private:
    uint64_t rows_ = 0;
    CGSize winSize_;
};

// Columns leave the window, even ones downward, odd ones upward.
class CCSplitCols : public CCTiledGrid3DAction {
public:
    using CCGridAction::initWithDuration;
    static CCSplitCols* actionWithDuration(ccTime duration, uint64_t cols);
    bool initWithDuration(ccTime duration, uint64_t cols);
    // Older form, with the duration last.
    [[deprecated("use actionWithDuration(duration, cols)")]]
    static CCSplitCols* actionWithCols(int32_t cols, ccTime duration) {
        return actionWithDuration(duration, signExtendedCount(cols));
    }
    [[deprecated("use initWithDuration(duration, cols)")]]
    bool initWithCols(int32_t cols, ccTime duration) {
        return initWithDuration(duration, signExtendedCount(cols));
    }
    const char* className() const override { return "CCSplitCols"; }
    CCSplitCols* copy() const override;
    void startWithTarget(Object* target) override;
    void update(ccTime t) override;

private:
    uint64_t cols_ = 0;
    CGSize winSize_;
};
