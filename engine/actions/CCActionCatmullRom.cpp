/*
 * Moves a node along a cardinal spline through the points of a CCPointArray, which is a vector of
 * points whose mutators check their index. Each spline action keeps a reference to one array and,
 * when started, splits its progress into count − 1 equal segments. Each update finds the segment
 * for t and blends four neighbouring points with the tension. It then adds any displacement others
 * made since the last update and hands the result to the virtual updatePosition, which the By form
 * overrides to add its start position. Copies and reverses go through madeLike, whose virtual
 * blank keeps the receiver's class.
 */
#include "engine/actions/CCActionCatmullRom.h"

#include <algorithm>

#include "engine/actions/ActionCalls.h"
#include "engine/actions/ActionMath.h"
#include "platform/foundation/EngineException.h"

namespace {

// Throws EngineException named NSRangeException whenever the check is false; each index-checking
// mutator calls it before it touches the vector.
void checkIndex(bool inRange) {
    if (!inRange) throw EngineException("NSRangeException", "CCPointArray: index beyond the control points");
}

// The cardinal spline through p1 and p2 at local time lt, p0 and p3 shaping it.
CGPoint cardinalSplineAt(CGPoint p0, CGPoint p1, CGPoint p2, CGPoint p3, double tension, double lt) {
    // Weights b1..b4 belong to p0..p3, with s = (1 − tension)/2 (0.25 at tension 0.5); at lt = 0
    // they are 0,1,0,0 and at lt = 1 they are 0,0,1,0, so every segment starts exactly on p1 and
    // ends on p2.
    const double lt2 = lt * lt;
    const double lt3 = lt2 * lt;
    const double s = (1 - tension) / 2;
    const double b1 = s * ((-lt3 + (2 * lt2)) - lt);
    const double b2 = s * (-lt3 + lt2) + (2 * lt3 - 3 * lt2 + 1);
    const double b3 = s * (lt3 - 2 * lt2 + lt) + (-2 * lt3 + 3 * lt2);
    const double b4 = s * (lt3 - lt2);
    return {p0.x * b1 + p1.x * b2 + p2.x * b3 + p3.x * b4, p0.y * b1 + p1.y * b2 + p2.y * b3 + p3.y * b4};
}

}  // namespace

CCPointArray* CCPointArray::arrayWithCapacity(uint64_t capacity) {
    return createAutoreleased<CCPointArray>([&](CCPointArray* array) { return array->initWithCapacity(capacity); });
}

bool CCPointArray::init() { return initWithCapacity(50); }

bool CCPointArray::initWithCapacity(uint64_t capacity) {
    // Clearing first means re-initialising an array drops its old points.
    controlPoints_.clear();
    controlPoints_.reserve(capacity);
    return true;
}

CCPointArray* CCPointArray::copy() const {
    // Detaching hands the caller the +1 reference.
    Ref<CCPointArray> copy = newObject<CCPointArray>([](CCPointArray* made) { return made->initWithCapacity(10); });
    copy->setControlPoints(controlPoints_);
    return copy.detach();
}

void CCPointArray::addControlPoint(CGPoint point) { controlPoints_.push_back(point); }

void CCPointArray::insertControlPoint(CGPoint point, uint64_t index) {
    // An index equal to the count is allowed and appends: with 3 points, index 3 goes to the end
    // and 4 raises.
    checkIndex(index <= controlPoints_.size());
    controlPoints_.insert(controlPoints_.begin() + static_cast<std::ptrdiff_t>(index), point);
}

CGPoint CCPointArray::getControlPointAtIndex(int64_t index) const {
    // Clamping lets the spline's p − 1 and p + 2 lookups past either end reuse the first or last
    // point: with 5 points, −1 reads point 0 and 6 reads point 4.
    checkIndex(!controlPoints_.empty());
    const int64_t last = static_cast<int64_t>(controlPoints_.size()) - 1;
    return controlPoints_[static_cast<size_t>(std::clamp<int64_t>(index, 0, last))];
}

void CCPointArray::replaceControlPoint(CGPoint point, uint64_t index) {
    // Unlike insert, only an existing index passes here and in remove.
    checkIndex(index < controlPoints_.size());
    controlPoints_[index] = point;
}

void CCPointArray::removeControlPointAtIndex(uint64_t index) {
    checkIndex(index < controlPoints_.size());
    controlPoints_.erase(controlPoints_.begin() + static_cast<std::ptrdiff_t>(index));
}

CCPointArray* CCPointArray::reverse() const {
    // Balances copy's +1 before reversing in place, so the receiver's order is untouched.
    CCPointArray* reversed = autoreleased(copy());
    reversed->reverseInline();
    return reversed;
}

void CCPointArray::reverseInline() { std::reverse(controlPoints_.begin(), controlPoints_.end()); }

CCCardinalSplineTo* CCCardinalSplineTo::actionWithDuration(ccTime duration, CCPointArray* points, double tension) {
    return createAutoreleased<CCCardinalSplineTo>(
        [&](CCCardinalSplineTo* action) { return action->initWithDuration(duration, points, tension); });
}

bool CCCardinalSplineTo::initWithDuration(ccTime duration, CCPointArray* points, double tension) {
    // If the base init fails, false is returned before any points or tension are stored.
    if (!CCActionInterval::initWithDuration(duration)) return false;
    setPoints(points);
    tension_ = tension;
    return true;
}

CCCardinalSplineTo* CCCardinalSplineTo::madeLike(CCPointArray* points) const {
    // blank is virtual, so a By or CatmullRom receiver yields its own class; the qualified call
    // passes the stored tension, so a CatmullRom copy keeps 0.5. On failure the Ref releases the
    // object and nullptr is returned.
    Ref<CCCardinalSplineTo> made = blank();
    if (!made->CCCardinalSplineTo::initWithDuration(duration_, points, tension_)) return nullptr;
    return made.detach();
}

// The copy shares points_ rather than a copy of the array, so edits to the array show in both.
CCCardinalSplineTo* CCCardinalSplineTo::copy() const { return madeLike(points_); }

void CCCardinalSplineTo::startWithTarget(Object* target) {
    CCActionInterval::startWithTarget(target);
    // deltaT_ is the progress per segment: with 5 points it is 0.25, so segment k covers t from
    // 0.25k to 0.25(k + 1).
    const uint64_t count = points_ ? points_->count() : 0;
    deltaT_ = 1.0 / (static_cast<double>(count) - 1);
    // Seeding previousPosition_ with the node's position makes the first update's diff zero unless
    // something moves the node; accumulatedDiff_ restarts at zero on each start.
    if (CCNode* node = nodeOf(target)) previousPosition_ = node->position();
    accumulatedDiff_ = {0, 0};
}

void CCCardinalSplineTo::update(ccTime t) {
    CCNode* node = nodeOf(target_);
    if (!node || !points_ || points_->count() == 0) return;
    int64_t p;
    double lt;
    // At t = 1 the index is the last point with lt = 1; clamping makes p1, p2 and p3 that same
    // point, so the node ends on the last control point.
    if (t == 1) {
        p = static_cast<int64_t>(points_->count()) - 1;
        lt = 1;
    } else {
        // With 5 points (deltaT_ 0.25), t = 0.6 gives p = 2 and lt = 0.4: the curve runs from
        // point 2 to point 3, shaped by points 1 and 4.
        p = static_cast<int64_t>(t / deltaT_);
        lt = (t - deltaT_ * static_cast<double>(p)) / deltaT_;
    }
    CGPoint position = cardinalSplineAt(points_->getControlPointAtIndex(p - 1), points_->getControlPointAtIndex(p),
                                        points_->getControlPointAtIndex(p + 1),
                                        points_->getControlPointAtIndex(p + 2), tension_, lt);
    // Keep what others moved the node by since the last update.
    const CGPoint diff = pointMinus(node->position(), previousPosition_);
    // Outside moves add up: if another action shifts the node by (5, 0), every later position is
    // offset by (5, 0). This relies on updatePosition storing what it set.
    if (diff.x != 0 || diff.y != 0) accumulatedDiff_ = pointPlus(accumulatedDiff_, diff);
    updatePosition(pointPlus(position, accumulatedDiff_));
}

void CCCardinalSplineTo::updatePosition(CGPoint position) {
    if (CCNode* node = nodeOf(target_)) node->setPosition(position);
    // Storing the position just set is what lets the next update see outside moves as a
    // difference.
    previousPosition_ = position;
}

CCCardinalSplineTo* CCCardinalSplineTo::reverse() const {
    // The reversed array is autoreleased and madeLike's +1 result is autoreleased too; without
    // points the reverse gets none either.
    return autoreleased(madeLike(points_ ? points_->reverse() : nullptr));
}

CCCardinalSplineBy* CCCardinalSplineBy::actionWithDuration(ccTime duration, CCPointArray* points, double tension) {
    return createAutoreleased<CCCardinalSplineBy>(
        [&](CCCardinalSplineBy* action) { return action->initWithDuration(duration, points, tension); });
}

CCCardinalSplineBy* CCCardinalSplineBy::copy() const { return static_cast<CCCardinalSplineBy*>(madeLike(points_)); }

void CCCardinalSplineBy::startWithTarget(Object* target) {
    // The base start runs first to reset deltaT_, previousPosition_ and the diff; the node's
    // position is then kept as the origin of the offsets.
    CCCardinalSplineTo::startWithTarget(target);
    if (CCNode* node = nodeOf(target)) startPosition_ = node->position();
}

void CCCardinalSplineBy::updatePosition(CGPoint position) {
    // The points are offsets, so the start position is added; previousPosition_ stores the
    // absolute position so update's outside-move check compares like with like.
    const CGPoint absolute = pointPlus(position, startPosition_);
    if (CCNode* node = nodeOf(target_)) node->setPosition(absolute);
    previousPosition_ = absolute;
}

CCCardinalSplineTo* CCCardinalSplineBy::reverse() const {
    // Works on a copy of the vector, leaving the receiver's array unchanged; with no points the
    // reverse is made over the same array.
    std::vector<CGPoint> points = points_ ? points_->controlPoints() : std::vector<CGPoint>{};
    if (points.empty()) return autoreleased(madeLike(points_));
    // Offsets to the differences between neighbours (point 0 stays).
    for (size_t i = points.size() - 1; i >= 1; --i) points[i] = pointMinus(points[i], points[i - 1]);
    std::reverse(points.begin(), points.end());
    // The first input point, negated, leads; then a running sum of the negated differences.
    const CGPoint first = points.back();
    points.pop_back();
    points.insert(points.begin(), CGPoint{-first.x, -first.y});
    // Example: offsets (0,0), (10,0), (10,10) give differences (0,0), (10,0), (0,10), reversed to
    // (0,10), (10,0), (0,0). The trailing (0,0) moves to the front negated, and the running sums
    // give (0,0), (0,−10), (−10,−10), leading from the end back to the start.
    for (size_t i = 1; i < points.size(); ++i) points[i] = pointMinus(points[i - 1], points[i]);
    // madeLike gives the new spline this receiver's class, duration and tension over the rebuilt
    // offsets.
    CCPointArray* reversed = CCPointArray::arrayWithCapacity(points.size());
    reversed->setControlPoints(std::move(points));
    return autoreleased(madeLike(reversed));
}

CCCatmullRomTo* CCCatmullRomTo::actionWithDuration(ccTime duration, CCPointArray* points) {
    return createAutoreleased<CCCatmullRomTo>(
        [&](CCCatmullRomTo* action) { return action->initWithDuration(duration, points); });
}

bool CCCatmullRomTo::initWithDuration(ccTime duration, CCPointArray* points) {
    // The CatmullRom forms are cardinal splines fixed at tension 0.5, so s is 0.25 in the weights.
    return CCCardinalSplineTo::initWithDuration(duration, points, 0.5);
}

// madeLike's blank yields a CCCatmullRomTo for this receiver, so the downcast matches the object's
// class.
CCCatmullRomTo* CCCatmullRomTo::copy() const { return static_cast<CCCatmullRomTo*>(madeLike(points_)); }

CCCatmullRomBy* CCCatmullRomBy::actionWithDuration(ccTime duration, CCPointArray* points) {
    return createAutoreleased<CCCatmullRomBy>(
        [&](CCCatmullRomBy* action) { return action->initWithDuration(duration, points); });
}

bool CCCatmullRomBy::initWithDuration(ccTime duration, CCPointArray* points) {
    return CCCardinalSplineTo::initWithDuration(duration, points, 0.5);
}

CCCatmullRomBy* CCCatmullRomBy::copy() const { return static_cast<CCCatmullRomBy*>(madeLike(points_)); }
