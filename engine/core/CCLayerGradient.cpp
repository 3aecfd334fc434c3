/*
 * Computes the four corner colours of a two-colour gradient whenever colour, opacity, direction or
 * interpolation mode changes. Each corner's start-colour weight comes from projecting the corner
 * onto the unit direction, which may be stretched. The corner colour is then the linear mix of the
 * end colour and the start colour by that weight. The start colour is the layer's displayed
 * colour, and both opacities are multiplied by the layer's displayed opacity.
 */
#include "engine/core/CCLayerGradient.h"

#include <cmath>

#include "engine/core/CGPointExtension.h"

namespace {

constexpr ccColor4B opaqueBlack{0, 0, 0, 255};
constexpr CGPoint downwards{0, -1};

// √2 and 2√2 in single precision, as the corner weights use them.
constexpr float sqrt2 = 1.4142135f;
// A weight is (√2 ± ux ± uy) / (2√2). For a unit vector |ux|+|uy| ≤ √2, so every weight lies in
// 0..1.
constexpr double cornerWeightOffset = sqrt2;
constexpr double cornerWeightScale = 2.0f * sqrt2;

}  // namespace

CCLayerGradient* CCLayerGradient::layerWithColor(const ccColor4B& start, const ccColor4B& end) {
    return createAutoreleased<CCLayerGradient>([&](CCLayerGradient* l) { return l->initWithColor(start, end); });
}

CCLayerGradient* CCLayerGradient::layerWithColor(const ccColor4B& start, const ccColor4B& end, CGPoint vector) {
    return createAutoreleased<CCLayerGradient>(
        [&](CCLayerGradient* l) { return l->initWithColor(start, end, vector); });
}

CCLayerGradient* CCLayerGradient::node() { return createAutoreleased<CCLayerGradient>(); }

bool CCLayerGradient::init() { return initWithColor(opaqueBlack, opaqueBlack); }

bool CCLayerGradient::initWithColor(const ccColor4B& start, const ccColor4B& end) {
    return initWithColor(start, end, downwards);
}

bool CCLayerGradient::initWithColor(const ccColor4B& start, const ccColor4B& end, CGPoint vector) {
    // Stored first, so that the colour layer's first updateColor draws the gradient.
    endColor_ = {end.r, end.g, end.b};
    endOpacity_ = end.a;
    // The layer's own opacity will be 255, so the start alpha lives here instead.
    startOpacity_ = start.a;
    vector_ = vector;
    compressedInterpolation_ = true;
    // The start colour is passed opaque, so that only startOpacity_ carries start.a.
    return CCLayerColor::initWithColor(ccColor4B{start.r, start.g, start.b, 255});
}

void CCLayerGradient::updateColor() {
    // The base first fills every corner flat. Those values stay only if the vector has zero
    // length.
    CCLayerColor::updateColor();

    const float length = static_cast<float>(pointLength(vector_));
    // A zero vector leaves one flat colour: the displayed colour at the displayed opacity.
    if (length == 0) return;

    CGPoint u{vector_.x / length, vector_.y / length};
    if (compressedInterpolation_) {
        // Stretched so that a diagonal gradient reaches both colours at the corners.
        const float stretch = 1.0f / (std::fabs(static_cast<float>(u.x)) + std::fabs(static_cast<float>(u.y)));
        // Downwards (0, -1) gives stretch 1 and factor √2, so u = (0, -√2). Bottom corners then
        // weigh 0 (end colour) and top corners 1 (start colour). A diagonal such as (1, 1) has
        // factor 1 and is unchanged.
        const float factor = stretch * sqrt2;
        u = {u.x * factor, u.y * factor};
    }

    // Alpha is layer opacity times its own opacity. For example, 255 and 128 give about 0.502.
    const float opacity = displayedOpacity_ / 255.0f;
    const ccColor4F S{displayedColor_.r / 255.0f, displayedColor_.g / 255.0f, displayedColor_.b / 255.0f,
                      opacity * startOpacity_ / 255.0f};
    const ccColor4F E{endColor_.r / 255.0f, endColor_.g / 255.0f, endColor_.b / 255.0f,
                      opacity * endOpacity_ / 255.0f};

    // Weight of the start colour at each corner: bottom left, bottom right, top left, top right.
    const double weights[4] = {
        (cornerWeightOffset + u.x + u.y) / cornerWeightScale,
        (cornerWeightOffset - u.x + u.y) / cornerWeightScale,
        (cornerWeightOffset + u.x - u.y) / cornerWeightScale,
        (cornerWeightOffset - u.x - u.y) / cornerWeightScale,
    };
    for (int i = 0; i < 4; ++i) {
        const double f = weights[i];
        // A weight of 1 gives S and 0 gives E. For example, 0.25 lies a quarter of the way from E
        // to S.
        squareColors_[i] = {static_cast<float>(E.r + (S.r - E.r) * f), static_cast<float>(E.g + (S.g - E.g) * f),
                            static_cast<float>(E.b + (S.b - E.b) * f), static_cast<float>(E.a + (S.a - E.a) * f)};
    }
}

void CCLayerGradient::setEndColor(const ccColor3B& color) {
    // The end colour does not cascade; it only feeds updateColor. Each setter here recomputes the
    // corners at once, even for an unchanged value.
    endColor_ = color;
    updateColor();
}

void CCLayerGradient::setStartOpacity(uint8_t opacity) {
    startOpacity_ = opacity;
    updateColor();
}

void CCLayerGradient::setEndOpacity(uint8_t opacity) {
    endOpacity_ = opacity;
    updateColor();
}

void CCLayerGradient::setVector(CGPoint vector) {
    vector_ = vector;
    updateColor();
}

void CCLayerGradient::setCompressedInterpolation(bool compressed) {
    compressedInterpolation_ = compressed;
    // The weights stay in 0..1 either way, but without compression a diagonal's extremes fall
    // short of 0 and 1 (about 0.146 for (0, -1)).
    updateColor();
}
