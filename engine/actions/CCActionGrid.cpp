/*
 * Implements the grid actions. CCGridAction::startWithTarget either installs a new grid from the
 * subclass's grid() on the target node or, when the node's grid has a pending reuse count, reuses
 * that grid. The 3D and tiled subclasses read and write vertices or tiles through whatever grid
 * the target carries at the time. The amplitude actions wrap an effect, compute a rate from the
 * progress on each update, and push it into the effect before updating it. CCReuseGrid raises the
 * active grid's reuse count, so the next grid action's start reuses that grid instead of replacing
 * it; CCStopGrid deactivates the grid.
 */
#include "engine/actions/CCActionGrid.h"

#include <cmath>

#include "engine/actions/ActionCalls.h"
#include "engine/actions/CCDelayTime.h"
#include "engine/core/CCNode.h"
#include "engine/core/ccRandom.h"
#include "platform/foundation/EngineException.h"

namespace {

// Returns a new action detached from its Ref, not autoreleased. The factories wrap the result in
// autoreleased(), and copy() returns it as is.
template <class Action>
Action* newGridAction(ccTime duration, CGSize gridSize) {
    return newObject<Action>([&](Action* made) { return made->initWithDuration(duration, gridSize); }).detach();
}

// Null when the target is not a node or its grid is not a CCGridBase.
CCGridBase* gridOf(Object* target) {
    CCNode* node = nodeOf(target);
    return node ? dynamic_cast<CCGridBase*>(node->grid()) : nullptr;
}

}  // namespace

// The amplitude actions call this on every update, so wrapping an effect that does not mix in
// CCAmplitudeEffect raises at the first update.
void setAmplitudeRate(CCActionInterval* action, float rate) {
    auto* rated = dynamic_cast<CCAmplitudeEffect*>(action);
    if (!rated) throw EngineException("IntervalAction (Amplitude)", "Abstract class needs implementation");
    rated->setAmplitudeRate(rate);
}

int gridShakeOffset(int32_t range) {
    if (range <= 0) return 0;
    // The count is widened to int64_t so that 2 × range cannot overflow. With range 3, the
    // remainder modulo 6 minus 3 gives -3 .. 2.
    return static_cast<int>(ccRand() % (2 * static_cast<int64_t>(range)) - range);
}

// ---- CCGridAction

CCGridAction* CCGridAction::actionWithDuration(ccTime duration, CGSize gridSize) {
    return autoreleased(newGridAction<CCGridAction>(duration, gridSize));
}

bool CCGridAction::initWithDuration(ccTime duration, CGSize gridSize) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    gridSize_ = gridSize;
    return true;
}

CCGridAction* CCGridAction::copy() const { return newGridAction<CCGridAction>(duration(), gridSize_); }

// grid() is called first, even when the target turns out not to be a node or the grid is reused.
// For the base class it raises, so a plain CCGridAction cannot start.
void CCGridAction::startWithTarget(Object* target) {
    CCActionInterval::startWithTarget(target);
    Ref<CCGridBase> newGrid(grid());
    CCNode* node = nodeOf(target);
    if (!node) return;
    CCGridBase* current = gridOf(target);
    // A pending reuse must be met exactly: the grid must be active, of the same size and of the
    // kind this action makes; otherwise starting raises.
    if (current && current->reuseGrid() > 0) {
        if (current->active() && current->gridSize() == gridSize_ && acceptsGrid(current)) {
            // Keeps the current mesh for this effect; the grid made above is released with
            // newGrid.
            current->reuse();
            return;
        }
        throw EngineException("GridBase", "Cannot reuse grid");
    }
    // The old grid is deactivated before the new one replaces it on the node.
    if (current && current->active()) current->setActive(false);
    // A grid that could not be made is never installed: the node draws as usual.
    if (!newGrid) return;
    node->setGrid(newGrid.get());
    newGrid->setActive(true);
}

CCActionInterval* CCGridAction::reverse() const {
    // The factory takes a non-const action, hence the cast; the wrapper plays this same action
    // with time reversed.
    return CCReverseTime::actionWithAction(const_cast<CCGridAction*>(this));
}

// The base class makes no grid of its own.
CCGridBase* CCGridAction::grid() const { throw EngineException("GridBase", "Abstract class needs implementation"); }

// The base class accepts no grid, so a pending reuse is never met by it.
bool CCGridAction::acceptsGrid(CCGridBase*) const { return false; }

CCGridBase* CCGridAction::targetGrid() const { return gridOf(target_); }

// ---- CCGrid3DAction

CCGrid3DAction* CCGrid3DAction::actionWithDuration(ccTime duration, CGSize gridSize) {
    return autoreleased(newGridAction<CCGrid3DAction>(duration, gridSize));
}

CCGrid3DAction* CCGrid3DAction::copy() const { return newGridAction<CCGrid3DAction>(duration(), gridSize_); }

CCGridBase* CCGrid3DAction::grid() const { return CCGrid3D::gridWithSize(gridSize_); }

bool CCGrid3DAction::acceptsGrid(CCGridBase* grid) const { return dynamic_cast<CCGrid3D*>(grid) != nullptr; }

// Null when the target has no grid or its grid is a different kind, such as a tiled grid.
CCGrid3D* CCGrid3DAction::grid3D() const { return dynamic_cast<CCGrid3D*>(targetGrid()); }

ccVertex3F CCGrid3DAction::vertex(CGPoint position) const {
    CCGrid3D* grid = grid3D();
    return grid ? grid->vertex(position) : ccVertex3F{};
}

ccVertex3F CCGrid3DAction::originalVertex(CGPoint position) const {
    CCGrid3D* grid = grid3D();
    return grid ? grid->originalVertex(position) : ccVertex3F{};
}

// Writes are dropped when there is no 3D grid; the reads above return zeros in that case.
void CCGrid3DAction::setVertex(CGPoint position, const ccVertex3F& vertex) {
    if (CCGrid3D* grid = grid3D()) grid->setVertex(position, vertex);
}

// ---- CCTiledGrid3DAction

CCTiledGrid3DAction* CCTiledGrid3DAction::actionWithDuration(ccTime duration, CGSize gridSize) {
    return autoreleased(newGridAction<CCTiledGrid3DAction>(duration, gridSize));
}

CCTiledGrid3DAction* CCTiledGrid3DAction::copy() const {
    return newGridAction<CCTiledGrid3DAction>(duration(), gridSize_);
}

CCGridBase* CCTiledGrid3DAction::grid() const { return CCTiledGrid3D::gridWithSize(gridSize_); }

bool CCTiledGrid3DAction::acceptsGrid(CCGridBase* grid) const {
    return dynamic_cast<CCTiledGrid3D*>(grid) != nullptr;
}

// Null unless the target's grid is a CCTiledGrid3D.
CCTiledGrid3D* CCTiledGrid3DAction::tiledGrid() const { return dynamic_cast<CCTiledGrid3D*>(targetGrid()); }

ccQuad3 CCTiledGrid3DAction::tile(CGPoint position) const {
    CCTiledGrid3D* grid = tiledGrid();
    return grid ? grid->tile(position) : ccQuad3{};
}

ccQuad3 CCTiledGrid3DAction::originalTile(CGPoint position) const {
    CCTiledGrid3D* grid = tiledGrid();
    return grid ? grid->originalTile(position) : ccQuad3{};
}

void CCTiledGrid3DAction::setTile(CGPoint position, const ccQuad3& coords) {
    if (CCTiledGrid3D* grid = tiledGrid()) grid->setTile(position, coords);
}

// ---- amplitude actions

bool CCAmplitudeAction::initWithAction(CCActionInterval* action, ccTime duration) {
    // A null inner action makes init fail. The rate starts at 1, which leaves the amplitude rate
    // unchanged for the accel and deccel shapes.
    if (!action || !CCActionInterval::initWithDuration(duration)) return false;
    rate_ = 1.0f;
    other_ = action;
    return true;
}

void CCAmplitudeAction::startWithTarget(Object* target) {
    CCActionInterval::startWithTarget(target);
    // The inner action is started on the same target so that it installs or reuses the grid it
    // draws on.
    other_->startWithTarget(target);
}

void CCAmplitudeAction::update(ccTime t) {
    // The rate is pushed before the inner update, so the effect uses this frame's rate.
    setAmplitudeRate(other_.get(), amplitudeRateAt(t));
    other_->update(t);
}

template <class Amplitude>
Amplitude* CCAmplitudeAction::copyOn(CCActionInterval* inner) const {
    Ref<Amplitude> copy =
        newObject<Amplitude>([&](Amplitude* made) { return made->initWithAction(inner, duration()); });
    // When the inner init fails the copy is null and is returned as such; otherwise the rate is
    // carried over.
    if (copy) copy->setRate(rate_);
    return copy.detach();
}

namespace {

template <class Amplitude>
Amplitude* makeAmplitude(CCActionInterval* action, ccTime duration) {
    return createAutoreleased<Amplitude>([&](Amplitude* made) { return made->initWithAction(action, duration); });
}

// A copy of the inner action, owned by the autorelease pool.
CCActionInterval* innerCopy(const CCActionInterval* inner) { return autoreleased(inner->copy()); }

}  // namespace

CCAccelDeccelAmplitude* CCAccelDeccelAmplitude::actionWithAction(CCActionInterval* action, ccTime duration) {
    return makeAmplitude<CCAccelDeccelAmplitude>(action, duration);
}

CCAccelDeccelAmplitude* CCAccelDeccelAmplitude::copy() const {
    // The new action keeps the autoreleased inner copy through its own Ref.
    return copyOn<CCAccelDeccelAmplitude>(innerCopy(other_.get()));
}

// The inner action is reversed, but the rate is not carried over: init resets it to 1.
CCActionInterval* CCAccelDeccelAmplitude::reverse() const { return actionWithAction(other_->reverse(), duration()); }

float CCAccelDeccelAmplitude::amplitudeRateAt(ccTime t) const {
    float f = static_cast<float>(t * 2);
    // The progress is doubled and folded back after the middle. With rate_ 1: t = 0.25 gives 0.5,
    // t = 0.5 gives 1 and t = 0.75 gives 0.5. With rate_ 2, t = 0.25 gives 0.25.
    if (f > 1) f = 1 - (f - 1);
    return std::pow(f, rate_);
}

CCAccelAmplitude* CCAccelAmplitude::actionWithAction(CCActionInterval* action, ccTime duration) {
    return makeAmplitude<CCAccelAmplitude>(action, duration);
}

CCAccelAmplitude* CCAccelAmplitude::copy() const { return copyOn<CCAccelAmplitude>(innerCopy(other_.get())); }

CCActionInterval* CCAccelAmplitude::reverse() const { return actionWithAction(other_->reverse(), duration()); }

// With rate_ 2, t = 0.5 gives 0.25; a higher rate keeps the amplitude low for longer.
float CCAccelAmplitude::amplitudeRateAt(ccTime t) const { return std::pow(static_cast<float>(t), rate_); }

CCDeccelAmplitude* CCDeccelAmplitude::actionWithAction(CCActionInterval* action, ccTime duration) {
    return makeAmplitude<CCDeccelAmplitude>(action, duration);
}

CCDeccelAmplitude* CCDeccelAmplitude::copy() const { return copyOn<CCDeccelAmplitude>(innerCopy(other_.get())); }

CCActionInterval* CCDeccelAmplitude::reverse() const { return actionWithAction(other_->reverse(), duration()); }

// With rate_ 1, t = 0.25 gives 0.75, falling to 0 at the end.
float CCDeccelAmplitude::amplitudeRateAt(ccTime t) const { return std::pow(static_cast<float>(1 - t), rate_); }

// ---- CCStopGrid, CCReuseGrid

void CCStopGrid::startWithTarget(Object* target) {
    CCActionInstant::startWithTarget(target);
    CCGridBase* grid = gridOf(target);
    // Only an active grid is touched; a missing or inactive grid leaves nothing to stop.
    if (grid && grid->active()) grid->setActive(false);
}

CCReuseGrid* CCReuseGrid::actionWithTimes(int32_t times) {
    return createAutoreleased<CCReuseGrid>([&](CCReuseGrid* made) { return made->initWithTimes(times); });
}

bool CCReuseGrid::initWithTimes(int32_t times) {
    if (!CCActionInstant::init()) return false;
    times_ = times;
    return true;
}

CCReuseGrid* CCReuseGrid::copy() const {
    return newObject<CCReuseGrid>([&](CCReuseGrid* made) { return made->initWithTimes(times_); }).detach();
}

void CCReuseGrid::startWithTarget(Object* target) {
    CCActionInstant::startWithTarget(target);
    CCGridBase* grid = gridOf(target);
    // The count is added only to an active grid, and a negative count lowers it. One reuse lets
    // the next grid action of the same size and kind keep this mesh.
    if (grid && grid->active()) grid->setReuseGrid(grid->reuseGrid() + times_);
}
