#pragma once
// Effects that deform the shared-vertex mesh (CCGrid3D): at each step every
// touched vertex is recomputed from the original mesh and the progress t.
// Copies carry the construction parameters only (amplitude rate 1.0, lens
// effect 0.7 again).

#include <cstdint>

#include "engine/actions/CCActionGrid.h"

// Waves along z.
class CCWaves3D : public CCGrid3DAction, public CCAmplitudeEffect {
public:
    static CCWaves3D* actionWithDuration(ccTime duration, CGSize gridSize, uint64_t waves, float amplitude);
    bool initWithDuration(ccTime duration, CGSize gridSize, uint64_t waves, float amplitude);
    const char* className() const override { return "CCWaves3D"; }
    // Older form, with the grid size and duration last.
    [[deprecated("use actionWithDuration(duration, gridSize, ...)")]]
    static CCWaves3D* actionWithWaves(int32_t waves, float amplitude, CGSize gridSize, ccTime duration) {
        return actionWithDuration(duration, gridSize, signExtendedCount(waves), amplitude);
    }
    [[deprecated("use initWithDuration(duration, gridSize, ...)")]]
    bool initWithWaves(int32_t waves, float amplitude, CGSize gridSize, ccTime duration) {
        return initWithDuration(duration, gridSize, signExtendedCount(waves), amplitude);
    }
    CCWaves3D* copy() const override;
    void update(ccTime t) override;

private:
    uint64_t waves_ = 0;
};

// A card flip about the vertical axis; needs a 1 x 1 grid.
class CCFlipX3D : public CCGrid3DAction {
public:
    static CCFlipX3D* actionWithDuration(ccTime duration);
    using CCGridAction::initWithDuration;
    bool initWithDuration(ccTime duration);
    // Raises "FlipX3D" / "Grid size must be (1,1)" for any other size.
    bool initWithSize(CGSize gridSize, ccTime duration);
    const char* className() const override { return "CCFlipX3D"; }
    CCFlipX3D* copy() const override;
    void update(ccTime t) override;
};

// The same flip about the horizontal axis.
class CCFlipY3D : public CCFlipX3D {
public:
    static CCFlipY3D* actionWithDuration(ccTime duration);
    const char* className() const override { return "CCFlipY3D"; }
    CCFlipY3D* copy() const override;
    void update(ccTime t) override;
};

// A magnifying lens; computed once per position.
class CCLens3D : public CCGrid3DAction {
public:
    static CCLens3D* actionWithDuration(ccTime duration, CGSize gridSize, CGPoint position, float radius);
    bool initWithDuration(ccTime duration, CGSize gridSize, CGPoint position, float radius);
    // Older form, with the grid size and duration last.
    [[deprecated("use actionWithDuration(duration, gridSize, ...)")]]
    static CCLens3D* actionWithPosition(CGPoint position, float radius, CGSize gridSize, ccTime duration) {
        return actionWithDuration(duration, gridSize, position, radius);
    }
    [[deprecated("use initWithDuration(duration, gridSize, ...)")]]
    bool initWithPosition(CGPoint position, float radius, CGSize gridSize, ccTime duration) {
        return initWithDuration(duration, gridSize, position, radius);
    }
    const char* className() const override { return "CCLens3D"; }
    CCLens3D* copy() const override;
    // A different point marks the lens for recomputing.
    void setPosition(CGPoint position);
    CGPoint position() const { return position_; }
    void update(ccTime t) override;
    float lensEffect() const { return lensEffect_; }
    // Shows from the next change of position on.
    void setLensEffect(float lensEffect) { lensEffect_ = lensEffect; }

private:
    CGPoint position_;
    float radius_ = 0;
    float lensEffect_ = 0.7f;
    bool dirty_ = true;
};

// Ripples in z around a point, fading towards the radius.
class CCRipple3D : public CCGrid3DAction, public CCAmplitudeEffect {
public:
    static CCRipple3D* actionWithDuration(ccTime duration, CGSize gridSize, CGPoint position, float radius,
                                          uint64_t waves, float amplitude);
    bool initWithDuration(ccTime duration, CGSize gridSize, CGPoint position, float radius, uint64_t waves,
                          float amplitude);
    // Older form, with the grid size and duration last.
    [[deprecated("use actionWithDuration(duration, gridSize, ...)")]]
    static CCRipple3D* actionWithPosition(CGPoint position, float radius, int32_t waves, float amplitude,
                                          CGSize gridSize, ccTime duration) {
        return actionWithDuration(duration, gridSize, position, radius, signExtendedCount(waves), amplitude);
    }
    [[deprecated("use initWithDuration(duration, gridSize, ...)")]]
    bool initWithPosition(CGPoint position, float radius, int32_t waves, float amplitude, CGSize gridSize,
                          ccTime duration) {
        return initWithDuration(duration, gridSize, position, radius, signExtendedCount(waves), amplitude);
    }
    const char* className() const override { return "CCRipple3D"; }
    CGPoint position() const { return position_; }
    void setPosition(CGPoint position) { position_ = position; }
    CCRipple3D* copy() const override;
    void update(ccTime t) override;

private:
    CGPoint position_;
    float radius_ = 0;
    uint64_t waves_ = 0;
};

// Random offsets of up to the range around the rest position; a range of 0 or
// less shakes nothing.
class CCShaky3D : public CCGrid3DAction {
public:
    static CCShaky3D* actionWithDuration(ccTime duration, CGSize gridSize, int32_t range, bool shakeZ);
    bool initWithDuration(ccTime duration, CGSize gridSize, int32_t range, bool shakeZ);
    // Older form, with the grid size and duration last.
    [[deprecated("use actionWithDuration(duration, gridSize, ...)")]]
    static CCShaky3D* actionWithRange(int32_t range, bool shakeZ, CGSize gridSize, ccTime duration) {
        return actionWithDuration(duration, gridSize, range, shakeZ);
    }
    [[deprecated("use initWithDuration(duration, gridSize, ...)")]]
    bool initWithRange(int32_t range, bool shakeZ, CGSize gridSize, ccTime duration) {
        return initWithDuration(duration, gridSize, range, shakeZ);
    }
    const char* className() const override { return "CCShaky3D"; }
    CCShaky3D* copy() const override;
    void update(ccTime t) override;

private:
    int32_t randrange_ = 0;
    bool shakeZ_ = false;
};

// Liquid waves on the inner points; the border stays fixed.
class CCLiquid : public CCGrid3DAction, public CCAmplitudeEffect {
public:
    static CCLiquid* actionWithDuration(ccTime duration, CGSize gridSize, uint64_t waves, float amplitude);
    bool initWithDuration(ccTime duration, CGSize gridSize, uint64_t waves, float amplitude);
    const char* className() const override { return "CCLiquid"; }
    // Older form, with the grid size and duration last.
    [[deprecated("use actionWithDuration(duration, gridSize, ...)")]]
    static CCLiquid* actionWithWaves(int32_t waves, float amplitude, CGSize gridSize, ccTime duration) {
        return actionWithDuration(duration, gridSize, signExtendedCount(waves), amplitude);
    }
    [[deprecated("use initWithDuration(duration, gridSize, ...)")]]
    bool initWithWaves(int32_t waves, float amplitude, CGSize gridSize, ccTime duration) {
        return initWithDuration(duration, gridSize, signExtendedCount(waves), amplitude);
    }
    void update(ccTime t) override;
    CCLiquid* copy() const override;

private:
    uint64_t waves_ = 0;
};

// Plane waves across x (vertical) and/or along y (horizontal).
class CCWaves : public CCGrid3DAction, public CCAmplitudeEffect {
public:
    static CCWaves* actionWithDuration(ccTime duration, CGSize gridSize, uint64_t waves, float amplitude,
                                       bool horizontal, bool vertical);
    bool initWithDuration(ccTime duration, CGSize gridSize, uint64_t waves, float amplitude, bool horizontal,
                          bool vertical);
    // Older form, with the grid size and duration last.
    [[deprecated("use actionWithDuration(duration, gridSize, ...)")]]
    static CCWaves* actionWithWaves(int32_t waves, float amplitude, bool horizontal, bool vertical, CGSize gridSize,
                                    ccTime duration) {
        return actionWithDuration(duration, gridSize, signExtendedCount(waves), amplitude, horizontal, vertical);
    }
    [[deprecated("use initWithDuration(duration, gridSize, ...)")]]
    bool initWithWaves(int32_t waves, float amplitude, bool horizontal, bool vertical, CGSize gridSize,
                       ccTime duration) {
        return initWithDuration(duration, gridSize, signExtendedCount(waves), amplitude, horizontal, vertical);
    }
    const char* className() const override { return "CCWaves"; }
    void update(ccTime t) override;
    CCWaves* copy() const override;

private:
    uint64_t waves_ = 0;
    bool vertical_ = false;
    bool horizontal_ = false;
};

// A twirl about a point, stronger away from the grid's centre.
class CCTwirl : public CCGrid3DAction, public CCAmplitudeEffect {
public:
    static CCTwirl* actionWithDuration(ccTime duration, CGSize gridSize, CGPoint position, uint64_t twirls,
                                       float amplitude);
    bool initWithDuration(ccTime duration, CGSize gridSize, CGPoint position, uint64_t twirls, float amplitude);
    // Older form, with the grid size and duration last.
    [[deprecated("use actionWithDuration(duration, gridSize, ...)")]]
    static CCTwirl* actionWithPosition(CGPoint position, int32_t twirls, float amplitude, CGSize gridSize,
                                       ccTime duration) {
        return actionWithDuration(duration, gridSize, position, signExtendedCount(twirls), amplitude);
    }
    [[deprecated("use initWithDuration(duration, gridSize, ...)")]]
    bool initWithPosition(CGPoint position, int32_t twirls, float amplitude, CGSize gridSize, ccTime duration) {
        return initWithDuration(duration, gridSize, position, signExtendedCount(twirls), amplitude);
    }
    const char* className() const override { return "CCTwirl"; }
    void setPosition(CGPoint position) { position_ = position; }
    CGPoint position() const { return position_; }
    void update(ccTime t) override;
    CCTwirl* copy() const override;

private:
    CGPoint position_;
    uint64_t twirls_ = 0;
};

// A page curling about a cone from the right edge; made with the grid action's
// actionWithDuration(duration, gridSize).
class CCPageTurn3D : public CCGrid3DAction {
public:
    static CCPageTurn3D* actionWithDuration(ccTime duration, CGSize gridSize);
    [[deprecated("use actionWithDuration(duration, gridSize)")]]
    static CCPageTurn3D* actionWithSize(CGSize gridSize, ccTime duration) {
        return actionWithDuration(duration, gridSize);
    }
    const char* className() const override { return "CCPageTurn3D"; }
    CCPageTurn3D* copy() const override;
    // At t = 1 the curl has no finite shape: the mesh keeps its last step.
    void update(ccTime t) override;
};
