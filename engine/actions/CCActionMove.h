#pragma once
// Position over time: straight (CCMoveBy/To), in jumps (CCJumpBy/To) or along
// a cubic Bezier curve (CCBezierBy/To).
//
// These moves stack: each update carries along whatever moved the node since
// the action's previous update (another move, the program), so two moves
// running together add up.

#include <cstdint>

#include "engine/core/CCAction.h"
#include "platform/foundation/Geometry.h"

// A start position that follows displacements made by others.
struct StackedPosition {
    CGPoint start;
    CGPoint previous;

    void begin(CGPoint position) { start = previous = position; }
    // Moves the start by what changed since the last update, then answers
    // start + offset and remembers it.
    CGPoint next(CGPoint current, CGPoint offset);
};

class CCMoveBy : public CCActionInterval {
public:
    static CCMoveBy* actionWithDuration(ccTime duration, CGPoint deltaPosition);
    bool initWithDuration(ccTime duration, CGPoint deltaPosition);
    const char* className() const override { return "CCMoveBy"; }
    CCMoveBy* copy() const override;
    void startWithTarget(Object* target) override;
    void update(ccTime t) override;
    CCMoveBy* reverse() const override;

protected:
    CGPoint positionDelta_;
    StackedPosition position_;
};

class CCMoveTo : public CCMoveBy {
public:
    static CCMoveTo* actionWithDuration(ccTime duration, CGPoint position);
    bool initWithDuration(ccTime duration, CGPoint position);
    const char* className() const override { return "CCMoveTo"; }
    CCMoveTo* copy() const override;
    void startWithTarget(Object* target) override;
    // An absolute move has no reverse.
    CCMoveBy* reverse() const override { return nullptr; }

private:
    CGPoint endPosition_;
};

class CCJumpBy : public CCActionInterval {
public:
    static CCJumpBy* actionWithDuration(ccTime duration, CGPoint position, double height, uint64_t jumps);
    bool initWithDuration(ccTime duration, CGPoint position, double height, uint64_t jumps);
    const char* className() const override { return "CCJumpBy"; }
    CCJumpBy* copy() const override;
    void startWithTarget(Object* target) override;
    // Each jump is a parabola of the height over 1/jumps of the duration.
    void update(ccTime t) override;
    CCJumpBy* reverse() const override;

protected:
    CGPoint configured_;  // the displacement (CCJumpBy) or end point (CCJumpTo)
    CGPoint delta_;
    double height_ = 0;
    uint64_t jumps_ = 0;
    StackedPosition position_;
};

class CCJumpTo : public CCJumpBy {
public:
    static CCJumpTo* actionWithDuration(ccTime duration, CGPoint position, double height, uint64_t jumps);
    const char* className() const override { return "CCJumpTo"; }
    CCJumpTo* copy() const override;
    void startWithTarget(Object* target) override;
    CCJumpBy* reverse() const override { return nullptr; }
};

// The control points of a cubic Bezier curve starting at (0, 0).
struct ccBezierConfig {
    CGPoint endPosition;
    CGPoint controlPoint_1;
    CGPoint controlPoint_2;
};

class CCBezierBy : public CCActionInterval {
public:
    static CCBezierBy* actionWithDuration(ccTime duration, const ccBezierConfig& config);
    bool initWithDuration(ccTime duration, const ccBezierConfig& config);
    const char* className() const override { return "CCBezierBy"; }
    CCBezierBy* copy() const override;
    void startWithTarget(Object* target) override;
    void update(ccTime t) override;
    // The same curve run backwards from its end point.
    CCBezierBy* reverse() const override;

protected:
    ccBezierConfig config_{};
    StackedPosition position_;
};

class CCBezierTo : public CCBezierBy {
public:
    static CCBezierTo* actionWithDuration(ccTime duration, const ccBezierConfig& config);
    bool initWithDuration(ccTime duration, const ccBezierConfig& config);
    const char* className() const override { return "CCBezierTo"; }
    CCBezierTo* copy() const override;
    // The absolute points become relative to the node's position.
    void startWithTarget(Object* target) override;
    CCBezierBy* reverse() const override { return nullptr; }

private:
    ccBezierConfig toConfig_{};
};
