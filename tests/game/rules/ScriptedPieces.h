#pragma once
// A level's pieces for its rules alone, with no sprite: plain bodies in the
// rules' world, each tagged, a truck whose place and wreck the test sets, goods
// on bodies recorded in the rules' goods record, and a saved game that counts
// coins.

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <map>
#include <vector>

#include "game/rules/LevelPorts.h"
#include "game/world/GoodsRecord.h"
#include "game/world/GoodsTypes.h"
#include "game/world/PhysicsConventions.h"

class ScriptedSavedGame : public SavedGamePort {
public:
    void incCoins(int32_t amount) override { coins += amount; }
    int32_t decCoins(int32_t amount) override {
        if (coins < amount) return -1;
        return coins -= amount;
    }
    void recordLevelPassed(int32_t level, int32_t score) override { passed.push_back({level, score}); }

    struct Pass {
        int32_t level;
        int32_t score;
    };
    int32_t coins = 0;
    std::vector<Pass> passed;
};

class ScriptedPieces : public LevelPieces {
public:
    ScriptedPieces(b2World& world, GoodsRecord& goods) : world_(world), goods_(goods) {
        ground = box(b2_staticBody, {0, -1}, {100, 1}, -1);
        chassis = box(b2_dynamicBody, {5, 3}, {1, 0.5f}, 1);
    }

    b2Body* box(b2BodyType type, b2Vec2 at, b2Vec2 half, int64_t tag) {
        b2BodyDef def;
        def.type = type;
        def.position = at;
        b2Body* body = world_.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(half.x, half.y);
        body->CreateFixture(&shape, 1.0f);
        if (tag >= 0) tags_[body] = tag;
        return body;
    }
    b2Body* ball(b2Vec2 at, float radius, int64_t tag) {
        b2BodyDef def;
        def.position = at;
        b2Body* body = world_.CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = radius;
        body->CreateFixture(&shape, 1.0f);
        tags_[body] = tag;
        return body;
    }
    // Goods of the tag, on a body at the place (points), recorded.
    int32_t addGoods(CGPoint at, int64_t tag) {
        b2Body* body = box(b2_dynamicBody, metresFromPoints(at), {0.3f, 0.3f}, tag);
        goods_.add(body, static_cast<int32_t>(tag - kPlainGoodsTag));
        return goods_.totalgoods() - 1;
    }

    bool isGroundBody(const b2Body* body) const override { return body == ground; }
    b2Body* wallBody() const override { return nullptr; }
    float groundMaxX() const override { return maxX; }
    int64_t tagOf(b2Body* body) const override {
        const auto found = tags_.find(body);
        return found == tags_.end() ? -1 : found->second;
    }

    CGPoint truckPosition() const override { return truckAt; }
    bool truckDestroyed() const override { return destroyed; }
    b2Body* truckBody(TruckPart) const override { return chassis; }
    float truckMass() const override { return chassis->GetMass(); }
    void setTruckMotorSpeed(float speed) override { motorSpeed = speed; }
    void stopTruck() override { chassis->SetLinearVelocity({0, 0}); }
    // The next wreck test wrecks the truck when the test says so; destroyed
    // also marks it wrecked.
    bool testTruckWreck() override {
        if (!wreckOnNextTest || destroyed) return false;
        destroyed = true;
        return true;
    }

    b2Body* ground = nullptr;
    b2Body* chassis = nullptr;
    CGPoint truckAt{100, 100};
    bool destroyed = false;
    bool wreckOnNextTest = false;
    float maxX = 3000;
    float motorSpeed = 0;

private:
    b2World& world_;
    std::map<const b2Body*, int64_t> tags_;
    GoodsRecord& goods_;
};
