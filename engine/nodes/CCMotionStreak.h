#pragma once
// CCMotionStreak: a fading, textured ribbon behind a moving point.
//
// setPosition: moves the ribbon's head; the node itself stays at (0, 0), so
// the samples are in the parent's coordinates. Every frame the update fades
// the samples, drops the ones whose life has run out and appends the head as
// a new sample when it has moved far enough. The samples are drawn as a
// triangle strip of the stroke width, the texture stretched along it, each
// sample's alpha its remaining life.
//
// Capacity: one sample per frame at 60 frames a second for the fade time,
// plus 2. A full ribbon stops appending until samples fade out.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/CCNodeRGBA.h"
#include "engine/render/CCTextureProtocol.h"
#include "platform/foundation/Ref.h"

class CCTexture2D;

// The minSeg that asks for the default minimum sample distance, width / 5.
inline constexpr float kCCMotionStreakDefaultMinSeg = -1;

class CCMotionStreak : public CCNodeRGBA, public CCTextureProtocol {
public:
    // Nothing when the fade time is not a finite number above 0.
    static CCMotionStreak* streakWithFade(float fade, float minSeg, float width, ccColor3B color,
                                          const std::string& textureFilename);
    static CCMotionStreak* streakWithFade(float fade, float minSeg, float width, ccColor3B color,
                                          CCTexture2D* texture);

    CCMotionStreak();
    ~CCMotionStreak() override;
    const char* className() const override { return "CCMotionStreak"; }

    // Loads the texture through the shared texture cache; without one the
    // streak draws with texture name 0.
    virtual bool initWithFade(float fade, float minSeg, float width, ccColor3B color,
                              const std::string& textureFilename);
    // fade in seconds (finite, above 0), minSeg and width in points.
    virtual bool initWithFade(float fade, float minSeg, float width, ccColor3B color, CCTexture2D* texture);

    // Moves the head; the node's own position stays (0, 0).
    void setPosition(CGPoint position) override;
    // One sampling step; scheduled every frame by the initialiser.
    void update(ccTime delta) override;
    void draw() override;

    // Sets the colour and gives every sample already there its red, green and blue.
    virtual void tintWithColor(ccColor3B color);
    // Drops every sample at once.
    virtual void reset();

    // The samples carry their own alpha: opacity is not used.
    void setOpacity(uint8_t /*opacity*/) override {}
    uint8_t opacity() const override { return 0; }

    CCTexture2D* texture() const override { return texture_.get(); }
    void setTexture(CCTexture2D* texture) override;
    ccBlendFunc blendFunc() const override { return blendFunc_; }
    void setBlendFunc(const ccBlendFunc& blendFunc) override { blendFunc_ = blendFunc; }
    // Fast mode computes only the newest sample's vertices as it is added;
    // otherwise the whole strip is recomputed every update.
    bool isFastMode() const { return fastMode_; }
    virtual void setFastMode(bool fastMode) { fastMode_ = fastMode; }

    // The samples alive and the most there can be.
    uint64_t pointCount() const { return nuPoints_; }
    uint64_t maxPoints() const { return maxPoints_; }
    // Two strip vertices per sample, oldest sample first (2 × pointCount() valid).
    const ccVertex2F* vertices() const { return vertices_.data(); }
    const ccTex2F* texCoords() const { return texCoords_.data(); }
    const ccColor4B* colors() const { return colors_.data(); }

private:
    void fadeSamples(float lifeLost);
    void appendHeadIfFarEnough();
    void updateTexCoords();

    bool startingPositionInitialized_ = false;
    CGPoint positionR_;
    bool fastMode_ = true;
    float minSeg_ = 0;  // squared
    float stroke_ = 0;
    float fadeDelta_ = 0;
    uint64_t maxPoints_ = 0;
    uint64_t previousNuPoints_ = 0;
    uint64_t nuPoints_ = 0;
    std::vector<float> pointState_;
    std::vector<CGPoint> pointVertexes_;
    std::vector<ccVertex2F> vertices_;
    std::vector<ccTex2F> texCoords_;
    std::vector<ccColor4B> colors_;
    ccBlendFunc blendFunc_;
    Ref<CCTexture2D> texture_;
};
