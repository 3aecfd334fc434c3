#pragma once
// CCProgressTimer: draws the part of a sprite that a percentage (0 to 100)
// uncovers, either a pie sector swept around a midpoint (radial) or a
// rectangle growing out of a midpoint (bar). The sprite is held, not added as
// a child: its quad geometry, texture coordinates and colour are copied into
// the timer's own vertex array, drawn with the sprite's texture and blend.
//
// Points are given in the sprite's unit square ("alpha points"): (0, 0) is
// its bottom-left corner, (1, 1) its top-right one. The vertex array is built
// only by a changed percentage or a changed type, and freed by a new sprite,
// type or direction; a fresh timer draws nothing.

#include <cstdint>
#include <memory>

#include "engine/core/CCDrawNode.h"
#include "engine/core/CCNodeRGBA.h"
#include "engine/core/ccTypes.h"
#include "platform/foundation/Ref.h"

class CCSprite;

enum CCProgressTimerShape : int32_t {
    CCProgressTimerShapeRadial = 0,
    CCProgressTimerShapeBar = 1,
};

class CCProgressTimer : public CCNodeRGBA {
public:
    static CCProgressTimer* progressWithSprite(CCSprite* sprite);

    CCProgressTimer();
    ~CCProgressTimer() override;
    bool init() override;
    bool initWithSprite(CCSprite* sprite);
    const char* className() const override { return "CCProgressTimer"; }

    float percentage() const { return percentage_; }
    // Stores the value clamped to 0..100 and rebuilds, when it differs from
    // the stored value before clamping.
    void setPercentage(float percentage);

    CCSprite* sprite() const { return sprite_.get(); }
    void setSprite(CCSprite* sprite);

    CCProgressTimerShape type() const { return type_; }
    // Any value other than radial or bar builds and draws nothing.
    void setType(CCProgressTimerShape type);

    bool reverseDirection() const { return reverseDirection_; }
    void setReverseDirection(bool reverse);

    CGPoint midpoint() const { return midpoint_; }
    // Clamped to the unit square; used from the next rebuild on.
    void setMidpoint(CGPoint midpoint);
    CGPoint barChangeRate() const { return barChangeRate_; }
    void setBarChangeRate(CGPoint rate) { barChangeRate_ = rate; }

    const ccV2F_C4B_T2F* vertexData() const { return vertexData_.get(); }
    int32_t vertexDataCount() const { return vertexDataCount_; }

    // Colour and opacity are the sprite's.
    void setColor(const ccColor3B& color) override;
    ccColor3B color() const override;
    void setOpacity(uint8_t opacity) override;
    uint8_t opacity() const override;

    ccTex2F textureCoordFromAlphaPoint(CGPoint alpha) const;
    ccVertex2F vertexFromAlphaPoint(CGPoint alpha) const;
    // Corner i (0..3) of the unit square: clockwise from the top right, or
    // counter-clockwise from the top left when reversed; (0, 0) otherwise.
    CGPoint boundaryTexCoord(int8_t index) const;

    void updateColor();
    void updateProgress();
    void updateRadial();
    void updateBar();

    void draw() override;

private:
    // Replaces the vertex array by one of count vertices (none for 0).
    // Answers false, with no array, when the memory cannot be had.
    bool allocateVertices(int32_t count);
    void freeVertices() { allocateVertices(0); }
    void setVertex(int32_t index, CGPoint alpha);

    CCProgressTimerShape type_ = CCProgressTimerShapeRadial;
    float percentage_ = 0;
    Ref<CCSprite> sprite_;
    int32_t vertexDataCount_ = 0;
    std::unique_ptr<ccV2F_C4B_T2F[]> vertexData_;
    CGPoint midpoint_{0.5, 0.5};
    CGPoint barChangeRate_{1, 1};
    bool reverseDirection_ = false;
};
