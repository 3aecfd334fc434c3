/*
 * Tile effects on a tiled 3D grid: each update rebuilds the tiles it touches from their original
 * quads and writes them back with setTile, so offsets never accumulate between steps. Random
 * effects draw from the engine's rand stream; shuffle and turn-off build a shuffled tile order
 * once in startWithTarget and only read it afterwards. The fade-out family shares one update that
 * maps a per-tile test value to off, shrunk or intact, and subclasses change only the test and the
 * shrink.
 */
#include "engine/actions/CCActionTiledGrid.h"

#include <array>
#include <cmath>
#include <utility>

#include "engine/actions/GridEffectSupport.h"
#include "engine/core/CCDirector.h"
#include "engine/core/ccRandom.h"

namespace {

using namespace grid_effect;

// With this seed the stream is not reseeded, so the tile order continues from whatever earlier
// draws left.
constexpr uint32_t kKeepStreamSeed = 0xFFFFFFFF;

// The four corners of a quad in the order bl, br, tl, tr.
template <class Quad>
auto cornersOf(Quad& quad) {
    // Pointers into the caller's quad, so the array must not outlive it; the fixed corner order
    // decides which corner gets which random draw.
    return std::array{&quad.bl, &quad.br, &quad.tl, &quad.tr};
}

// Adds a fresh shake offset to each x, then each y, then (when asked) each z.
ccQuad3 shaken(ccQuad3 quad, int32_t range, bool shakeZ) {
    // The draw order, all x then all y then z, fixes how the stream's values land on corners;
    // reordering would change the shake for a given stream state.
    for (ccVertex3F* c : cornersOf(quad)) c->x += static_cast<float>(gridShakeOffset(range));
    for (ccVertex3F* c : cornersOf(quad)) c->y += static_cast<float>(gridShakeOffset(range));
    if (shakeZ)
        for (ccVertex3F* c : cornersOf(quad)) c->z += static_cast<float>(gridShakeOffset(range));
    // The quad was taken by value, so the original tile stays untouched.
    return quad;
}

// Seeds the `rand` stream unless asked to keep its sequence, and gives the
// grid's tile numbers in a shuffled order.
std::vector<uint64_t> seededTileOrder(uint32_t seed, CGSize gridSize) {
    if (seed != kKeepStreamSeed) ccSrand(seed);
    // Width × height is multiplied as doubles and then truncated, so a zero width or height gives
    // an empty order.
    std::vector<uint64_t> order(static_cast<uint64_t>(gridSize.width * gridSize.height));
    for (uint64_t n = 0; n < order.size(); ++n) order[n] = n;
    shuffleTileOrder(order);
    return order;
}

CGPoint tileAtNumber(uint64_t n, CGSize gridSize) {
    const uint64_t rows = static_cast<uint64_t>(gridSize.height);
    // Numbers run up each column first, n = x·rows + y: with 3 rows, number 7 gives tile (2, 1).
    return {static_cast<double>(n / rows), static_cast<double>(n % rows)};
}

}  // namespace

void shuffleTileOrder(std::vector<uint64_t>& order) {
    // Counting down with i-- > 0 visits size − 1 down to 0 and runs zero times on an empty vector,
    // where an unsigned i >= 0 test would never end.
    for (uint64_t i = order.size(); i-- > 0;) {
        // j lies in 0..i, so each slot swaps with itself or an earlier one, a Fisher–Yates pass.
        const uint64_t j = static_cast<uint64_t>(ccRand()) % (i + 1);
        std::swap(order[i], order[j]);
    }
}

// ---- CCShakyTiles3D

CCShakyTiles3D* CCShakyTiles3D::actionWithDuration(ccTime duration, CGSize gridSize, int32_t range, bool shakeZ) {
    return makeEffect<CCShakyTiles3D>(duration, gridSize, range, shakeZ);
}

bool CCShakyTiles3D::initWithDuration(ccTime duration, CGSize gridSize, int32_t range, bool shakeZ) {
    if (!CCGridAction::initWithDuration(duration, gridSize)) return false;
    randrange_ = range;
    shakeZ_ = shakeZ;
    return true;
}

CCShakyTiles3D* CCShakyTiles3D::copy() const {
    return copyEffect<CCShakyTiles3D>(duration(), gridSize_, randrange_, shakeZ_);
}

void CCShakyTiles3D::update(ccTime) {
    // The progress is ignored; every step draws new offsets around the original quad, so tiles
    // jitter in place rather than drift.
    forEachTile(gridSize_, [&](CGPoint p) { setTile(p, shaken(originalTile(p), randrange_, shakeZ_)); });
}

// ---- CCShatteredTiles3D

CCShatteredTiles3D* CCShatteredTiles3D::actionWithDuration(ccTime duration, CGSize gridSize, int32_t range,
                                                           bool shatterZ) {
    return makeEffect<CCShatteredTiles3D>(duration, gridSize, range, shatterZ);
}

bool CCShatteredTiles3D::initWithDuration(ccTime duration, CGSize gridSize, int32_t range, bool shatterZ) {
    if (!CCGridAction::initWithDuration(duration, gridSize)) return false;
    randrange_ = range;
    shatterZ_ = shatterZ;
    once_ = false;
    return true;
}

CCShatteredTiles3D* CCShatteredTiles3D::copy() const {
    return copyEffect<CCShatteredTiles3D>(duration(), gridSize_, randrange_, shatterZ_);
}

void CCShatteredTiles3D::update(ccTime) {
    // once_ is reset only by init, so a copy shatters again, while rerunning this same object
    // skips the shatter here.
    if (once_) return;
    forEachTile(gridSize_, [&](CGPoint p) { setTile(p, shaken(originalTile(p), randrange_, shatterZ_)); });
    once_ = true;
}

// ---- CCShuffleTiles

CCShuffleTiles* CCShuffleTiles::actionWithDuration(ccTime duration, CGSize gridSize, uint32_t seed) {
    return makeEffect<CCShuffleTiles>(duration, gridSize, seed);
}

bool CCShuffleTiles::initWithDuration(ccTime duration, CGSize gridSize, uint32_t seed) {
    if (!CCGridAction::initWithDuration(duration, gridSize)) return false;
    seed_ = seed;
    return true;
}

CCShuffleTiles* CCShuffleTiles::copy() const { return copyEffect<CCShuffleTiles>(duration(), gridSize_, seed_); }

void CCShuffleTiles::startWithTarget(Object* target) {
    CCTiledGrid3DAction::startWithTarget(target);
    // The seed is applied again on every start, so each run with the same seed gives the same
    // layout.
    tilesOrder_ = seededTileOrder(seed_, gridSize_);
    tiles_.clear();
    // One record per tile in forEachTile's visiting order; update walks tiles_ in that same order,
    // so both must visit tiles identically.
    forEachTile(gridSize_, [&](CGPoint p) { tiles_.push_back({p, p, getDelta({p.x, p.y})}); });
}

CGSize CCShuffleTiles::getDelta(CGSize position) const {
    const uint64_t rows = static_cast<uint64_t>(gridSize_.height);
    // The tile's own number x·rows + y picks its entry in the shuffled order, which names its
    // destination. With 2 rows, tile (0, 1) is number 1; if order[1] is 2, the destination is (1,
    // 0) and the delta is (1, −1).
    const uint64_t n = tilesOrder_[static_cast<uint64_t>(position.width) * rows + static_cast<uint64_t>(position.height)];
    return {static_cast<double>(n / rows) - position.width, static_cast<double>(n % rows) - position.height};
}

void CCShuffleTiles::update(ccTime t) {
    auto tile = tiles_.begin();
    forEachTile(gridSize_, [&](CGPoint p) {
        // Guards against tiles_ being shorter than the grid, as when update is reached before
        // startWithTarget filled it.
        if (tile == tiles_.end()) return;
        // The position is replaced, not accumulated: the delta scaled by progress, still in tiles;
        // placeTile converts it to points.
        tile->position = {tile->delta.width * t, tile->delta.height * t};
        placeTile(p, *tile++);
    });
}

void CCShuffleTiles::placeTile(CGPoint position, ccShuffleTile tile) {
    ccQuad3 quad = originalTile(position);
    CCGridBase* grid = targetGrid();
    // Without a grid the step is zero and the tile stays in its original place.
    const CGPoint step = grid ? grid->step() : CGPoint{};
    // Truncation towards zero gives whole-unit moves: 0.6 tiles with a step of 32 is 19.2, placed
    // at 19.
    const float dx = static_cast<float>(std::trunc(tile.position.x * step.x));
    const float dy = static_cast<float>(std::trunc(tile.position.y * step.y));
    for (ccVertex3F* c : cornersOf(quad)) {
        c->x += dx;
        c->y += dy;
    }
    setTile(position, quad);
}

// ---- Fade-out family

CCFadeOutTRTiles* CCFadeOutTRTiles::actionWithDuration(ccTime duration, CGSize gridSize) {
    return makeEffect<CCFadeOutTRTiles>(duration, gridSize);
}

CCFadeOutTRTiles* CCFadeOutTRTiles::copy() const { return copyEffect<CCFadeOutTRTiles>(duration(), gridSize_); }

void CCFadeOutTRTiles::update(ccTime t) {
    forEachTile(gridSize_, [&](CGPoint p) {
        const float f = testFunc({p.x, p.y}, t);
        // A test value of 0 removes the tile, one between 0 and 1 shrinks it by that amount, and 1
        // or more restores the original quad.
        if (f == 0)
            turnOffTile(p);
        else if (f < 1)
            transformTile(p, f);
        else
            turnOnTile(p);
    });
}

float CCFadeOutTRTiles::testFunc(CGSize position, ccTime time) const {
    // n is the diagonal index the front has reached, (w + h)·t, and at t = 0 every tile stays
    // whole. On a 4×4 grid at t = 0.5, n = 4: tile (1, 1) gives (2/4)^6 ≈ 0.016 and is nearly
    // gone, (3, 3) gives (6/4)^6 > 1 and is intact, and (0, 0) gives 0 and is off.
    const double n = gridSize_.width * time + gridSize_.height * time;
    if (n == 0) return 1.0f;
    // The sixth power sharpens the edge of the front: a ratio of 0.9 already gives about 0.53.
    return std::pow(static_cast<float>((position.width + position.height) / n), 6.0f);
}

void CCFadeOutTRTiles::turnOnTile(CGPoint position) { setTile(position, originalTile(position)); }

// A zeroed quad puts all four corners on the origin, leaving the tile with zero area.
void CCFadeOutTRTiles::turnOffTile(CGPoint position) { setTile(position, ccQuad3{}); }

void CCFadeOutTRTiles::transformTile(CGPoint position, float distance) {
    ccQuad3 quad = originalTile(position);
    CCGridBase* grid = targetGrid();
    const CGPoint step = grid ? grid->step() : CGPoint{};
    // Each corner moves inward by half a step times (1 − f): at f = 0 the corners meet at the
    // centre, at f = 1 nothing moves, and a step of 32 with f = 0.5 gives 8 on each axis.
    const float dx = static_cast<float>(step.x * 0.5 * (1.0f - distance));
    const float dy = static_cast<float>(step.y * 0.5 * (1.0f - distance));
    quad.bl.x += dx;
    quad.bl.y += dy;
    quad.br.x -= dx;
    quad.br.y += dy;
    quad.tl.x += dx;
    quad.tl.y -= dy;
    quad.tr.x -= dx;
    quad.tr.y -= dy;
    setTile(position, quad);
}

CCFadeOutBLTiles* CCFadeOutBLTiles::actionWithDuration(ccTime duration, CGSize gridSize) {
    return makeEffect<CCFadeOutBLTiles>(duration, gridSize);
}

CCFadeOutBLTiles* CCFadeOutBLTiles::copy() const { return copyEffect<CCFadeOutBLTiles>(duration(), gridSize_); }

float CCFadeOutBLTiles::testFunc(CGSize position, ccTime time) const {
    const double s = position.width + position.height;
    // Tile (0, 0) has a sum of zero and stays whole throughout.
    if (s == 0) return 1.0f;
    // The mirror of the TR test: on 4×4 at t = 0.5, tile (3, 3) gives (4/6)^6 ≈ 0.088 and is
    // shrinking while (1, 1) gives 2^6 = 64 and is whole; at t = 1 every other tile is off.
    return std::pow(static_cast<float>(((1 - time) * gridSize_.width + (1 - time) * gridSize_.height) / s), 6.0f);
}

CCFadeOutUpTiles* CCFadeOutUpTiles::actionWithDuration(ccTime duration, CGSize gridSize) {
    return makeEffect<CCFadeOutUpTiles>(duration, gridSize);
}

CCFadeOutUpTiles* CCFadeOutUpTiles::copy() const { return copyEffect<CCFadeOutUpTiles>(duration(), gridSize_); }

float CCFadeOutUpTiles::testFunc(CGSize position, ccTime time) const {
    // Only rows matter: the bottom row turns off as soon as t > 0, and row y stays whole while y ≥
    // h·t.
    const double n = gridSize_.height * time;
    if (n == 0) return 1.0f;
    return std::pow(static_cast<float>(position.height / n), 6.0f);
}

void CCFadeOutUpTiles::transformTile(CGPoint position, float distance) {
    ccQuad3 quad = originalTile(position);
    CCGridBase* grid = targetGrid();
    // Only the vertical edges move inward, so a fading row keeps its full width.
    const float dy = static_cast<float>((grid ? grid->step().y : 0) * 0.5 * (1.0f - distance));
    quad.bl.y += dy;
    quad.br.y += dy;
    quad.tl.y -= dy;
    quad.tr.y -= dy;
    setTile(position, quad);
}

CCFadeOutDownTiles* CCFadeOutDownTiles::actionWithDuration(ccTime duration, CGSize gridSize) {
    return makeEffect<CCFadeOutDownTiles>(duration, gridSize);
}

CCFadeOutDownTiles* CCFadeOutDownTiles::copy() const {
    return copyEffect<CCFadeOutDownTiles>(duration(), gridSize_);
}

float CCFadeOutDownTiles::testFunc(CGSize position, ccTime time) const {
    // The bottom row always stays whole; row y is whole while (1 − t)·h ≥ y, so the top rows go
    // first.
    if (position.height == 0) return 1.0f;
    return std::pow(static_cast<float>((1 - time) * gridSize_.height / position.height), 6.0f);
}

// ---- CCTurnOffTiles

CCTurnOffTiles* CCTurnOffTiles::actionWithDuration(ccTime duration, CGSize gridSize, uint32_t seed) {
    return makeEffect<CCTurnOffTiles>(duration, gridSize, seed);
}

bool CCTurnOffTiles::initWithDuration(ccTime duration, CGSize gridSize, uint32_t seed) {
    if (!CCGridAction::initWithDuration(duration, gridSize)) return false;
    seed_ = seed;
    return true;
}

CCTurnOffTiles* CCTurnOffTiles::copy() const { return copyEffect<CCTurnOffTiles>(duration(), gridSize_, seed_); }

void CCTurnOffTiles::startWithTarget(Object* target) {
    CCTiledGrid3DAction::startWithTarget(target);
    // Only the order is prepared here; tiles are first written by update.
    tilesOrder_ = seededTileOrder(seed_, gridSize_);
}

void CCTurnOffTiles::update(ccTime t) {
    // The count truncates towards zero: 10 tiles at t = 0.35 give 3.5, so the first 3 numbers in
    // the order are off; at t = 1 all are off.
    const uint64_t off = static_cast<uint64_t>(static_cast<float>(tilesOrder_.size()) * t);
    for (uint64_t i = 0; i < tilesOrder_.size(); ++i) {
        const CGPoint p = tileAtNumber(tilesOrder_[i], gridSize_);
        // Every tile is rewritten each step, so a smaller t turns tiles back on.
        if (i < off)
            turnOffTile(p);
        else
            turnOnTile(p);
    }
}

void CCTurnOffTiles::turnOnTile(CGPoint position) { setTile(position, originalTile(position)); }

void CCTurnOffTiles::turnOffTile(CGPoint position) { setTile(position, ccQuad3{}); }

// ---- CCWavesTiles3D

CCWavesTiles3D* CCWavesTiles3D::actionWithDuration(ccTime duration, CGSize gridSize, uint64_t waves,
                                                   float amplitude) {
    return makeEffect<CCWavesTiles3D>(duration, gridSize, waves, amplitude);
}

bool CCWavesTiles3D::initWithDuration(ccTime duration, CGSize gridSize, uint64_t waves, float amplitude) {
    if (!CCGridAction::initWithDuration(duration, gridSize)) return false;
    waves_ = waves;
    amplitude_ = amplitude;
    amplitudeRate_ = 1.0f;
    return true;
}

CCWavesTiles3D* CCWavesTiles3D::copy() const {
    return copyEffect<CCWavesTiles3D>(duration(), gridSize_, waves_, amplitude_);
}

void CCWavesTiles3D::update(ccTime t) {
    const double phase = phaseOf(t, waves_);
    forEachTile(gridSize_, [&](CGPoint p) {
        ccQuad3 quad = originalTile(p);
        // z is assigned, not added, so any original depth is replaced; the 0.01 factor phases each
        // tile by its bottom-left corner so neighbours rock slightly out of step.
        const float z = sinOf(phase + (quad.bl.y + quad.bl.x) * 0.01f) * amplitude_ * amplitudeRate_;
        for (ccVertex3F* c : cornersOf(quad)) c->z = z;
        setTile(p, quad);
    });
}

// ---- CCJumpTiles3D

CCJumpTiles3D* CCJumpTiles3D::actionWithDuration(ccTime duration, CGSize gridSize, uint64_t jumps, float amplitude) {
    return makeEffect<CCJumpTiles3D>(duration, gridSize, jumps, amplitude);
}

bool CCJumpTiles3D::initWithDuration(ccTime duration, CGSize gridSize, uint64_t jumps, float amplitude) {
    if (!CCGridAction::initWithDuration(duration, gridSize)) return false;
    jumps_ = jumps;
    amplitude_ = amplitude;
    amplitudeRate_ = 1.0f;
    return true;
}

CCJumpTiles3D* CCJumpTiles3D::copy() const {
    return copyEffect<CCJumpTiles3D>(duration(), gridSize_, jumps_, amplitude_);
}

void CCJumpTiles3D::update(ccTime t) {
    const double jumps = static_cast<double>(jumps_);
    const float sinz = sinOf(phaseOf(t, jumps_)) * amplitude_ * amplitudeRate_;
    // Since sin(x + π) = −sin(x), this is the negation of sin(2π·t·jumps)·amplitude·rate.
    const float sinz2 = sinOf(kPi * (t * jumps * 2 + 1)) * amplitude_ * amplitudeRate_;
    forEachTile(gridSize_, [&](CGPoint p) {
        ccQuad3 quad = originalTile(p);
        // The parity of x + y makes a checkerboard: (0, 0) and (1, 1) take sinz, (0, 1) takes
        // sinz2; the lift is added to the existing depth.
        const float lift = (static_cast<int64_t>(p.x + p.y) % 2 == 0) ? sinz : sinz2;
        for (ccVertex3F* c : cornersOf(quad)) c->z += lift;
        setTile(p, quad);
    });
}

// ---- CCSplitRows / CCSplitCols

namespace {

// -1 for even lines, +1 for odd ones.
float splitDirection(uint64_t line) { return line % 2 == 0 ? -1.0f : 1.0f; }

}  // namespace

CCSplitRows* CCSplitRows::actionWithDuration(ccTime duration, uint64_t rows) {
    return makeEffect<CCSplitRows>(duration, rows);
}

bool CCSplitRows::initWithDuration(ccTime duration, uint64_t rows) {
    // The grid is one column wide and rows tall, so tile (0, y) is the whole of row y.
    if (!CCGridAction::initWithDuration(duration, {1, static_cast<double>(rows)})) return false;
    rows_ = rows;
    return true;
}

CCSplitRows* CCSplitRows::copy() const { return copyEffect<CCSplitRows>(duration(), rows_); }

void CCSplitRows::startWithTarget(Object* target) {
    CCTiledGrid3DAction::startWithTarget(target);
    // The window size in pixels is read once at start; a resize during the run is not followed.
    winSize_ = CCDirector::sharedDirector()->winSizeInPixels();
}

void CCSplitRows::update(ccTime t) {
    const uint64_t rows = static_cast<uint64_t>(gridSize_.height);
    for (uint64_t y = 0; y < rows; ++y) {
        const CGPoint p{0, static_cast<double>(y)};
        ccQuad3 quad = originalTile(p);
        // At t = 1 each row has moved a full window width: with 480, row 0 by −480 and row 1 by
        // +480.
        const float dx = static_cast<float>(splitDirection(y) * winSize_.width * t);
        for (ccVertex3F* c : cornersOf(quad)) c->x += dx;
        setTile(p, quad);
    }
}

CCSplitCols* CCSplitCols::actionWithDuration(ccTime duration, uint64_t cols) {
    return makeEffect<CCSplitCols>(duration, cols);
}

bool CCSplitCols::initWithDuration(ccTime duration, uint64_t cols) {
    // The grid is cols wide and one row tall, so tile (x, 0) is the whole of column x.
    if (!CCGridAction::initWithDuration(duration, {static_cast<double>(cols), 1})) return false;
    cols_ = cols;
    return true;
}

CCSplitCols* CCSplitCols::copy() const { return copyEffect<CCSplitCols>(duration(), cols_); }

void CCSplitCols::startWithTarget(Object* target) {
    CCTiledGrid3DAction::startWithTarget(target);
    winSize_ = CCDirector::sharedDirector()->winSizeInPixels();
}

void CCSplitCols::update(ccTime t) {
    const uint64_t cols = static_cast<uint64_t>(gridSize_.width);
    for (uint64_t x = 0; x < cols; ++x) {
        const CGPoint p{static_cast<double>(x), 0};
        ccQuad3 quad = originalTile(p);
        // At t = 1 each column has moved a full window height, even ones down and odd ones up.
        const float dy = static_cast<float>(splitDirection(x) * winSize_.height * t);
        for (ccVertex3F* c : cornersOf(quad)) c->y += dy;
        setTile(p, quad);
    }
}
