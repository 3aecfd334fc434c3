/*
 * Turns a fixed list of ground points into a chain of two-sided edges on the given static body,
 * choosing the tablet or phone list. The points are in metres and are moved by the centre before
 * use.
 */
#include "game/screens/TitleGround.h"

#include <box2d/b2_body.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>

#include <span>

namespace {

struct GroundPoint {
    float x, y;
};

constexpr GroundPoint kTabletGround[] = {
    {-31.915625f, 11.834375f}, {-31.89375f, -3.35625f},  {-16.128124f, -3.284375f}, {-14.91875f, -3.3875f},
    {-12.984375f, -3.728125f}, {-11.215625f, -4.275f},   {-9.465625f, -4.765625f},  {-7.68125f, -5.328125f},
    {-6.11875f, -5.734375f},   {-4.578125f, -5.9625f},   {-3.203125f, -6.03125f},   {-1.6f, -5.759375f},
    {0.146875f, -5.315625f},   {1.7375f, -4.85f},        {3.325f, -4.590625f},      {5.559375f, -4.04375f},
    {7.965625f, -3.590625f},   {10.509375f, -3.146875f}, {12.953125f, -2.909375f},  {14.86875f, -2.79375f},
    {16.284374f, -2.98125f},   {31.909374f, -3.15f},     {31.9f, 11.91875f},
};

constexpr GroundPoint kPhoneGround[] = {
    {-17.678125f, 4.896875f}, {-17.675f, -1.465625f},  {-8.93125f, -1.66875f},  {-8.025f, -1.74375f},
    {-6.825f, -1.959375f},    {-5.565625f, -2.225f},   {-4.125f, -2.546875f},   {-2.9125f, -2.784375f},
    {-1.703125f, -2.865625f}, {-0.53125f, -2.690625f}, {0.821875f, -2.375f},    {2.096875f, -2.128125f},
    {3.803125f, -1.815625f},  {5.35625f, -1.590625f},  {6.659375f, -1.478125f}, {7.921875f, -1.440625f},
    {8.878125f, -1.528125f},  {17.690624f, -1.4875f},  {17.7f, 4.90625f},
};

}  // namespace

void addTitleGround(b2Body* ground, const b2Vec2& centre, bool tablet) {
    // Both tables are fixed arrays, so the span carries their lengths.
    const std::span<const GroundPoint> points =
        tablet ? std::span<const GroundPoint>(kTabletGround) : std::span<const GroundPoint>(kPhoneGround);
    // n points give n-1 edges: 22 on a tablet and 18 on a phone. Writing the test as i + 1 < size
    // avoids unsigned underflow, so an empty or one-point list adds no edges.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        b2EdgeShape edge;
        // Two-sided edges collide from both sides.
        edge.SetTwoSided(centre + b2Vec2(points[i].x, points[i].y), centre + b2Vec2(points[i + 1].x, points[i + 1].y));
        ground->CreateFixture(&edge, 0.0f);
    }
}
