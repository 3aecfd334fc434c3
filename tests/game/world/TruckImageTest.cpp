// The truck images draw the chassis where its fixtures are. The truck is drawn
// in front of the goods, so nothing of its image may stand above the bed's
// edge chain, where the goods lie; the bed is drawn right below the chain and
// the cab fills its polygon. Each truck, phone and tablet drawing.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "game/save/GameState.h"
#include "game/world/PhysicsConventions.h"
#include "game/world/SpritesFollowBodies.h"
#include "game/world/Truck.h"
#include "game/world/TruckModels.h"
#include "tests/game/world/GamePhysicsTest.h"
#include "tests/support/PixelTarget.h"

namespace {

using TruckImageTest = GamePhysicsTest;

// How far from an edge the pixels are read, in points: clear of its smoothing.
constexpr float kBeside = 2.0f;
constexpr std::array<float, 3> kAlongEdge = {0.25f, 0.5f, 0.75f};

MetrePoint lerp(MetrePoint a, MetrePoint b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// The unit normal of the edge a-b on the side of the point.
MetrePoint normalTowards(MetrePoint a, MetrePoint b, MetrePoint point) {
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    MetrePoint normal{-(b.y - a.y) / length, (b.x - a.x) / length};
    if (normal.x * (point.x - a.x) + normal.y * (point.y - a.y) < 0) normal = {-normal.x, -normal.y};
    return normal;
}

class DrawnTruck {
public:
    DrawnTruck(const Truck& truck, const GLPixelTarget& target) : truck_(truck), target_(target) {}

    // Whether the truck image covers the point (metres in the chassis frame).
    bool drawnAt(MetrePoint local, float pointsAside, MetrePoint normal) const {
        const float aside = metresFromPoints(pointsAside);
        const b2Vec2 at = truck_.body()->GetWorldPoint(b2Vec2(local.x + normal.x * aside, local.y + normal.y * aside));
        const CGPoint pixel = pointsFromMetres(at);
        return target_.pixel(static_cast<int>(std::floor(pixel.x)), static_cast<int>(std::floor(pixel.y))) !=
               std::array<int, 3>{0, 0, 0};
    }

private:
    const Truck& truck_;
    const GLPixelTarget& target_;
};

TEST_F(TruckImageTest, TheBedIsOpenAboveItsEdgeChainAndDrawnBelowItAndTheCabFillsItsPolygon) {
    struct Device {
        DeviceProfile profile;
        CGSize target;
    };
    for (const Device& device :
         {Device{DeviceProfile::phone(), {240, 160}}, Device{DeviceProfile::tablet(), {480, 320}}}) {
        const bool tablet = device.profile.idiom == kDeviceIdiomPad;
        for (int index = 0; index < kTruckModelCount; ++index) {
            SCOPED_TRACE(testing::Message() << (tablet ? "tablet" : "phone") << " truck " << index);
            useDevice(device.profile);
            GameState::sharedInstance()->setTruckindex(index);
            // At whole points, so the image's pixels meet the target's.
            Truck* truck = addTruck({device.target.width / 2, device.target.height / 2});
            ASSERT_NE(truck, nullptr);
            moveSpritesToBodies(*world);
            GLPixelTarget target(static_cast<int>(device.target.width), static_cast<int>(device.target.height), 1024);
            ASSERT_TRUE(target.complete());
            truck->visit();
            const DrawnTruck drawn(*truck, target);

            const ChassisShape& shape = chassisShape(truckModel(index).chassisType, tablet);
            const MetreOutline& chain = shape.edgeChain;
            // The middle of the bed's rim lies over the bed, on the goods' side of every edge.
            const MetrePoint rim = lerp(chain.points[0], chain.points[chain.count - 1], 0.5f);
            for (int edge = 0; edge + 1 < chain.count; ++edge) {
                const MetrePoint a = chain.points[edge], b = chain.points[edge + 1];
                const MetrePoint goodsSide = normalTowards(a, b, rim);
                for (float t : kAlongEdge) {
                    EXPECT_FALSE(drawn.drawnAt(lerp(a, b, t), kBeside, goodsSide)) << "over the goods, edge " << edge;
                    EXPECT_TRUE(drawn.drawnAt(lerp(a, b, t), -kBeside, goodsSide)) << "below the bed, edge " << edge;
                }
            }
            const MetreOutline& cab = shape.front;
            MetrePoint centre{0, 0};
            for (int i = 0; i < cab.count; ++i)
                centre = {centre.x + cab.points[i].x / cab.count, centre.y + cab.points[i].y / cab.count};
            for (int edge = 0; edge < cab.count; ++edge) {
                const MetrePoint a = cab.points[edge], b = cab.points[(edge + 1) % cab.count];
                for (float t : kAlongEdge)
                    EXPECT_TRUE(drawn.drawnAt(lerp(a, b, t), kBeside, normalTowards(a, b, centre)))
                        << "cab edge " << edge;
            }
        }
    }
}

}  // namespace
