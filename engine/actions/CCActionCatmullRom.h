#pragma once
// Spline actions: a node moved along a cardinal spline through control points
// (Catmull-Rom for tension 0.5). The "By" forms read the points as offsets
// from the node's position at start. Like the moves, splines carry along
// displacements made by others while they run.
//
// A point array may be shared: copies of a spline share it, and a spline
// reads it at every update.

#include <cstdint>
#include <vector>

#include "engine/core/CCAction.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Ref.h"

class CCPointArray : public Object {
public:
    static CCPointArray* arrayWithCapacity(uint64_t capacity);
    // Capacity 50.
    bool init() override;
    bool initWithCapacity(uint64_t capacity);
    const char* className() const override { return "CCPointArray"; }
    // A new array (+1) with the same points.
    CCPointArray* copy() const;

    void addControlPoint(CGPoint point);
    // The index is checked: one past the end at most (raises NSRangeException).
    void insertControlPoint(CGPoint point, uint64_t index);
    // The index is clamped into the points; an array without points raises.
    CGPoint getControlPointAtIndex(int64_t index) const;
    // The index must name a point (raises NSRangeException).
    void replaceControlPoint(CGPoint point, uint64_t index);
    void removeControlPointAtIndex(uint64_t index);
    uint64_t count() const { return controlPoints_.size(); }
    // A new autoreleased array with the points in reverse order.
    CCPointArray* reverse() const;
    void reverseInline();

    const std::vector<CGPoint>& controlPoints() const { return controlPoints_; }
    void setControlPoints(std::vector<CGPoint> points) { controlPoints_ = std::move(points); }

private:
    std::vector<CGPoint> controlPoints_;
};

class CCCardinalSplineTo : public CCActionInterval {
public:
    static CCCardinalSplineTo* actionWithDuration(ccTime duration, CCPointArray* points, double tension);
    // Keeps the array itself, not a copy.
    bool initWithDuration(ccTime duration, CCPointArray* points, double tension);
    const char* className() const override { return "CCCardinalSplineTo"; }
    CCCardinalSplineTo* copy() const override;
    void startWithTarget(Object* target) override;
    // Without points the node stays where it is.
    void update(ccTime t) override;
    virtual void updatePosition(CGPoint position);
    // The same spline over the points in reverse order.
    CCCardinalSplineTo* reverse() const override;

    CCPointArray* points() const { return points_.get(); }
    void setPoints(CCPointArray* points) { points_ = points; }

protected:
    // A new, uninitialised action of this object's class.
    virtual Ref<CCCardinalSplineTo> blank() const { return Ref<CCCardinalSplineTo>::adopt(new CCCardinalSplineTo()); }
    // A new action (+1) of this object's class, duration and tension over the points.
    CCCardinalSplineTo* madeLike(CCPointArray* points) const;

    Ref<CCPointArray> points_;
    double deltaT_ = 0;
    double tension_ = 0;
    CGPoint previousPosition_;
    CGPoint accumulatedDiff_;
};

class CCCardinalSplineBy : public CCCardinalSplineTo {
public:
    static CCCardinalSplineBy* actionWithDuration(ccTime duration, CCPointArray* points, double tension);
    const char* className() const override { return "CCCardinalSplineBy"; }
    CCCardinalSplineBy* copy() const override;
    void startWithTarget(Object* target) override;
    void updatePosition(CGPoint position) override;
    // The path back to the start: the offsets' differences, reversed and summed.
    CCCardinalSplineTo* reverse() const override;

protected:
    Ref<CCCardinalSplineTo> blank() const override { return Ref<CCCardinalSplineTo>::adopt(new CCCardinalSplineBy()); }

private:
    CGPoint startPosition_;
};

class CCCatmullRomTo : public CCCardinalSplineTo {
public:
    static CCCatmullRomTo* actionWithDuration(ccTime duration, CCPointArray* points);
    // Tension 0.5.
    bool initWithDuration(ccTime duration, CCPointArray* points);
    const char* className() const override { return "CCCatmullRomTo"; }
    CCCatmullRomTo* copy() const override;

protected:
    Ref<CCCardinalSplineTo> blank() const override { return Ref<CCCardinalSplineTo>::adopt(new CCCatmullRomTo()); }
};

class CCCatmullRomBy : public CCCardinalSplineBy {
public:
    static CCCatmullRomBy* actionWithDuration(ccTime duration, CCPointArray* points);
    // Tension 0.5.
    bool initWithDuration(ccTime duration, CCPointArray* points);
    const char* className() const override { return "CCCatmullRomBy"; }
    CCCatmullRomBy* copy() const override;

protected:
    Ref<CCCardinalSplineTo> blank() const override { return Ref<CCCardinalSplineTo>::adopt(new CCCatmullRomBy()); }
};
