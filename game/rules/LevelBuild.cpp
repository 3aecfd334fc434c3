/*
 * Builds a level's world in a fixed order: ground, the shape's segments and goods, stretched and
 * padded key points, ground objects, wall, truck, module body and modules, rebuilt terrain, shelf.
 * The add methods read terms_, which build stores first. Later calls drop queued goods at the
 * shelf and map bodies to tags.
 */
#include "game/rules/LevelBuild.h"

#include <box2d/b2_body.h>

#include <algorithm>

#include "game/rules/LevelRules.h"
#include "game/world/GameRandom.h"
#include "game/world/GoodsPhysics.h"
#include "game/world/GoodsRecord.h"
#include "game/world/GoodsTypes.h"
#include "game/world/PhysicsConventions.h"
#include "game/world/TerrainBodies.h"
#include "game/world/TerrainEdges.h"
#include "game/world/TerrainSizes.h"
#include "game/world/TruckModels.h"
#include "game/world/TruckTags.h"
#include "platform/foundation/Log.h"

namespace {

// How far above the terrain's first key point the truck starts (points).
double truckDrop(bool tablet) { return tablet ? 160 : 80; }

int objectStep(bool tablet) { return (tablet ? TerrainSizes::tablet() : TerrainSizes::phone()).objectStep; }

}  // namespace

b2World& LevelBuild::world() const { return rules_.world(); }

void LevelBuild::build(const LevelBuildTerms& terms, LevelShape& shape) {
    // Stored before the shape runs, because addHillSegment and queueRandomGoods read the window
    // width, the level and the device from it.
    terms_ = terms;
    TerrainBodies& terrain = rules_.terrain();
    terrain.createGround();
    shape.createLevel(*this);
    // Stretching and the side points come after every segment is appended and before objects are
    // placed, so the objects sit on the final key points.
    if (terms.stretchX != 1 || terms.stretchY != 1) stretchHillKeyPoints(hills_, terms.stretchX, terms.stretchY);
    insertSideHillPoints(hills_);
    const std::vector<GroundObject> placed =
        groundObjectPlacements(hills_.points, objectStep(terms.tablet), terms.level);
    placeObjects(placed, objects_);
    systemLog("scount:%d", static_cast<int>(placed.size()));
    terrain.createWall(hills_.groundMaxX, terms.window.height);
    // The truck starts a quarter of the way across the window, truckDrop above key point 1; with
    // fewer than two points that height is 0. For example, a 480-wide phone window and a point at
    // y 100 give (120, 180).
    const double firstY = hills_.points.count() > 1 ? hills_.points[1].y : 0;
    truckStart_ = {terms.window.width * 0.25, firstY + truckDrop(terms.tablet)};
    truck_.build(world(), truckStart_, truckModel(truckIndexOrDefault(terms.truck)).chassisType, terms.tablet);
    // The module body comes before the shape adds its modules' edges; the terrain is rebuilt only
    // after that.
    terrain.createModuleBody();
    shape.createModules(*this);
    terrain.rebuildTerrain(hills_.points);
    shelf_ = createShelfBody(world(), hills_.points[0].y, terms.tablet);
}

void LevelBuild::addHillSegment(std::span<const LevelVertex> vertices, CGSize box) {
    if (vertices.empty()) return;
    appendHillSegment(hills_, vertices, box, terms_.window.width);
}

void LevelBuild::queueRandomGoods(int32_t count) { addGoodsRand(todoGoods_, count, terms_.level); }

void LevelBuild::queueGoods(int32_t type) { todoGoods_.addGoods(type); }

void LevelBuild::addModule(std::span<const LevelVertex> vertices, CGSize box, CGPoint start, int32_t texture) {
    // An empty list adds nothing, not even an entry in modules_.
    if (vertices.empty()) return;
    const ModuleShape shape = moduleShape(vertices, box, start, terms_.stretchX, terms_.stretchY);
    rules_.terrain().addModuleEdges(shape.edges);
    BuiltModule module{.outline = shape.outline, .texture = texture, .objects = {}};
    placeObjects(moduleObjectPlacements(shape, objectStep(terms_.tablet), terms_.level), module.objects);
    modules_.push_back(std::move(module));
}

void LevelBuild::placeObjects(const std::vector<GroundObject>& placed, std::vector<PlacedObject>& into) {
    for (const GroundObject& object : placed) {
        // Other kinds are kept as placed. A reward is kept only if a body was made, so an unknown
        // reward type leaves nothing in into.
        if (object.kind != GroundObjectKind::Reward) {
            into.push_back({object});
            continue;
        }
        PlacedObject reward = addReward(object.position, object.number);
        reward.object = object;
        if (reward.reward) into.push_back(reward);
    }
}

PlacedObject LevelBuild::addReward(CGPoint at, int32_t type) {
    PlacedObject reward{.object = {GroundObjectKind::Reward, type, at, 0}};
    // An unknown type is logged and returned without a body. A known type is also recorded in
    // rewards_, which tagOf searches.
    if (!isRewardType(type)) {
        systemLog("Goods: there is no reward type %d", type);
        return reward;
    }
    reward.reward = createRewardBody(world(), at, type, terms_.tablet);
    reward.rotation = gameRandomDegrees();
    rewards_.push_back(reward);
    return reward;
}

MadeGoods LevelBuild::addGoods(CGPoint at, int32_t type) {
    GoodsRecord& record = rules_.goods();
    // A full record or an unknown type gives an empty MadeGoods. Otherwise the new goods take the
    // last index; a total of 3 gives index 2.
    if (!record.roomForOneMore()) return {};
    if (!isGoodsType(type)) {
        systemLog("Goods: there is no goods type %d", type);
        return {};
    }
    const float rotation = gameRandomDegrees();
    record.add(createGoodsBody(world(), at, type, rotation, terms_.tablet), type);
    return {record.totalgoods() - 1, rotation};
}

MadeGoods LevelBuild::addPlainGoods(CGPoint at) {
    GoodsRecord& record = rules_.goods();
    if (!record.roomForOneMore()) return {};
    record.add(createPlainGoodsBody(world(), at, terms_.tablet), kPlainGoodsType);
    return {record.totalgoods() - 1, 0};
}

MadeGoods LevelBuild::dropNextGoods() {
    // Goods are taken from the back of the queue, last queued first. The type is removed even when
    // addGoods made nothing.
    if (todoGoods_.empty()) return {};
    const MadeGoods made = addGoods(goodsDropPoint(), todoGoods_.last());
    todoGoods_.removeLast();
    return made;
}

CGPoint LevelBuild::shelfPlace() const { return ::shelfPlace(hills_.points[0].y, terms_.tablet); }

CGPoint LevelBuild::goodsDropPoint() const { return shelfDropPoint(shelfPlace().y, terms_.tablet); }

bool LevelBuild::isGroundBody(const b2Body* body) const { return rules_.terrain().isGround(body); }

b2Body* LevelBuild::wallBody() const { return rules_.terrain().wall(); }

// Checks the truck's parts, then the goods, then the rewards; gives -1 for null or for a body
// found in none of them.
int64_t LevelBuild::tagOf(b2Body* body) const {
    if (!body) return -1;
    if (body == truck_.chassis()) return kTruckTag;
    if (body == truck_.leftWheel()) return kLeftWheelTag;
    if (body == truck_.rightWheel()) return kRightWheelTag;
    const GoodsRecord& record = rules_.goods();
    const int32_t goods = record.goodsOfBody(body);
    if (goods >= 0) return goodsTag(record.type(goods));
    const auto reward =
        std::find_if(rewards_.begin(), rewards_.end(), [body](const PlacedObject& r) { return r.reward == body; });
    return reward == rewards_.end() ? -1 : rewardKind(reward->object.number).tag;
}

CGPoint LevelBuild::truckPosition() const { return pointsFromMetres(truck_.chassis()->GetPosition()); }

b2Body* LevelBuild::truckBody(TruckPart part) const {
    switch (part) {
        case TruckPart::LeftWheel:
            return truck_.leftWheel();
        case TruckPart::RightWheel:
            return truck_.rightWheel();
        case TruckPart::Chassis:
            break;
    }
    return truck_.chassis();
}

// The wreck test gets the chassis height in points, not metres.
bool LevelBuild::testTruckWreck() { return truck_.testWreck(pointsFromMetres(truck_.chassis()->GetPosition().y)); }
