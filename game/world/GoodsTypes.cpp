/*
 * Holds the constant tables behind the goods, reward and shelf look-ups: goods kinds by type - 1,
 * polygon outlines for each device kind by the kind's polygon number, the shelf outlines and the
 * two reward kinds. The size functions scale phone points by one device factor. Every table
 * look-up goes through std::array::at, so an index out of range throws std::out_of_range instead
 * of reading past the table.
 */
#include "game/world/GoodsTypes.h"

#include <array>

namespace {

// Marks a kind with no outline; passing it to goodsPolygon would make at throw.
constexpr int kNoPolygon = -1;
// Outline names used in the kinds table, standing for indices 0..4 of the polygon tables below.
enum : int { A, B, C, D, E };

// By type - 1.
constexpr std::array<GoodsKind, VGT_TYPES_N> kGoodsKinds = {{
    {GoodsShape::Box, 1.5f, kNoPolygon, {16, 16}},  // 1
    {GoodsShape::Box, 1.5f, kNoPolygon, {20, 12}},  // 2
    {GoodsShape::Circle, 1.25f, kNoPolygon, {16, 16}},  // 3
    {GoodsShape::Circle, 1.25f, kNoPolygon, {14, 14}},  // 4
    {GoodsShape::Circle, 1.05f, kNoPolygon, {18, 18}},  // 5
    {GoodsShape::Polygon, 1.0f, A, {22, 22}},  // 6
    {GoodsShape::Polygon, 1.1f, B, {22, 22}},  // 7
    {GoodsShape::Polygon, 1.2f, C, {22, 22}},  // 8
    {GoodsShape::Polygon, 1.1f, D, {22, 22}},  // 9
    {GoodsShape::Box, 1.2f, kNoPolygon, {14, 14}},  // 10
    {GoodsShape::Box, 1.5f, kNoPolygon, {18, 14}},  // 11
    {GoodsShape::Polygon, 1.0f, E, {22, 18}},  // 12
    {GoodsShape::Polygon, 1.0f, E, {22, 18}},  // 13
    {GoodsShape::Polygon, 0.85f, E, {22, 18}},  // 14
    {GoodsShape::Polygon, 1.1f, E, {22, 18}},  // 15
    {GoodsShape::Box, 1.1f, kNoPolygon, {16, 12}},  // 16
    {GoodsShape::Box, 1.0f, kNoPolygon, {12, 18}},  // 17
    {GoodsShape::Box, 1.0f, kNoPolygon, {16, 16}},  // 18
    {GoodsShape::Box, 1.0f, kNoPolygon, {20, 14}},  // 19
    {GoodsShape::Box, 1.0f, kNoPolygon, {14, 14}},  // 20
}};

// clang-format off
constexpr std::array<MetreOutline, 5> kPhonePolygons = {{
    {6, {{{-0.03125f, 0.253125f}, {-0.165625f, 0.2f}, {-0.228125f, -0.08125f}, {-0.196875f, -0.24375f}, {0.228125f, -0.209375f}, {0.178125f, 0.240625f}}}},  // A
    {6, {{{0.059375f, 0.246875f}, {-0.196875f, 0.190625f}, {-0.2375f, -0.0375f}, {-0.225f, -0.2375f}, {0.25f, -0.23125f}, {0.209375f, 0.240625f}}}},  // B
    {6, {{{-0.125f, 0.259375f}, {-0.25f, 0.053125f}, {-0.08125f, -0.246875f}, {0.25f, -0.240625f}, {0.23125f, 0.13125f}, {0.065625f, 0.24375f}}}},  // C
    {5, {{{-0.225f, 0.234375f}, {-0.246875f, -0.1875f}, {-0.178125f, -0.23125f}, {0.234375f, -0.1875f}, {0.19375f, 0.246875f}}}},  // D
    {8, {{{-0.125f, 0.1875f}, {-0.234375f, 0.08125f}, {-0.23125f, -0.10625f}, {-0.11875f, -0.1875f}, {0.159375f, -0.16875f}, {0.246875f, -0.090625f}, {0.25f, 0.09375f}, {0.115625f, 0.190625f}}}},  // E
}};
// The tablet outlines are separate vertex lists, not scaled from the phone ones. Their vertex
// counts can differ: B has 7 here against 6 on a phone.
constexpr std::array<MetreOutline, 5> kTabletPolygons = {{
    {6, {{{0.0125f, 0.521875f}, {-0.3125f, 0.41875f}, {-0.53125f, -0.128125f}, {-0.50625f, -0.496875f}, {0.509375f, -0.428125f}, {0.39375f, 0.503125f}}}},  // A
    {7, {{{0.121875f, 0.503125f}, {-0.390625f, 0.40625f}, {-0.528125f, -0.253125f}, {-0.465625f, -0.50625f}, {0.484375f, -0.5125f}, {0.534375f, 0.078125f}, {0.378125f, 0.525f}}}},  // B
    {5, {{{-0.290625f, 0.525f}, {-0.515625f, 0.115625f}, {-0.153125f, -0.528125f}, {0.51875f, -0.5f}, {0.415625f, 0.375f}}}},  // C
    {5, {{{-0.428125f, 0.51875f}, {-0.525f, -0.33125f}, {-0.278125f, -0.525f}, {0.53125f, -0.38125f}, {0.390625f, 0.534375f}}}},  // D
    {8, {{{-0.271875f, 0.384375f}, {-0.5125f, 0.215625f}, {-0.50625f, -0.225f}, {-0.28125f, -0.378125f}, {0.35f, -0.39375f}, {0.534375f, -0.203125f}, {0.521875f, 0.215625f}, {0.234375f, 0.409375f}}}},  // E
}};

// The shelf plank is one four-vertex outline in metres for each device kind. shelfOutline picks
// one by the tablet flag.
constexpr MetreOutline kPhoneShelf{4, {{{-2.375f, 2.621875f}, {-2.40625f, 2.23125f}, {2.384375f, 1.4f}, {2.409375f, 1.778125f}}}};
constexpr MetreOutline kTabletShelf{4, {{{-4.771875f, 5.24375f}, {-4.85625f, 4.534375f}, {4.803125f, 2.8f}, {4.88125f, 3.5625f}}}};
// clang-format on

constexpr std::array<RewardKind, 2> kRewardKinds = {{
    {"reward.png", kRewardTag, 2, 20},
    {"reward2.png", kBigRewardTag, 5, 28},
}};

// The single factor every size function below multiplies by.
double deviceScale(bool tablet) { return tablet ? 2 : 1; }

}  // namespace

// For example, type 2 on a tablet turns the phone's {20, 12} into {40, 24}.
CGSize goodsSize(int type, bool tablet) {
    const CGSize phone = goodsKind(type).size;
    return {phone.width * deviceScale(tablet), phone.height * deviceScale(tablet)};
}

double rewardDiameter(int type, bool tablet) { return rewardKind(type).diameter * deviceScale(tablet); }

CGSize shelfSize(bool tablet) { return {kShelfSize.width * deviceScale(tablet), kShelfSize.height * deviceScale(tablet)}; }

double plainGoodsSize(bool tablet) { return kPlainGoodsSide * deviceScale(tablet); }

// Type 0, the plain goods type, is not a goods type here and has no entry in kGoodsKinds.
bool isGoodsType(int type) { return type >= 1 && type <= VGT_TYPES_N; }

// Type 1 reads slot 0 and type 20 reads slot 19; type 0 would ask for an index that wraps to a
// huge size_t and throw.
const GoodsKind& goodsKind(int type) { return kGoodsKinds.at(static_cast<size_t>(type - 1)); }

// The number is not checked, so type 7 gives "goods7.png" and so would any other int.
std::string goodsImage(int type) { return "goods" + std::to_string(type) + ".png"; }

const MetreOutline& goodsPolygon(int polygon, bool tablet) {
    return (tablet ? kTabletPolygons : kPhonePolygons).at(static_cast<size_t>(polygon));
}

bool isRewardType(int type) { return type == 1 || type == 2; }

// Type 1 is the two-coin kind tagged kRewardTag, and type 2 the five-coin kind tagged
// kBigRewardTag.
const RewardKind& rewardKind(int type) { return kRewardKinds.at(static_cast<size_t>(type - 1)); }

// Searches both kinds in a line, so kRewardTag pays 2 and kBigRewardTag pays 5.
int32_t rewardCoinsForTag(int64_t tag) {
    for (const RewardKind& kind : kRewardKinds)
        if (kind.tag == tag) return kind.coins;
    return 0;
}

// Returned by reference to a constant, so the outline outlives any caller.
const MetreOutline& shelfOutline(bool tablet) { return tablet ? kTabletShelf : kPhoneShelf; }
