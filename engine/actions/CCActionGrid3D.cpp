/*
 * Implements the 3D grid effects, which rewrite a CCGrid3D's vertices on every update, plus the
 * page turn. Most effects start from originalVertex on each update, so offsets never build up from
 * frame to frame. The lens instead recomputes only when its position changes, and the ripple
 * leaves points outside its radius unwritten. The wave-based effects scale amplitude_ by
 * amplitudeRate_, which stays at 1 unless an amplitude action sets it. Construction and copying go
 * through the grid_effect helpers makeEffect and copyEffect.
 */
#include "engine/actions/CCActionGrid3D.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/GridEffectSupport.h"
#include "engine/core/CGPointExtension.h"
#include "platform/foundation/EngineException.h"

namespace {

using namespace grid_effect;

// Distance of a vertex from a point, in single precision.
float distanceFrom(CGPoint position, const ccVertex3F& v) {
    return static_cast<float>(pointLength(CGPoint{position.x - v.x, position.y - v.y}));
}

}  // namespace

// ---- CCWaves3D

CCWaves3D* CCWaves3D::actionWithDuration(ccTime duration, CGSize gridSize, uint64_t waves, float amplitude) {
    return makeEffect<CCWaves3D>(duration, gridSize, waves, amplitude);
}

// The amplitude rate is reset to 1 on every init, including for copies.
bool CCWaves3D::initWithDuration(ccTime duration, CGSize gridSize, uint64_t waves, float amplitude) {
    if (!CCGridAction::initWithDuration(duration, gridSize)) return false;
    waves_ = waves;
    amplitude_ = amplitude;
    amplitudeRate_ = 1.0f;
    return true;
}

CCWaves3D* CCWaves3D::copy() const { return copyEffect<CCWaves3D>(duration(), gridSize_, waves_, amplitude_); }

void CCWaves3D::update(ccTime t) {
    const double phase = phaseOf(t, waves_);
    forEachPoint(gridSize_, [&](CGPoint p) {
        ccVertex3F v = originalVertex(p);
        // The depth follows a sine whose phase shifts by 0.01 per unit of x + y; a vertex at (100,
        // 50) uses phase + 1.5.
        v.z += sinOf(phase + (v.x + v.y) * 0.01f) * amplitude_ * amplitudeRate_;
        setVertex(p, v);
    });
}

// ---- CCFlipX3D, CCFlipY3D

CCFlipX3D* CCFlipX3D::actionWithDuration(ccTime duration) {
    return createAutoreleased<CCFlipX3D>([&](CCFlipX3D* made) { return made->initWithDuration(duration); });
}

// The flip always uses a 1×1 grid, which has just the four corner vertices.
bool CCFlipX3D::initWithDuration(ccTime duration) { return CCGridAction::initWithDuration(duration, {1, 1}); }

// The copy goes through this path, so any grid size other than 1×1 raises.
bool CCFlipX3D::initWithSize(CGSize gridSize, ccTime duration) {
    if (gridSize.width != 1 || gridSize.height != 1) throw EngineException("FlipX3D", "Grid size must be (1,1)");
    return CCGridAction::initWithDuration(duration, gridSize);
}

CCFlipX3D* CCFlipX3D::copy() const {
    return newObject<CCFlipX3D>([&](CCFlipX3D* made) { return made->initWithSize(gridSize_, duration()); }).detach();
}

namespace {

// The flip's common numbers: the depth swing sin(pi t) and the fold cos(pi t / 2).
struct FlipAngles {
    float mz, mfold;
};

FlipAngles flipAngles(ccTime t) {
    const float angle = static_cast<float>(kPi * t);
    // At t = 0 this gives mz 0 and mfold 1; at t = 0.5 it gives mz 1 and mfold about 0.707; at t =
    // 1 both are about 0.
    return {std::sin(angle), std::cos(angle / 2)};
}

}  // namespace

void CCFlipX3D::update(ccTime t) {
    const FlipAngles angles = flipAngles(t);
    const float x0 = originalVertex({1, 1}).x, x1 = originalVertex({0, 0}).x;
    const bool rightWayRound = x0 > x1;
    // When column 1 holds the larger x, column 0 moves toward it and rises; otherwise the columns
    // swap roles.
    const double nearColumn = rightWayRound ? 0 : 1, farColumn = rightWayRound ? 1 : 0;
    const float x = rightWayRound ? x0 : x1;
    // The near column is moved to x × (1 − mfold) and the far column is pulled back by the same
    // amount. With x = 100 at t = 0.5, dx is about 29.3, and at t = 1 the columns have swapped
    // places.
    const float dx = static_cast<float>(x - static_cast<double>(x) * angles.mfold);
    // The depth is floored to a whole number: x = 100 at t = 0.5 gives 25, added to the near
    // column and taken from the far one.
    const float dz = std::fabs(std::floor(x * angles.mz / 4.0f));

    for (double j : {0.0, 1.0}) {
        ccVertex3F v = originalVertex({nearColumn, j});
        v.x = dx;
        v.z += dz;
        setVertex({nearColumn, j}, v);
    }
    for (double j : {0.0, 1.0}) {
        ccVertex3F v = originalVertex({farColumn, j});
        v.x -= dx;
        v.z -= dz;
        setVertex({farColumn, j}, v);
    }
}

CCFlipY3D* CCFlipY3D::actionWithDuration(ccTime duration) {
    return createAutoreleased<CCFlipY3D>([&](CCFlipY3D* made) { return made->initWithDuration(duration); });
}

// The copy goes through initWithSize, so it carries the same 1×1 size check.
CCFlipY3D* CCFlipY3D::copy() const {
    return newObject<CCFlipY3D>([&](CCFlipY3D* made) { return made->initWithSize(gridSize_, duration()); }).detach();
}

void CCFlipY3D::update(ccTime t) {
    const FlipAngles angles = flipAngles(t);
    const float y0 = originalVertex({1, 1}).y, y1 = originalVertex({0, 0}).y;
    // Same scheme as the horizontal flip, with rows instead of columns; both rows are handled for
    // each column in a single pass.
    const bool rightWayRound = y0 > y1;
    const double nearRow = rightWayRound ? 0 : 1, farRow = rightWayRound ? 1 : 0;
    const float y = rightWayRound ? y0 : y1;
    const float dy = static_cast<float>(y - static_cast<double>(y) * angles.mfold);
    const float dz = std::fabs(std::floor(y * angles.mz / 4.0f));

    for (double i : {0.0, 1.0}) {
        ccVertex3F v = originalVertex({i, nearRow});
        v.y = dy;
        v.z += dz;
        setVertex({i, nearRow}, v);

        v = originalVertex({i, farRow});
        v.y -= dy;
        v.z -= dz;
        setVertex({i, farRow}, v);
    }
}

// ---- CCLens3D

CCLens3D* CCLens3D::actionWithDuration(ccTime duration, CGSize gridSize, CGPoint position, float radius) {
    return makeEffect<CCLens3D>(duration, gridSize, position, radius);
}

bool CCLens3D::initWithDuration(ccTime duration, CGSize gridSize, CGPoint position, float radius) {
    if (!CCGridAction::initWithDuration(duration, gridSize)) return false;
    // position_ is first set to an impossible value so that setPosition sees a change. dirty_ is
    // still set below in case the requested position is (-1, -1) itself.
    position_ = CGPoint{-1, -1};
    setPosition(position);
    radius_ = radius;
    lensEffect_ = 0.7f;
    dirty_ = true;
    return true;
}

CCLens3D* CCLens3D::copy() const { return copyEffect<CCLens3D>(duration(), gridSize_, position_, radius_); }

void CCLens3D::setPosition(CGPoint position) {
    // An unchanged position keeps the grid as it is, and update then does nothing.
    if (position == position_) return;
    position_ = position;
    dirty_ = true;
}

void CCLens3D::update(ccTime) {
    // The time is ignored: vertices are computed once and kept until the position changes.
    if (!dirty_) return;
    forEachPoint(gridSize_, [&](CGPoint p) {
        ccVertex3F v = originalVertex(p);
        const CGPoint toCentre{position_.x - v.x, position_.y - v.y};
        const float r = static_cast<float>(pointLength(toCentre));
        // Only points strictly inside the radius are raised; the centre point itself is skipped.
        if (r < radius_ && r > 0) {
            // With radius 100 and r = 50, pre is 0.5, l is ln 0.5 × 0.7 ≈ -0.485, and newR ≈ 61.6.
            // The unit vector scaled by newR has length 61.6, so z rises by about 43.1.
            double pre = (static_cast<double>(radius_) - r) / radius_;
            if (pre == 0) pre = 0.001;
            const float l = std::log(static_cast<float>(pre)) * lensEffect_;
            const float newR = std::exp(l) * radius_;
            const CGPoint pushed = pointNormalize(toCentre);
            const double length = pointLength(CGPoint{pushed.x * newR, pushed.y * newR});
            v.z = static_cast<float>(v.z + length * lensEffect_);
        }
        // Every point is written, so points outside the lens get their original vertex back.
        setVertex(p, v);
    });
    dirty_ = false;
}

// ---- CCRipple3D

CCRipple3D* CCRipple3D::actionWithDuration(ccTime duration, CGSize gridSize, CGPoint position, float radius,
                                           uint64_t waves, float amplitude) {
    return makeEffect<CCRipple3D>(duration, gridSize, position, radius, waves, amplitude);
}

bool CCRipple3D::initWithDuration(ccTime duration, CGSize gridSize, CGPoint position, float radius, uint64_t waves,
                                  float amplitude) {
    if (!CCGridAction::initWithDuration(duration, gridSize)) return false;
    position_ = position;
    radius_ = radius;
    waves_ = waves;
    amplitude_ = amplitude;
    amplitudeRate_ = 1.0f;
    return true;
}

CCRipple3D* CCRipple3D::copy() const {
    return copyEffect<CCRipple3D>(duration(), gridSize_, position_, radius_, waves_, amplitude_);
}

void CCRipple3D::update(ccTime t) {
    const double phase = phaseOf(t, waves_);
    forEachPoint(gridSize_, [&](CGPoint p) {
        ccVertex3F v = originalVertex(p);
        const float r = distanceFrom(position_, v);
        // Points at or beyond the radius are not written and keep whatever the grid already holds.
        if (!(r < radius_)) return;
        const float fade = static_cast<float>((static_cast<double>(radius_) - r) / radius_);
        // The fade is squared: at half the radius the wave is scaled by 0.25.
        const float rate = fade * fade;
        // The phase advances by 0.1 per unit of distance from the centre, giving rings.
        const float wave = sinOf(phase + r * static_cast<double>(0.1f)) * amplitude_ * amplitudeRate_;
        v.z = static_cast<float>(v.z + static_cast<double>(rate) * wave);
        setVertex(p, v);
    });
}

// ---- CCShaky3D

CCShaky3D* CCShaky3D::actionWithDuration(ccTime duration, CGSize gridSize, int32_t range, bool shakeZ) {
    return makeEffect<CCShaky3D>(duration, gridSize, range, shakeZ);
}

bool CCShaky3D::initWithDuration(ccTime duration, CGSize gridSize, int32_t range, bool shakeZ) {
    if (!CCGridAction::initWithDuration(duration, gridSize)) return false;
    randrange_ = range;
    shakeZ_ = shakeZ;
    return true;
}

CCShaky3D* CCShaky3D::copy() const { return copyEffect<CCShaky3D>(duration(), gridSize_, randrange_, shakeZ_); }

// New random offsets from the original vertex are drawn on every update, so the mesh jitters
// without drifting.
void CCShaky3D::update(ccTime) {
    forEachPoint(gridSize_, [&](CGPoint p) {
        ccVertex3F v = originalVertex(p);
        // With range 5, each offset is in -5 .. 4; a range of 0 or less leaves the vertex still.
        v.x += gridShakeOffset(randrange_);
        v.y += gridShakeOffset(randrange_);
        if (shakeZ_) v.z += gridShakeOffset(randrange_);
        setVertex(p, v);
    });
}

// ---- CCLiquid

CCLiquid* CCLiquid::actionWithDuration(ccTime duration, CGSize gridSize, uint64_t waves, float amplitude) {
    return makeEffect<CCLiquid>(duration, gridSize, waves, amplitude);
}

bool CCLiquid::initWithDuration(ccTime duration, CGSize gridSize, uint64_t waves, float amplitude) {
    if (!CCGridAction::initWithDuration(duration, gridSize)) return false;
    waves_ = waves;
    amplitude_ = amplitude;
    amplitudeRate_ = 1.0f;
    return true;
}

void CCLiquid::update(ccTime t) {
    const double phase = phaseOf(t, waves_);
    forEachPoint(gridSize_, 1, 1, [&](CGPoint p) {
        ccVertex3F v = originalVertex(p);
        // Each axis is displaced by a sine of its own coordinate, with amplitude_ scaled by the
        // current rate.
        v.x += sinOf(phase + v.x * 0.01f) * amplitude_ * amplitudeRate_;
        v.y += sinOf(phase + v.y * 0.01f) * amplitude_ * amplitudeRate_;
        setVertex(p, v);
    });
}

CCLiquid* CCLiquid::copy() const { return copyEffect<CCLiquid>(duration(), gridSize_, waves_, amplitude_); }

// ---- CCWaves

CCWaves* CCWaves::actionWithDuration(ccTime duration, CGSize gridSize, uint64_t waves, float amplitude,
                                     bool horizontal, bool vertical) {
    return makeEffect<CCWaves>(duration, gridSize, waves, amplitude, horizontal, vertical);
}

bool CCWaves::initWithDuration(ccTime duration, CGSize gridSize, uint64_t waves, float amplitude, bool horizontal,
                               bool vertical) {
    if (!CCGridAction::initWithDuration(duration, gridSize)) return false;
    waves_ = waves;
    amplitude_ = amplitude;
    amplitudeRate_ = 1.0f;
    horizontal_ = horizontal;
    vertical_ = vertical;
    return true;
}

void CCWaves::update(ccTime t) {
    const double phase = phaseOf(t, waves_);
    forEachPoint(gridSize_, [&](CGPoint p) {
        ccVertex3F v = originalVertex(p);
        // vertical_ moves x by a sine of y, and horizontal_ moves y by a sine of x; both flags can
        // be set together.
        if (vertical_) v.x += sinOf(phase + v.y * 0.01f) * amplitude_ * amplitudeRate_;
        if (horizontal_) v.y += sinOf(phase + v.x * 0.01f) * amplitude_ * amplitudeRate_;
        setVertex(p, v);
    });
}

CCWaves* CCWaves::copy() const {
    return copyEffect<CCWaves>(duration(), gridSize_, waves_, amplitude_, horizontal_, vertical_);
}

// ---- CCTwirl

CCTwirl* CCTwirl::actionWithDuration(ccTime duration, CGSize gridSize, CGPoint position, uint64_t twirls,
                                     float amplitude) {
    return makeEffect<CCTwirl>(duration, gridSize, position, twirls, amplitude);
}

bool CCTwirl::initWithDuration(ccTime duration, CGSize gridSize, CGPoint position, uint64_t twirls,
                               float amplitude) {
    if (!CCGridAction::initWithDuration(duration, gridSize)) return false;
    position_ = position;
    twirls_ = twirls;
    amplitude_ = amplitude;
    amplitudeRate_ = 1.0f;
    return true;
}

void CCTwirl::update(ccTime t) {
    const double phase = phaseOf(t, twirls_);
    const CGPoint c = position_;
    const float amp = 0.1f * amplitude_ * amplitudeRate_;
    // This equals −sin(phase), so the twist direction swings back and forth with the phase.
    const float turn = std::cos(static_cast<float>(kPi / 2 + phase));
    forEachPoint(gridSize_, [&](CGPoint p) {
        ccVertex3F v = originalVertex(p);
        // The distance is measured between grid indices, not vertex positions. In a 10×10 grid,
        // point (8, 5) has r = 3.
        const double r = pointLength(CGPoint{p.x - gridSize_.width / 2, p.y - gridSize_.height / 2});
        const float a = static_cast<float>(r * turn * amp);
        const double dx = v.x - c.x, dy = v.y - c.y;
        // Rotates the vertex about position_ by −a: points farther from the grid's middle turn
        // more.
        v.x = static_cast<float>(c.x + dx * std::cos(a) + dy * std::sin(a));
        v.y = static_cast<float>(c.y + dy * std::cos(a) - dx * std::sin(a));
        setVertex(p, v);
    });
}

CCTwirl* CCTwirl::copy() const { return copyEffect<CCTwirl>(duration(), gridSize_, position_, twirls_, amplitude_); }

// ---- CCPageTurn3D

CCPageTurn3D* CCPageTurn3D::actionWithDuration(ccTime duration, CGSize gridSize) {
    return makeEffect<CCPageTurn3D>(duration, gridSize);
}

CCPageTurn3D* CCPageTurn3D::copy() const { return copyEffect<CCPageTurn3D>(duration(), gridSize_); }

void CCPageTurn3D::update(ccTime t) {
    const float time = static_cast<float>(t);
    const float tt = std::max(time - 0.25f, 0.0f);
    // The axis stays at y = −100 until t = 0.25 and then drops quadratically, reaching −381.25 at
    // t = 1.
    const float ay = -100 - 500 * tt * tt;
    const float halfPi = static_cast<float>(kPi / 2);
    // The cone angle closes from π/2 at t = 0 to exactly 0 at t = 1; at t = 0.25 it is π/4.
    const float theta = halfPi - halfPi * std::sqrt(time);
    const float sinTheta = std::sin(theta), cosTheta = std::cos(theta);

    forEachPoint(gridSize_, [&](CGPoint p) {
        const ccVertex3F original = originalVertex(p);
        // R is the original vertex's distance from the point (0, ay) on the axis.
        const float R = std::sqrt(original.x * original.x + (original.y - ay) * (original.y - ay));
        if (sinTheta == 0) {
            // Fully turned: the cone has closed to its axis, so the page folds onto x = 0
            // (the limit of the curl); a page turn played backwards starts from here.
            setVertex(p, {0, R + ay, 0.5f});
            return;
        }
        const float r = R * sinTheta;
        const float alpha = std::asin(original.x / R);
        const float beta = alpha / sinTheta;
        const float cosBeta = std::cos(beta);
        ccVertex3F v;
        // Points curled past half a turn are placed on x = 0.
        v.x = static_cast<double>(beta) <= kPi ? r * std::sin(beta) : 0;
        v.y = R + ay - r * (1 - cosBeta) * sinTheta;
        // The depth never falls below 0.5, keeping the curled page in front of the flat one.
        v.z = std::max(r * (1 - cosBeta) * cosTheta / 7, 0.5f);
        setVertex(p, v);
    });
}
