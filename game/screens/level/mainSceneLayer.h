#pragma once
// mainSceneLayer: the level layer, where a level is played. It builds the
// level's terrain (key points, edges, the drawn window and border,
// decorations, rewards, the route's miniature), the truck, the goods and their
// shelf into the physics world of its LevelRules, and shows the level: each
// frame it steers, lets the rules run, turns their events into sounds,
// effects and HUD changes, and moves the sprites and the camera.
//
// A level class derives from it and overrides the two hooks: createLevel adds
// the terrain's segments and queues the goods, createModules adds the solid
// modules. The level scene is made by scene2 for the game manager's level.
//
// Its jobs are split over files: construction and teardown here, terrain,
// goods, rules, controls and camera in mainSceneLayer<Job>.cpp.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CCLayer.h"
#include "game/screens/level/PedalKeys.h"
#include "game/world/BoundedTable.h"
#include "game/world/GoodsQueue.h"
#include "game/world/HillKeyPoints.h"
#include "game/world/TerrainWindow.h"
#include "game/world/TexturedVertex.h"
#include "game/world/WayPoints.h"
#include "platform/foundation/Ref.h"

class Box2DSprite;
class CCScene;
class LayerPieces;
class LevelRules;
class CCSprite;
class CCTexture2D;
class GoodsRecord;
class LevelPhysics;
class PRFilledPolygon;
class Truck;
class b2Body;
class b2World;
class mainSceneGround;
class mainSceneHud;
class particleFlower;
struct GroundObject;
struct LevelEvent;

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
    bool createTruck();
    void createBackground();

    // The camera: the layer's position and zoom and the background layer's
    // position for the truck's place; once a frame after the physics.
    void followTruck();

    // Terrain.
    void createGround();
    void generateHillsFromVerts(const LevelVertex* vertices, int32_t count, CGSize groundSize);
    void stretchHillVertice(float xRatio, float yRatio);
    void insertSideHillVertice();
    void insertStaticGroundObjects();
    void generateWayPoints();
    void resetHillVertices3();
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
    // Drops the most recently queued goods onto the shelf.
    void createGoods();
    Box2DSprite* addGoodsEx(CGPoint point, int32_t type);
    // Plain goods at the point.
    Box2DSprite* addGoods(CGPoint point);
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
    float groundMaxX() const { return hills_.groundMaxX; }

    // State read by the game's screens and tests.
    b2World* world() const;
    LevelPhysics* physics() const;
    LevelRules* rules() const { return rules_.get(); }
    Truck* truck() const { return truck_.get(); }
    b2Body* groundBody() const;
    b2Body* wallBody() const;
    b2Body* terrainBody() const;
    b2Body* moduleBody() const;
    bool left() const { return left_; }
    bool right() const { return right_; }
    float motorSpeed() const;
    int32_t timeLeft() const;
    void setTimeLeft(int32_t seconds);
    int32_t score() const;
    const GoodsRecord& goods() const;
    int32_t totalgoods() const;
    int32_t present() const;
    const GoodsQueue& todoGoods() const { return todoGoods_; }
    CCSprite* shelf() const { return shelf_.get(); }
    particleFlower* starsEmitter() const { return starsEmitter_.get(); }
    const BoundedTable<CGPoint>& hillKeyPoints() const { return hills_.points; }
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

    // Terrain helpers.
    void placeGroundObject(const GroundObject& object);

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
    std::unique_ptr<LayerPieces> pieces_;
    Ref<Truck> truck_;
    HillKeyPoints hills_;
    Ref<mainSceneHud> hud_;
    Ref<mainSceneGround> theGround_;
    bool left_ = false;
    bool right_ = false;
    float offsetX_ = 0;
    Ref<CCSprite> stripes_;
    TerrainWindow window_;
    BoundedTable<TexturedVertex> hillVertices_{"hill border strip", kHillStripCapacity};
    std::vector<float> stripDrawBuffer_;
    Ref<PRFilledPolygon> terrain_;
    BoundedTable<CGPoint> wayPoints_{"way points", kWayPointCapacity};
    float stretchXRatio_ = 1;
    float stretchYRatio_ = 1;
    GoodsQueue todoGoods_;
    Ref<CCSprite> shelf_;
    Ref<particleFlower> starsEmitter_;
    Ref<CCTexture2D> groundTexture_;
    PedalKeys pedalKeys_;
};
