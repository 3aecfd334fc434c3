/*
 * Builds and draws a textured polygon node. setPoints triangulates the outline into area_, and
 * each corner's texture coordinate is its position divided by the texture width. With the road
 * flag, a closed strip along the same outline is built into border_. draw binds the fill texture
 * with repeat wrapping and draws its triangles, then draws the road with the node's blend pair;
 * both draws use one scratch buffer.
 */
#include "game/world/PRFilledPolygon.h"

#include "engine/core/CCGLProgram.h"
#include "engine/core/CCShaderCache.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "game/world/PRRatcliffTriangulator.h"
#include "game/world/TerrainSizes.h"
#include "game/world/TexturedStrip.h"
#include "game/world/TexturedTriangles.h"
#include "platform/foundation/Log.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

constexpr const char* kRoadImage = "terrain1.png";
// Room for the road: 9 vertices per outline point, one spare.
constexpr int kRoadVerticesPerPoint = 10;

}  // namespace

PRFilledPolygon* PRFilledPolygon::filledPolygonWithPoints(const std::vector<CGPoint>& points, CCTexture2D* texture) {
    return createAutoreleased<PRFilledPolygon>([&](PRFilledPolygon* p) { return p->initWithPoints(points, texture); });
}

PRFilledPolygon* PRFilledPolygon::filledPolygonWithPoints(const std::vector<CGPoint>& points, CCTexture2D* texture,
                                                          PRTriangulator* triangulator) {
    return createAutoreleased<PRFilledPolygon>(
        [&](PRFilledPolygon* p) { return p->initWithPoints(points, texture, triangulator); });
}

PRFilledPolygon::PRFilledPolygon() = default;
PRFilledPolygon::~PRFilledPolygon() = default;

bool PRFilledPolygon::initWithPoints(const std::vector<CGPoint>& points, CCTexture2D* texture) {
    // setTriangulator stores the triangulator in triangulator_ before this local Ref goes out of
    // scope.
    const Ref<PRTriangulator> earClipping = newObject<PRRatcliffTriangulator>();
    return initWithPoints(points, texture, earClipping.get());
}

bool PRFilledPolygon::initWithPoints(const std::vector<CGPoint>& points, CCTexture2D* texture,
                                     PRTriangulator* triangulator) {
    if (!CCNode::init()) return false;
    // The triangulator must come before the points, because setPoints triangulates with it.
    setTriangulator(triangulator);
    setPoints(points);
    // The texture comes last: setPoints computed coordinates with width 0, and setTexture computes
    // them again against the real width.
    setTexture(texture);
    prog_ = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture);
    return true;
}

void PRFilledPolygon::setTriangulator(PRTriangulator* triangulator) { triangulator_ = triangulator; }

void PRFilledPolygon::setPoints(const std::vector<CGPoint>& points) {
    // Without a triangulator the fill is empty, but the road is still built from the raw outline.
    const std::vector<CGPoint> corners =
        triangulator_ ? triangulator_->triangulateVertices(points) : std::vector<CGPoint>{};
    area_.clear();
    area_.setCapacity(static_cast<int>(corners.size()));
    for (const CGPoint& corner : corners) area_.append({corner, {}});
    calculateTextureCoordinates();
    // The road flag is read only here, so changing it later has no effect until the points are set
    // again.
    if (setRoad_) {
        buildRoad(points);
        systemLog("border count:%d", border_.count());
    }
}

void PRFilledPolygon::calculateTextureCoordinates() {
    // Without a texture the width is 0 and the coordinates are not finite
    // until setTexture computes them again.
    const float inverseWidth = 1.0f / static_cast<float>(texture_ ? texture_->pixelsWide() : 0);
    for (int i = 0; i < area_.count(); ++i) {
        const CGPoint corner = area_[i].position;
        // For example, with a texture 64 pixels wide, the corner (96, 32) gets (1.5, 0.5), and the
        // repeat wrap tiles the texture past 1.
        area_[i].texCoord = {corner.x * inverseWidth, corner.y * inverseWidth};
    }
}

void PRFilledPolygon::setTexture(CCTexture2D* texture) {
    texture_ = texture;
    if (texture_) {
        // Repeat in both directions is what lets coordinates above 1 tile the plane.
        const ccTexParams repeat{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT};
        texture_->setTexParameters(&repeat);
    }
    updateBlendFunc();
    calculateTextureCoordinates();
}

void PRFilledPolygon::updateBlendFunc() {
    if (texture_ && texture_->hasPremultipliedAlpha()) {
        blendFunc_ = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    } else {
        blendFunc_ = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    }
}

void PRFilledPolygon::buildRoad(const std::vector<CGPoint>& points) {
    // The road image is fetched once for the node and reused for later outlines.
    if (!borderTexture_) {
        borderTexture_ = CCTextureCache::sharedTextureCache()->addImage(kRoadImage);
        if (borderTexture_) {
            // Repeats along the strip (s) but clamps across it (t), so the texture's rows do not
            // wrap across the road's width.
            const ccTexParams stripes{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_CLAMP_TO_EDGE};
            borderTexture_->setTexParameters(&stripes);
        }
    }
    // The arrays keep their storage when the new outline is no longer.
    border_.setCapacity(kRoadVerticesPerPoint * static_cast<int>(points.size()));
    StripStyle road;
    road.width = TerrainSizes::current().roadWidth;
    // If the road image is missing, the width is 0 and borderTexture_ stays null, which makes draw
    // skip the road.
    road.textureWidth = borderTexture_ ? static_cast<float>(borderTexture_->contentSize().width) : 0;
    road.closed = true;
    buildTexturedStrip(points, road, border_);
}

void PRFilledPolygon::draw() {
    // Every part sets its own blending: a node drawn just before (an additive
    // particle burst, say) must not wash the fill out. An opaque fill covers
    // what lies under it, so it is drawn without blending: the same pixels,
    // fewer to read back.
    if (texture_) {
        if (texture_->isOpaque()) {
            stateCacheBlendFunc(GL_ONE, GL_ZERO);
        } else {
            stateCacheBlendFunc(blendFunc_.src, blendFunc_.dst);
        }
        stateCacheBindTexture2D(texture_->name());
        // The bound fill texture gets repeat wrap again just before its triangles are drawn.
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        drawTexturedTriangles(texture_->name(), prog_.get(), area_.entries(), drawBuffer_);
    }
    if (setRoad_ && borderTexture_ && border_.count() > 0) {
        // Set again because the opaque fill may have just switched blending to (GL_ONE, GL_ZERO).
        // The road is drawn over the fill with the node's pair.
        stateCacheBlendFunc(blendFunc_.src, blendFunc_.dst);
        drawTexturedTriangles(borderTexture_->name(), prog_.get(), border_.entries(), drawBuffer_);
    }
}
