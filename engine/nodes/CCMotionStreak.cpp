/*
 * Records a moving point as a list of aging samples in parallel fixed-size buffers and turns them
 * into a triangle strip. initWithFade sizes every buffer once from the fade time. setPosition only
 * stores the head. Each update then ages the samples, compacts them and possibly appends the head,
 * keeping the vertices, colours and texture coordinates in step index by index. Sample i owns
 * strip vertices 2i and 2i+1 in every per-vertex buffer, and draw hands those buffers straight to
 * GL from client memory.
 */
#include "engine/nodes/CCMotionStreak.h"

#include <cmath>

#include "engine/core/CCDirector.h"
#include "engine/core/CCGLProgram.h"
#include "engine/core/CCShaderCache.h"
#include "engine/core/CGPointExtension.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

// Squared, so it can be compared with the squared minSeg_ without a square root.
double squaredDistance(CGPoint a, CGPoint b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Leaves alpha alone, since alpha holds the sample's remaining life.
void setRGB(ccColor4B& target, ccColor3B color) {
    target.r = color.r;
    target.g = color.g;
    target.b = color.b;
}

}  // namespace

CCMotionStreak* CCMotionStreak::streakWithFade(float fade, float minSeg, float width, ccColor3B color,
                                               const std::string& textureFilename) {
    return createAutoreleased<CCMotionStreak>(
        [&](CCMotionStreak* s) { return s->initWithFade(fade, minSeg, width, color, textureFilename); });
}

CCMotionStreak* CCMotionStreak::streakWithFade(float fade, float minSeg, float width, ccColor3B color,
                                               CCTexture2D* texture) {
    return createAutoreleased<CCMotionStreak>(
        [&](CCMotionStreak* s) { return s->initWithFade(fade, minSeg, width, color, texture); });
}

CCMotionStreak::CCMotionStreak() = default;
CCMotionStreak::~CCMotionStreak() = default;

bool CCMotionStreak::initWithFade(float fade, float minSeg, float width, ccColor3B color,
                                  const std::string& textureFilename) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(textureFilename);
    return initWithFade(fade, minSeg, width, color, texture);
}

bool CCMotionStreak::initWithFade(float fade, float minSeg, float width, ccColor3B color, CCTexture2D* texture) {
    // A fade of 0 would fade every sample in no time, a negative or endless
    // one asks for a buffer of no sensible size.
    const float framesToFade = fade * 60.0f;
    // !(fade > 0) also rejects NaN; the finite check rejects a fade so large that fade * 60
    // overflows.
    if (!(fade > 0) || !std::isfinite(framesToFade)) return false;
    if (!CCNodeRGBA::init()) return false;

    // Calls the base setter directly, because this class's own setPosition only moves the head.
    CCNode::setPosition(CGPointZero);
    setAnchorPoint(CGPointZero);
    setIgnoreAnchorPointForPosition(true);

    positionR_ = CGPointZero;
    startingPositionInitialized_ = false;
    fastMode_ = true;

    // Example: width 10 with the default minSeg gives a minimum of 2, stored squared as 4.
    const float minimum = minSeg == kCCMotionStreakDefaultMinSeg ? width / 5.0f : minSeg;
    minSeg_ = minimum * minimum;
    stroke_ = width;
    // Life lost per second: a fade of 0.5 gives 2, so a sample lives half a second.
    fadeDelta_ = 1.0f / fade;
    // Example: a fade of 0.5 gives 30 frames and 32 samples; every buffer is sized here and never
    // grows.
    maxPoints_ = static_cast<uint64_t>(framesToFade) + 2;
    nuPoints_ = 0;
    previousNuPoints_ = 0;
    pointState_.assign(maxPoints_, 0.0f);
    pointVertexes_.assign(maxPoints_, CGPointZero);
    vertices_.assign(2 * maxPoints_, ccVertex2F{});
    texCoords_.assign(2 * maxPoints_, ccTex2F{});
    colors_.assign(2 * maxPoints_, ccColor4B{});

    blendFunc_ = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    setTexture(texture);
    setColor(color);
    scheduleUpdate();
    return true;
}

void CCMotionStreak::setPosition(CGPoint position) {
    startingPositionInitialized_ = true;
    positionR_ = position;
}

void CCMotionStreak::setTexture(CCTexture2D* texture) { texture_ = texture; }

void CCMotionStreak::tintWithColor(ccColor3B color) {
    setColor(color);
    // Touches only the 2 × nuPoints_ live vertices; samples appended later take displayedColor
    // instead.
    for (uint64_t i = 0; i < 2 * nuPoints_; ++i) setRGB(colors_[i], color);
}

void CCMotionStreak::reset() { nuPoints_ = 0; }

// Sampling.

void CCMotionStreak::update(ccTime delta) {
    // Nothing happens until the first setPosition gives the head a place.
    if (!startingPositionInitialized_) return;
    // Example: with fadeDelta_ 2 and delta 1/60, each sample loses 1/30 of its life.
    fadeSamples(static_cast<float>(delta * fadeDelta_));
    appendHeadIfFarEnough();
    // Without fast mode, the whole strip is rebuilt from the compacted samples.
    if (!fastMode_) lineToTriangleStrip(pointVertexes_.data(), stroke_, vertices_.data(), 0, nuPoints_);
    updateTexCoords();
}

// Ages every sample, drops the dead ones and moves the survivors down over
// the gaps in order, with their vertices and colours; each survivor's alpha
// becomes its remaining life.
void CCMotionStreak::fadeSamples(float lifeLost) {
    uint64_t dropped = 0;
    for (uint64_t i = 0; i < nuPoints_; ++i) {
        // Example: lives 0.1, 0.5 and 0.9 each lose 0.2. The first sample drops, the others move
        // to slots 0 and 1 with lives 0.3 and 0.7, and nuPoints_ goes from 3 to 2.
        pointState_[i] -= lifeLost;
        if (pointState_[i] <= 0) {
            ++dropped;
            continue;
        }
        // to is never above i, so copying downward never overwrites a survivor not yet read.
        const uint64_t to = i - dropped;
        if (dropped > 0) {
            pointState_[to] = pointState_[i];
            pointVertexes_[to] = pointVertexes_[i];
            for (uint64_t side = 0; side < 2; ++side) {
                vertices_[2 * to + side] = vertices_[2 * i + side];
                colors_[2 * to + side] = colors_[2 * i + side];  // its alpha is set below
            }
        }
        // Truncates: a life of 0.3 gives alpha 76.
        const auto alpha = static_cast<uint8_t>(pointState_[to] * 255);
        colors_[2 * to].a = alpha;
        colors_[2 * to + 1].a = alpha;
    }
    nuPoints_ -= dropped;
}

// At most one sample per update: none when the ribbon is full or the head is
// too close to the newest sample (or to the one before it).
void CCMotionStreak::appendHeadIfFarEnough() {
    if (nuPoints_ >= maxPoints_) return;
    if (nuPoints_ > 0) {
        if (squaredDistance(pointVertexes_[nuPoints_ - 1], positionR_) < minSeg_) return;
        // The sample before the newest is tested against twice minSeg_, both squared distances.
        if (nuPoints_ > 1 && squaredDistance(pointVertexes_[nuPoints_ - 2], positionR_) < minSeg_ * 2) return;
    }
    const uint64_t index = nuPoints_;
    pointVertexes_[index] = positionR_;
    // A new sample starts with full life and an opaque colour.
    pointState_[index] = 1.0f;
    const ccColor3B color = displayedColor();
    const ccColor4B vertexColor{color.r, color.g, color.b, 255};
    colors_[2 * index] = vertexColor;
    colors_[2 * index + 1] = vertexColor;
    if (fastMode_ && index > 0) {
        // The first pair of samples needs both of their vertex pairs built, since sample 0 got
        // none when it was appended.
        if (index == 1) {
            lineToTriangleStrip(pointVertexes_.data(), stroke_, vertices_.data(), 0, 2);
        } else {
            // Later appends ask for one sample starting at the new index, so older pairs are not
            // recomputed.
            lineToTriangleStrip(pointVertexes_.data(), stroke_, vertices_.data(), index, 1);
        }
    }
    ++nuPoints_;
}

// The texture runs along the ribbon: sample i of n gets v = i / n.
void CCMotionStreak::updateTexCoords() {
    // Recomputed only when the count changes, since v depends only on i and n. Example: 4 samples
    // give v = 0, 0.25, 0.5 and 0.75.
    if (nuPoints_ == 0 || nuPoints_ == previousNuPoints_) return;
    const auto count = static_cast<float>(nuPoints_);
    for (uint64_t i = 0; i < nuPoints_; ++i) {
        const float v = static_cast<float>(i) / count;
        texCoords_[2 * i] = {0, v};
        texCoords_[2 * i + 1] = {1, v};
    }
    previousNuPoints_ = nuPoints_;
}

// Drawing.

void CCMotionStreak::draw() {
    // A strip needs at least two samples, that is four vertices.
    if (nuPoints_ <= 1) return;
    stateCacheEnableServerState(glServerState_);
    if (shaderProgram_) {
        shaderProgram_->use();
        shaderProgram_->setUniformsForBuiltins();
    }
    // Unbinds any vertex array object: the strip is read from client memory.
    stateCacheEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    stateCacheBlendFunc(blendFunc_.src, blendFunc_.dst);
    stateCacheBindTexture2D(texture_ ? texture_->name() : 0);
    // With array buffer 0 bound, the attribute pointers below are read as client memory addresses.
    gl().BindBuffer(GL_ARRAY_BUFFER, 0);
    gl().VertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices_.data());
    gl().VertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords_.data());
    gl().VertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colors_.data());
    // Two vertices per live sample.
    gl().DrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(2 * nuPoints_));
    ++drawCallCounter;
}
