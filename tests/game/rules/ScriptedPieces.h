#pragma once
// A level's pieces for its rules alone, with no sprite: plain bodies in the
// rules' world, each tagged, a truck whose place and wreck the test sets, goods
// whose place is their body's (or, once delivered, the last one), and a saved
// game that counts coins.

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <map>
#include <vector>

#include "game/rules/LevelPorts.h"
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
    explicit ScriptedPieces(b2World& world) : world_(world) {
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
    // Goods of the tag, on a body at the place (points).
    int32_t addGoods(CGPoint at, int64_t tag) {
        b2Body* body = box(b2_dynamicBody, metresFromPoints(at), {0.3f, 0.3f}, tag);
        goods_.push_back({body, at, false});
        return static_cast<int32_t>(goods_.size()) - 1;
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
    void setTruckMotorSpeed(float speed) override { motorSpeed = speed; }
    void stopTruck() override { chassis->SetLinearVelocity({0, 0}); }

    int32_t goodsCount() const override { return static_cast<int32_t>(goods_.size()); }
    CGPoint goodsPosition(int32_t i) const override {
        const Goods& goods = goods_[static_cast<std::size_t>(i)];
        return goods.body ? pointsFromMetres(goods.body->GetPosition()) : goods.at;
    }
    b2Body* goodsBody(int32_t i) const override { return goods_[static_cast<std::size_t>(i)].body; }
    int32_t goodsOfBody(const b2Body* body) const override {
        for (std::size_t i = 0; i < goods_.size(); ++i)
            if (goods_[i].body == body) return static_cast<int32_t>(i);
        return -1;
    }
    bool goodsLost(int32_t i) const override { return goods_[static_cast<std::size_t>(i)].lost; }
    void loseGoods(int32_t i) override {
        goods_[static_cast<std::size_t>(i)].lost = true;
        ++lostCount;
    }
    // A delivered goods has no body; it flies to the place.
    void deliver(int32_t i, CGPoint to) { goods_[static_cast<std::size_t>(i)] = {nullptr, to, goods_[static_cast<std::size_t>(i)].lost}; }

    b2Body* ground = nullptr;
    b2Body* chassis = nullptr;
    CGPoint truckAt{100, 100};
    bool destroyed = false;
    float maxX = 3000;
    float motorSpeed = 0;
    int lostCount = 0;

private:
    struct Goods {
        b2Body* body;
        CGPoint at;
        bool lost;
    };
    b2World& world_;
    std::map<const b2Body*, int64_t> tags_;
    std::vector<Goods> goods_;
};
