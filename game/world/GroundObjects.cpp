#include "game/world/GroundObjects.h"

#include <cmath>

#include "game/world/GameRandom.h"

namespace {

constexpr int kTreeCount = 24;
constexpr int kSignCount = 5;
constexpr int kBackZ = -20;
constexpr int kFrontZ = -5;

// True with a chance of 1 in `in`, by one draw.
bool oneIn(uint32_t in) { return gameRandomNext() % in == 1; }

// The chance of a 5-coin reward is 1 in 2 (60 - level / 3): 1 in 120 at
// level 1, 1 in 80 at level 60. A level past 179 would leave no chance.
uint32_t bigRewardOdds(int level) {
    const int odds = 2 * (60 - level / 3);
    return odds > 0 ? static_cast<uint32_t>(odds) : 0;
}

// A height step (1, 2 or 3 half steps) and then maybe one of the two rewards
// at that height above the point, moved sideways by `sideways`.
void placeReward(std::vector<GroundObject>& placed, CGPoint point, double sideways, int objectStep, int level) {
    const uint32_t height = (gameRandomNext() % 3 + 1) * static_cast<uint32_t>(objectStep) / 2;
    const CGPoint at{point.x + sideways, point.y + height};
    if (oneIn(16)) {
        placed.push_back({GroundObjectKind::Reward, 1, at, 0});
        return;
    }
    const uint32_t draw = gameRandomNext();
    const uint32_t odds = bigRewardOdds(level);
    if (odds > 0 && draw % odds == 1) placed.push_back({GroundObjectKind::Reward, 2, at, 0});
}

// A tree's z: behind the fill's neighbours (-20) on an odd draw, else -5.
int treeZ() { return gameRandomNext() % 2 == 1 ? kBackZ : kFrontZ; }

}  // namespace

std::vector<GroundObject> groundObjectPlacements(const BoundedTable<CGPoint>& keyPoints, int objectStep, int level) {
    std::vector<GroundObject> placed;
    for (int i = 1; i < keyPoints.count(); ++i) {
        const CGPoint a = keyPoints[i - 1];
        const CGPoint b = keyPoints[i];
        if (!(b.x > a.x) || !(a.y > 0 || b.y > 0)) continue;
        const int n = static_cast<int>(std::trunc(b.x - a.x)) / objectStep;
        if (n < 1) continue;
        const double stepX = static_cast<float>((b.x - a.x) / n);
        const double stepY = static_cast<float>((b.y - a.y) / n);
        for (int j = 0; j < n; ++j) {
            const CGPoint ground{a.x + j * stepX, a.y + j * stepY};
            placeReward(placed, ground, objectStep, objectStep, level);
            if (oneIn(16)) {
                const int number = static_cast<int>(gameRandomNext() % kTreeCount) + 1;
                placed.push_back({GroundObjectKind::Tree, number, ground, treeZ()});
            }
            if (oneIn(128)) {
                const int number = static_cast<int>(gameRandomNext() % kSignCount) + 1;
                placed.push_back({GroundObjectKind::Sign, number, ground, kBackZ});
            }
        }
    }
    return placed;
}

std::vector<GroundObject> moduleObjectPlacements(const ModuleShape& module, int objectStep, int level) {
    std::vector<GroundObject> placed;
    const size_t n = module.edges.size();
    for (size_t k = 0; k < n; ++k) {
        const EdgeInMetres& edge = module.edges[k];
        if (!((edge.end.x - edge.start.x) * kPointsPerMetre > static_cast<float>(objectStep))) continue;
        const CGPoint from = module.outline[k];
        const CGPoint to = module.outline[(k + 1) % n];
        const CGPoint middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
        if (oneIn(16)) {
            const int number = 8 + static_cast<int>(gameRandomNext() % 8);
            placed.push_back({GroundObjectKind::Tree, number, middle, treeZ()});
        }
        placeReward(placed, middle, 0, objectStep, level);
    }
    return placed;
}

FixedSignPlaces fixedSignPlaces(const BoundedTable<CGPoint>& keyPoints, float groundMaxX, double windowWidth) {
    const double startY = keyPoints.empty() ? 0 : keyPoints[0].y;
    const double endY = keyPoints.empty() ? 0 : keyPoints.back().y;
    return {{0.43 * windowWidth, startY}, {groundMaxX, endY}};
}
