#pragma once
// What the goods, rewards and the shelf are made of: goods types 1..20 with
// their images, sprite tags, shapes and densities, plain goods, the two reward
// kinds and the shelf's plank. Every look-up takes a type only after
// isGoodsType / isRewardType said yes.

#include <cstdint>
#include <string>

#include "game/world/PhysicsConventions.h"

// The number of goods types.
inline constexpr int VGT_TYPES_N = 20;

inline constexpr int64_t kPlainGoodsTag = 9;
inline constexpr int64_t kRewardTag = 7;
inline constexpr int64_t kBigRewardTag = 8;

enum class GoodsShape {
    Box,      // half extents from the image size
    Circle,   // radius from the image width
    Polygon,  // the type's outline
};

struct GoodsKind {
    GoodsShape shape;
    float density;
    int polygon;  // 0..4 for outlines A..E; -1 for the other shapes
    CGSize size;  // the image's size in a phone's points
};

bool isGoodsType(int type);
// The kind of a goods type (isGoodsType first).
const GoodsKind& goodsKind(int type);
// "goods<type>.png".
std::string goodsImage(int type);
// 9 + type: 10..29.
inline int64_t goodsTag(int type) { return kPlainGoodsTag + type; }
// Plain goods and every goods type: 9..29.
inline bool isGoodsTag(int64_t tag) { return tag >= kPlainGoodsTag && tag <= kPlainGoodsTag + VGT_TYPES_N; }
// The outline of a polygon goods kind for the device kind.
const MetreOutline& goodsPolygon(int polygon, bool tablet);

// Values every goods fixture shares, with the type's density.
inline constexpr FixtureValues goodsFixture(float density) {
    return {.friction = 1.0f, .restitution = 0.02f, .density = density};
}
// Plain goods: "blocks.png", a box.
inline constexpr const char* kPlainGoodsImage = "blocks.png";
inline constexpr double kPlainGoodsSide = 16;  // phone points
inline constexpr FixtureValues kPlainGoodsFixture{.friction = 0.6f, .restitution = 0.3f, .density = 2.5f};

struct RewardKind {
    const char* image;
    int64_t tag;
    int32_t coins;
    double diameter;  // the image's width in a phone's points
};

bool isRewardType(int type);
// The kind of reward type 1 or 2 (isRewardType first).
const RewardKind& rewardKind(int type);
inline bool isRewardTag(int64_t tag) { return tag == kRewardTag || tag == kBigRewardTag; }
// The coins a collected reward of the tag pays; 0 for any other tag.
int32_t rewardCoinsForTag(int64_t tag);
// A reward's sensor circle.
inline constexpr FixtureValues kRewardFixture{.friction = 0.2f, .restitution = 0, .density = 1.0f, .isSensor = true};

// The shelf the goods drop onto: a static plank sloping down toward +x.
inline constexpr const char* kShelfImage = "shelf.png";
inline constexpr CGSize kShelfSize{164, 176};  // phone points
inline constexpr FixtureValues kShelfFixture{.friction = 0.01f, .restitution = 0.6f, .density = 4.0f};
const MetreOutline& shelfOutline(bool tablet);

// The images' sizes in points on the device kind (a tablet's are twice a
// phone's); the bodies take their sizes from these.
CGSize goodsSize(int type, bool tablet);
double plainGoodsSize(bool tablet);
double rewardDiameter(int type, bool tablet);
CGSize shelfSize(bool tablet);
