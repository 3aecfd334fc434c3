#pragma once
// mainSceneLayer: the level layer, where a level is played. Its LevelRules
// build the level's pieces without a node (key points, edges, rewards, the
// truck, the shelf, the goods queue); the layer dresses them (the drawn
// window and border, decorations, the route's miniature, the sprites on the
// bodies) and shows the level: each frame it reads the pedals and the tilt,
// lets the rules run, turns their events into sounds, effects and HUD
// changes, and moves the sprites and the camera.
//
// A level class derives from it and overrides the two hooks: createLevel adds
// the terrain's segments and queues the goods, createModules adds the solid
// modules; the rules call them while they build. The level scene is made by
// scene2 for the game manager's level.
//
// Its jobs are split over files: construction and teardown here, terrain,
// goods, rules, controls and camera in mainSceneLayer<Job>.cpp.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CCLayer.h"
#include "game/rules/HeldPedals.h"
#include "game/world/BoundedTable.h"
#include "game/world/HillKeyPoints.h"
#include "game/world/TerrainWindow.h"
#include "game/world/TexturedVertex.h"
#include "game/world/WayPoints.h"
#include "platform/foundation/Ref.h"

class Box2DSprite;
class CCScene;
class LevelRules;
class CCSprite;
class CCTexture2D;
class GoodsQueue;
class GoodsRecord;
class LevelBuild;
class LevelPhysics;
class PRFilledPolygon;
class Truck;
class b2Body;
class b2World;
class mainSceneGround;
class mainSceneHud;
class particleFlower;
struct LevelEvent;
struct PlacedObject;

class mainSceneLayer : public CCLayer {
public:
    // The level scene of the game manager's level (1..60): the background
    // layer (z 2), the level layer (z 5) and the HUD (z 6). Nothing, with a
    // log line, for a level outside 1..60, a level class that is not
    // registered, or a level that cannot be built.
    static CCScene* scene2();
    // The level scene of the level class registered under the name.
    static CCScene* sceneWithLevelClass(const std::string& className);

    mainSceneLayer();  // out of line: the owned fields' classes are only declared here
    ~mainSceneLayer() override;
    const char* className() const override { return "mainSceneLayer"; }

    // Builds the whole level in its fixed order; false, with a log line, when
    // it cannot (no truck, for one).
    virtual bool initWithGround(mainSceneGround* ground);

    // The level hooks; the base versions only log.
    virtual void createLevel();
    virtual void createModules();

    // Construction steps.
    void initWorld();
    // The truck's sprites on the truck's bodies the rules built.
    bool createTruck();
    void createBackground();

    // The camera: the layer's position and zoom and the background layer's
    // position for the truck's place; once a frame after the physics.
    void followTruck();

    // Terrain: the rules build the bodies and key points, the layer draws them.
    void createGround();
    void generateHillsFromVerts(const LevelVertex* vertices, int32_t count, CGSize groundSize);
    void stretchHillVertice(float xRatio, float yRatio);
    void insertSideHillVertice();
    // The sprites of the trees, signs and rewards the rules placed along the
    // terrain, and the three fixed signs.
    void insertStaticGroundObjects();
    void generateWayPoints();
    void resetHillVertices3();
    // Tells the background layer where the terrain's fill covers the screen.
    void coverGroundBelowTerrain();
    void createWall();
    void createModuleBody();
    void resetBox2DBodyWhole();
    void addDynamicModule(const LevelVertex* vertices, int32_t count, CGSize groundSize, CGPoint startPos,
                          int32_t type);
    // The route's miniature in window points, for the HUD.
    const CGPoint* getWayPoints() const { return wayPoints_.data(); }
    int32_t wayPointsCount() const { return wayPoints_.count(); }

    // Goods and rewards.
    void addGoodsRand(int32_t count);
    // Queues a goods type; the point is not used.
    void addGoods(CGPoint point, int32_t type);
    // Drops the most recently queued goods onto the shelf, in its sprite.
    void createGoods();
    Box2DSprite* addGoodsEx(CGPoint point, int32_t type);
    // Plain goods at the point.
    Box2DSprite* addGoods(CGPoint point);
    // The shelf's sprite on the shelf the rules built.
    void createShelf();
    Box2DSprite* addReward(CGPoint point, int32_t type);
    void addRewardInBox2d(Box2DSprite* reward);

    // The level's run, each a call of the rules (rules()) whose events are
    // then shown.
    void update(ccTime dt) override;
    void clockIt(ccTime elapsed);
    void handleCollision();
    void checkScores();
    // The fail ending's last step: opens the level-end screen.
    void passLevel();
    int32_t reallyLeftGoods() const;

    // Steering.
    void checkControlButtons();
    uint32_t standardTouchOperations() const override;
    void ccTouchesBegan(const TouchSet& touches, const TouchEvent* event) override;
    void ccTouchesEnded(const TouchSet& touches, const TouchEvent* event) override;
    void ccTouchesCancelled(const TouchSet& touches, const TouchEvent* event) override;
    void accelerometer(Accelerometer* accelerometer, const Acceleration& acceleration) override;
    // Whether a touching contact of the body involves a body whose sprite has the tag.
    bool isBodyTouchingTag(b2Body* body, int64_t tag) const;
    // Pausing the level also lets go of both pedals.
    void pauseSchedulerAndActions() override;

    // Draws the terrain's border strip; first, after the application came
    // back, pauses a running level.
    void draw() override;

    // Properties.
    mainSceneHud* hud() const { return hud_.get(); }
    void setHud(mainSceneHud* hud);
    mainSceneGround* theGround() const { return theGround_.get(); }
    void setTheGround(mainSceneGround* ground);
    bool exited() const;
    void setExited(bool exited);
    float groundMaxX() const;

    // State read by the game's screens and tests.
    b2World* world() const;
    LevelPhysics* physics() const;
    LevelRules* rules() const { return rules_.get(); }
    Truck* truck() const { return truck_.get(); }
    b2Body* groundBody() const;
    b2Body* wallBody() const;
    b2Body* terrainBody() const;
    b2Body* moduleBody() const;
    bool left() const { return pedals_.brake(); }
    bool right() const { return pedals_.accelerator(); }
    float motorSpeed() const;
    int32_t timeLeft() const;
    void setTimeLeft(int32_t seconds);
    int32_t score() const;
    const GoodsRecord& goods() const;
    int32_t totalgoods() const;
    int32_t present() const;
    const GoodsQueue& todoGoods() const;
    CCSprite* shelf() const { return shelf_.get(); }
    particleFlower* starsEmitter() const { return starsEmitter_.get(); }
    const BoundedTable<CGPoint>& hillKeyPoints() const;
    const TerrainWindow& terrainWindow() const { return window_; }
    const BoundedTable<TexturedVertex>& hillVertices() const { return hillVertices_; }
    PRFilledPolygon* terrain() const { return terrain_.get(); }
    float stretchXRatio() const { return stretchXRatio_; }
    float stretchYRatio() const { return stretchYRatio_; }
    float offsetX() const { return offsetX_; }

private:
    // Construction and teardown helpers.
    void makeStripes();
    void scheduleLevel();
    void beginRules();
    void releaseLinks();

    // The build from the game's state and the window.
    void buildLevel();
    // Sprites for what the rules built.
    void placeGroundObject(const PlacedObject& object);
    void dressModules();
    void preloadGoodsImages();
    Box2DSprite* dressGoods(int32_t goods, CGPoint at, float rotation);

    // Showing what the rules report.
    void showEvents();
    void showEvent(const LevelEvent& event);
    void showRewardTaken(const LevelEvent& event);
    void showGoodsDelivered(const LevelEvent& event);
    void showPassed(const LevelEvent& event);
    // A point of the layer in window points.
    CGPoint onScreen(CGPoint layerPoint) const;

    // Steering helpers.
    void pressReaction();
    void followPedalKeys();
    void releasePedals();

    std::unique_ptr<LevelRules> rules_;
    Ref<Truck> truck_;
    Ref<mainSceneHud> hud_;
    Ref<mainSceneGround> theGround_;
    float offsetX_ = 0;
    Ref<CCSprite> stripes_;
    TerrainWindow window_;
    BoundedTable<TexturedVertex> hillVertices_{"hill border strip", kHillStripCapacity};
    std::vector<float> stripDrawBuffer_;
    Ref<PRFilledPolygon> terrain_;
    BoundedTable<CGPoint> wayPoints_{"way points", kWayPointCapacity};
    float stretchXRatio_ = 1;
    float stretchYRatio_ = 1;
    Ref<CCSprite> shelf_;
    Ref<particleFlower> starsEmitter_;
    Ref<CCTexture2D> groundTexture_;
    HeldPedals pedals_;
};
