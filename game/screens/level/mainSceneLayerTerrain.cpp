// The level layer's terrain: the rules build the key points from the level's
// segments, the static edges, the rewards and the solid modules; the layer
// draws them: the decorations and rewards, the route's miniature, the
// terrain window with its fill and border, and the modules' fills.

#include <cstdio>
#include <string>

#include "engine/core/CCShaderCache.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "game/rules/LevelBuild.h"
#include "game/rules/LevelRules.h"
#include "game/screens/kit/ScreenMetrics.h"
#include "game/screens/level/mainSceneGround.h"
#include "game/screens/level/mainSceneHud.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/services/GameManager.h"
#include "game/world/Box2DSprite.h"
#include "game/world/GoodsBodies.h"
#include "game/world/GroundObjects.h"
#include "game/world/PRFilledPolygon.h"
#include "game/world/TerrainBodies.h"
#include "game/world/TerrainSizes.h"
#include "game/world/TexturedTriangles.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

// The fill sits just behind the sprites; the signs and the destination background sit further
// back.
constexpr int64_t kFillZ = -1;
constexpr int64_t kSignZ = -20;
constexpr int64_t kDestinationZ = -22;

// A sprite of the image with its anchor at the point, added to the layer.
CCSprite* placeSprite(CCNode* layer, const std::string& image, CGPoint anchor, CGPoint at, int64_t z,
                      int64_t tag = -1) {
    // When the image cannot be loaded, nothing is added and null is returned. A tag of -1 leaves
    // the sprite's own tag.
    CCSprite* sprite = CCSprite::spriteWithFile(image);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    if (tag != -1) sprite->setTag(tag);
    layer->addChild(sprite, z);
    return sprite;
}

// The name is cut to 31 characters. For example, "tree%d.png" with 3 gives "tree3.png".
std::string numberedImage(const char* pattern, int number) {
    char name[32];
    std::snprintf(name, sizeof name, pattern, number);
    return name;
}

}  // namespace

void mainSceneLayer::createGround() { rules_->terrain().createGround(); }

void mainSceneLayer::createModuleBody() { rules_->terrain().createModuleBody(); }

b2Body* mainSceneLayer::groundBody() const { return rules_->terrain().ground(); }
b2Body* mainSceneLayer::wallBody() const { return rules_->terrain().wall(); }
b2Body* mainSceneLayer::terrainBody() const { return rules_->terrain().terrain(); }
b2Body* mainSceneLayer::moduleBody() const { return rules_->terrain().modules(); }

const BoundedTable<CGPoint>& mainSceneLayer::hillKeyPoints() const { return rules_->level().hills().points; }
float mainSceneLayer::groundMaxX() const { return rules_->level().groundMaxX(); }

void mainSceneLayer::generateHillsFromVerts(const LevelVertex* vertices, int32_t count, CGSize groundSize) {
    // The count is converted only after the guard, so a negative count never becomes a huge size.
    if (!vertices || count < 1) return;
    rules_->level().addHillSegment({vertices, static_cast<std::size_t>(count)}, groundSize);
}

void mainSceneLayer::stretchHillVertice(float xRatio, float yRatio) {
    stretchHillKeyPoints(rules_->level().hills(), xRatio, yRatio);
}

void mainSceneLayer::insertSideHillVertice() { insertSideHillPoints(rules_->level().hills()); }

// Rewards get the rules' body and rotation. Trees and signs get an image numbered by the object
// and a tag by kind.
void mainSceneLayer::placeGroundObject(const PlacedObject& placed) {
    const GroundObject& object = placed.object;
    switch (object.kind) {
        case GroundObjectKind::Reward:
            ::dressReward(this, placed.reward, object.number, object.position, placed.rotation);
            break;
        case GroundObjectKind::Tree:
            placeSprite(this, numberedImage("tree%d.png", object.number), kTreeAnchor, object.position, object.z,
                        kTreeTag);
            break;
        case GroundObjectKind::Sign:
            placeSprite(this, numberedImage("sign%d.png", object.number), kSignAnchor, object.position, object.z,
                        kSignTag);
            break;
    }
}

// The level's placed objects come first, then the fixed signs. The start sign is anchored at its
// bottom-left, while the destination background and the stop sign are anchored at their
// bottom-right.
void mainSceneLayer::insertStaticGroundObjects() {
    for (const PlacedObject& object : rules_->level().objects()) placeGroundObject(object);

    const FixedSignPlaces signs = fixedSignPlaces(hillKeyPoints(), groundMaxX(), screenSize().width);
    placeSprite(this, "go.png", {0, 0}, signs.go, kSignZ);
    placeSprite(this, "dest_bg.png", {1, 0}, signs.destination, kDestinationZ);
    if (CCSprite* stop = placeSprite(this, "stop.png", {1, 0}, signs.destination, kSignZ))
        stop->setPosition(signs.stopFor(stop->contentSize().width));
}

// Fills wayPoints_ with the route drawn at the miniature's size for the HUD.
void mainSceneLayer::generateWayPoints() {
    ::generateWayPoints(hillKeyPoints(), TerrainSizes::current().miniature, screenSize(), wayPoints_);
}

// Does nothing unless moveTerrainWindow reports that the window moved. The fill outline and the
// border strip are then rebuilt for the new window.
void mainSceneLayer::resetHillVertices3() {
    const BoundedTable<CGPoint>& points = hillKeyPoints();
    if (!moveTerrainWindow(window_, points, offsetX_, screenSize().width, scale())) return;
    const std::vector<CGPoint> outline = terrainFillOutline(points, window_);
    // The stripe width is cut to whole points, so 63.7 becomes 63; it is 0 without stripes.
    const float stripeWidth = stripes_ ? static_cast<float>(static_cast<int>(stripes_->contentSize().width)) : 0;
    buildHillBorderStrip(points, window_, TerrainSizes::current().roadWidth, stripeWidth, hillVertices_);
    // The first call makes the fill polygon with its texture; later calls only replace its points.
    if (terrain_) {
        terrain_->setPoints(outline);
        return;
    }
    groundTexture_ = CCTextureCache::sharedTextureCache()->addImage("terrain2.png");
    terrain_ = PRFilledPolygon::filledPolygonWithPoints(outline, groundTexture_);
    if (terrain_) addChild(terrain_, kFillZ);
}

// Below the terrain's lowest point on the screen the opaque fill covers the
// whole width: the background layer need not draw there.
void mainSceneLayer::coverGroundBelowTerrain() {
    // Without the opaque, visible fill the cover line is 0, and the background draws its whole
    // height.
    if (!theGround_) return;
    const bool opaqueFill = terrain_ && groundTexture_ && groundTexture_->isOpaque() && terrain_->visible();
    theGround_->setCoveredBelow(opaqueFill ? terrainCoverLine(hillKeyPoints(), window_, position(), scale(),
                                                              screenSize().width)
                                           : 0);
}

// The wall stands at the track's end and takes the screen height.
void mainSceneLayer::createWall() { rules_->terrain().createWall(groundMaxX(), screenSize().height); }

void mainSceneLayer::resetBox2DBodyWhole() { rules_->terrain().rebuildTerrain(hillKeyPoints()); }

void mainSceneLayer::addDynamicModule(const LevelVertex* vertices, int32_t count, CGSize groundSize,
                                      CGPoint startPos, int32_t type) {
    // A null or empty list is ignored, as in generateHillsFromVerts.
    if (!vertices || count < 1) return;
    rules_->level().addModule({vertices, static_cast<std::size_t>(count)}, groundSize, startPos, type);
}

// Each module's objects, then its fill, in the order the modules were added.
void mainSceneLayer::dressModules() {
    for (const BuiltModule& built : rules_->level().modules()) {
        for (const PlacedObject& object : built.objects) placeGroundObject(object);
        // Each module takes its texture by number; texture 2 loads "terrain2.png".
        CCTexture2D* texture =
            CCTextureCache::sharedTextureCache()->addImage(numberedImage("terrain%d.png", built.texture));
        PRFilledPolygon* module = createAutoreleased<PRFilledPolygon>([&](PRFilledPolygon* made) {
            made->setSetRoad(true);
            return made->initWithPoints(built.outline, texture);
        });
        // A module whose polygon could not be made is skipped, and the others are still added.
        if (module) addChild(module, kFillZ);
    }
}

void mainSceneLayer::draw() {
    GameManager* manager = GameManager::sharedGameManager();
    // On a resume the HUD shows the pause, unless the level has ended. The flag is then cleared,
    // so this happens once per resume.
    if (manager->gameResumed()) {
        if (!exited() && hud_) hud_->actionPause();
        manager->setGameResumed(false);
    }
    // Without stripes or key points there is no border to draw; the fill is a child node and draws
    // on its own.
    if (!stripes_ || hillKeyPoints().empty()) return;
    // The engine's usual pair, whatever the node before left current.
    stateCacheBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Draws the border strip that resetHillVertices3 last built, using the stripe texture.
    drawTexturedTriangles(stripes_->texture()->name(),
                          CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture),
                          hillVertices_.entries(), stripDrawBuffer_);
}
