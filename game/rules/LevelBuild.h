#pragma once
// LevelBuild: the level's pieces made without a node, in the level's fixed
// order, into its rules' world: the key points from the level's shape, the
// ground, the rewards along the terrain, the walls, the truck's bodies, the
// solid modules with the rewards on them, the terrain's edges and the shelf;
// then goods from the queue the shape filled, onto the shelf one at a time.
// The level's screen dresses these pieces in sprites; the level's rules read
// them as their LevelPieces.

#include <cstdint>
#include <span>
#include <vector>

#include "game/rules/LevelPorts.h"
#include "game/world/GoodsQueue.h"
#include "game/world/GroundObjects.h"
#include "game/world/HillKeyPoints.h"
#include "game/world/TruckBodies.h"

class LevelBuild;
class LevelRules;

struct LevelBuildTerms {
    int32_t level = 0;
    bool tablet = false;
    // The window in points: the key points' spacing, the walls' height and
    // the truck's start depend on it.
    CGSize window{};
    // The game mode's stretch of the terrain; 1 for none.
    float stretchX = 1;
    float stretchY = 1;
    // The saved truck choice (0..9), which picks the chassis.
    int truck = 0;
};

// A tree, a sign or a reward in the level; a reward has its body and the turn
// drawn for its sprite.
struct PlacedObject {
    GroundObject object;
    b2Body* reward = nullptr;
    float rotation = 0;
};

// A solid module: the outline its fill is drawn in, its texture number and
// the objects standing on it.
struct BuiltModule {
    std::vector<CGPoint> outline;
    int32_t texture = 0;
    std::vector<PlacedObject> objects;
};

// Goods just made: their index in the rules' goods record and the turn their
// sprite starts with; index -1 when none was made.
struct MadeGoods {
    int32_t index = -1;
    float rotation = 0;
};

// What makes one level's ground: a level class, or a level's definition.
class LevelShape {
public:
    virtual ~LevelShape() = default;
    // Adds the terrain's segments in track order and queues the goods.
    virtual void createLevel(LevelBuild& build) = 0;
    // Adds the solid modules.
    virtual void createModules(LevelBuild& build) = 0;
};

class LevelBuild : public LevelPieces {
public:
    explicit LevelBuild(LevelRules& rules) : rules_(rules) {}

    // The whole level, its shape's two steps in their places.
    void build(const LevelBuildTerms& terms, LevelShape& shape);

    // The shape's steps.
    void addHillSegment(std::span<const LevelVertex> vertices, CGSize box);
    void queueRandomGoods(int32_t count);
    void queueGoods(int32_t type);
    void addModule(std::span<const LevelVertex> vertices, CGSize box, CGPoint start, int32_t texture);

    // Goods of the type at the point, recorded in the rules' goods: nothing
    // when the record is full or the type unknown (the unknown type logged).
    MadeGoods addGoods(CGPoint at, int32_t type);
    MadeGoods addPlainGoods(CGPoint at);
    // Drops the most recently queued goods onto the shelf and takes it off the
    // queue; nothing on an empty queue.
    MadeGoods dropNextGoods();
    // Where queued goods drop: above the shelf's high end.
    CGPoint goodsDropPoint() const;
    // A reward of type 1 or 2 at the point; nothing for another type.
    PlacedObject addReward(CGPoint at, int32_t type);

    const LevelBuildTerms& terms() const { return terms_; }
    const HillKeyPoints& hills() const { return hills_; }
    HillKeyPoints& hills() { return hills_; }
    // The trees, signs and rewards along the terrain, in the order placed.
    const std::vector<PlacedObject>& objects() const { return objects_; }
    const std::vector<BuiltModule>& modules() const { return modules_; }
    TruckBodies& truck() { return truck_; }
    const TruckBodies& truck() const { return truck_; }
    CGPoint truckStart() const { return truckStart_; }
    b2Body* shelf() const { return shelf_; }
    CGPoint shelfPlace() const;
    const GoodsQueue& todoGoods() const { return todoGoods_; }

    // LevelPieces.
    bool isGroundBody(const b2Body* body) const override;
    b2Body* wallBody() const override;
    float groundMaxX() const override { return hills_.groundMaxX; }
    int64_t tagOf(b2Body* body) const override;
    CGPoint truckPosition() const override;
    bool truckDestroyed() const override { return truck_.wrecked(); }
    b2Body* truckBody(TruckPart part) const override;
    float truckMass() const override { return truck_.fullMass(); }
    void setTruckMotorSpeed(float speed) override { truck_.setMotorSpeed(speed); }
    void stopTruck() override { truck_.stop(); }
    bool testTruckWreck() override;

private:
    void placeObjects(const std::vector<GroundObject>& placed, std::vector<PlacedObject>& into);
    b2World& world() const;

    LevelRules& rules_;
    LevelBuildTerms terms_;
    HillKeyPoints hills_;
    GoodsQueue todoGoods_;
    std::vector<PlacedObject> objects_;
    std::vector<BuiltModule> modules_;
    // Every reward made, with its type; a collected one's body is gone, so
    // tagOf looks at the truck and the goods first.
    std::vector<PlacedObject> rewards_;
    TruckBodies truck_;
    CGPoint truckStart_{};
    b2Body* shelf_ = nullptr;  // the world's
};
