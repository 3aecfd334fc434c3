#pragma once
// Actions that run on a grid: CCGridAction installs a fresh grid of its size on
// the target when it starts (or reuses the target's grid when a reuse is
// pending); CCGrid3DAction and CCTiledGrid3DAction reach the grid's vertices or
// tiles. The amplitude actions drive an inner effect's amplitude rate over
// time; CCStopGrid and CCReuseGrid stop the target's grid or let the following
// effects continue from its mesh.

#include <cstdint>

#include "engine/actions/CCActionInstant.h"
#include "engine/actions/CCGrid.h"
#include "engine/core/CCAction.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Ref.h"

// Mixed into the effects with an amplitude: the amplitude and the rate (1.0
// unless an amplitude action sets it) that scales it.
class CCAmplitudeEffect {
public:
    virtual ~CCAmplitudeEffect() = default;

    float amplitude() const { return amplitude_; }
    void setAmplitude(float amplitude) { amplitude_ = amplitude; }
    float amplitudeRate() const { return amplitudeRate_; }
    void setAmplitudeRate(float rate) { amplitudeRate_ = rate; }

protected:
    float amplitude_ = 0;
    float amplitudeRate_ = 1.0f;
};

// Sets the rate of an effect with an amplitude; raises "IntervalAction
// (Amplitude)" for any other interval action.
void setAmplitudeRate(CCActionInterval* action, float rate);

// The shaking effects' offset: an unseeded draw in -range .. range - 1 from the
// engine's `rand` stream; 0 for a range of 0 or less.
int gridShakeOffset(int32_t range);

// An older signed 32-bit count as the unsigned 64-bit count of the current
// constructors: sign-extended, so -1 becomes all ones.
constexpr uint64_t signExtendedCount(int32_t count) { return static_cast<uint64_t>(static_cast<int64_t>(count)); }

class CCGridAction : public CCActionInterval {
public:
    static CCGridAction* actionWithDuration(ccTime duration, CGSize gridSize);

    bool initWithDuration(ccTime duration, CGSize gridSize);
    // Older forms, with the grid size first. Each grid action class made with
    // the two-argument constructor has its own class-level one.
    [[deprecated("use actionWithDuration(duration, gridSize)")]]
    static CCGridAction* actionWithSize(CGSize gridSize, ccTime duration) {
        return actionWithDuration(duration, gridSize);
    }
    [[deprecated("use initWithDuration(duration, gridSize)")]]
    bool initWithSize(CGSize gridSize, ccTime duration) {
        return initWithDuration(duration, gridSize);
    }
    const char* className() const override { return "CCGridAction"; }
    CCGridAction* copy() const override;
    // Installs a new active grid on the target, or reuses the target's grid.
    // Raises "GridBase" / "Cannot reuse grid" when a pending reuse cannot be met.
    void startWithTarget(Object* target) override;
    // A CCReverseTime around this action.
    CCActionInterval* reverse() const override;

    // A new autoreleased grid of the action's size (null when none could be
    // made); the base class raises.
    virtual CCGridBase* grid() const;

    CGSize gridSize() const { return gridSize_; }
    void setGridSize(CGSize gridSize) { gridSize_ = gridSize; }

protected:
    // Whether a grid is of the kind grid() makes.
    virtual bool acceptsGrid(CCGridBase* grid) const;
    // The target's grid when it is one of the grid classes.
    CCGridBase* targetGrid() const;

    CGSize gridSize_;
};

class CCGrid3DAction : public CCGridAction {
public:
    static CCGrid3DAction* actionWithDuration(ccTime duration, CGSize gridSize);
    [[deprecated("use actionWithDuration(duration, gridSize)")]]
    static CCGrid3DAction* actionWithSize(CGSize gridSize, ccTime duration) {
        return actionWithDuration(duration, gridSize);
    }

    const char* className() const override { return "CCGrid3DAction"; }
    CCGrid3DAction* copy() const override;
    CCGridBase* grid() const override;

    // The target's grid vertices; zeros and no write without a grid.
    ccVertex3F vertex(CGPoint position) const;
    ccVertex3F originalVertex(CGPoint position) const;
    void setVertex(CGPoint position, const ccVertex3F& vertex);

protected:
    bool acceptsGrid(CCGridBase* grid) const override;

private:
    CCGrid3D* grid3D() const;
};

class CCTiledGrid3DAction : public CCGridAction {
public:
    static CCTiledGrid3DAction* actionWithDuration(ccTime duration, CGSize gridSize);
    [[deprecated("use actionWithDuration(duration, gridSize)")]]
    static CCTiledGrid3DAction* actionWithSize(CGSize gridSize, ccTime duration) {
        return actionWithDuration(duration, gridSize);
    }

    const char* className() const override { return "CCTiledGrid3DAction"; }
    CCTiledGrid3DAction* copy() const override;
    CCGridBase* grid() const override;

    // The target's grid tiles; zeros and no write without a grid.
    ccQuad3 tile(CGPoint position) const;
    ccQuad3 originalTile(CGPoint position) const;
    void setTile(CGPoint position, const ccQuad3& coords);

protected:
    bool acceptsGrid(CCGridBase* grid) const override;

private:
    CCTiledGrid3D* tiledGrid() const;
};

// The three amplitude actions share their inner action, rate and lifecycle;
// each computes the amplitude rate from the progress its own way.
class CCAmplitudeAction : public CCActionInterval {
public:
    bool initWithAction(CCActionInterval* action, ccTime duration);
    const char* className() const override { return "CCAmplitudeAction"; }
    // Starts the inner action on the same target too.
    void startWithTarget(Object* target) override;
    void update(ccTime t) override;

    float rate() const { return rate_; }
    void setRate(float rate) { rate_ = rate; }
    CCActionInterval* inner() const { return other_.get(); }

protected:
    // The inner action's amplitude rate at progress t.
    virtual float amplitudeRateAt(ccTime t) const = 0;
    // A new unstarted action of the receiver's class on the given inner action,
    // with this action's duration and rate (+1 reference).
    template <class Amplitude>
    Amplitude* copyOn(CCActionInterval* inner) const;

    float rate_ = 1.0f;
    Ref<CCActionInterval> other_;
};

// Rate rises to 1 at the middle and falls back to 0.
class CCAccelDeccelAmplitude : public CCAmplitudeAction {
public:
    static CCAccelDeccelAmplitude* actionWithAction(CCActionInterval* action, ccTime duration);
    const char* className() const override { return "CCAccelDeccelAmplitude"; }
    CCAccelDeccelAmplitude* copy() const override;
    CCActionInterval* reverse() const override;

protected:
    float amplitudeRateAt(ccTime t) const override;
};

// Rate rises from 0 to 1.
class CCAccelAmplitude : public CCAmplitudeAction {
public:
    static CCAccelAmplitude* actionWithAction(CCActionInterval* action, ccTime duration);
    const char* className() const override { return "CCAccelAmplitude"; }
    CCAccelAmplitude* copy() const override;
    CCActionInterval* reverse() const override;

protected:
    float amplitudeRateAt(ccTime t) const override;
};

// Rate falls from 1 to 0.
class CCDeccelAmplitude : public CCAmplitudeAction {
public:
    static CCDeccelAmplitude* actionWithAction(CCActionInterval* action, ccTime duration);
    const char* className() const override { return "CCDeccelAmplitude"; }
    CCDeccelAmplitude* copy() const override;
    CCActionInterval* reverse() const override;

protected:
    float amplitudeRateAt(ccTime t) const override;
};

// Deactivates the target's active grid.
class CCStopGrid : public CCActionInstant {
public:
    static CCStopGrid* action() { return createAutoreleased<CCStopGrid>(); }
    const char* className() const override { return "CCStopGrid"; }
    CCStopGrid* copy() const override { return newObject<CCStopGrid>().detach(); }
    void startWithTarget(Object* target) override;
};

// Adds its count to the reuse count of the target's active grid.
class CCReuseGrid : public CCActionInstant {
public:
    static CCReuseGrid* actionWithTimes(int32_t times);
    bool initWithTimes(int32_t times);
    const char* className() const override { return "CCReuseGrid"; }
    CCReuseGrid* copy() const override;
    void startWithTarget(Object* target) override;

    int32_t times() const { return times_; }

private:
    int32_t times_ = 0;
};
