#pragma once
// The window of key points that the terrain draws around the camera: from an
// eighth of a window width left of the screen's left edge to two window widths
// right of it (both divided by the layer's scale), the fill's outline closed
// down to y = 0, and the textured border along its top.

#include <vector>

#include "game/world/BoundedTable.h"
#include "game/world/TexturedVertex.h"

inline constexpr int kHillStripCapacity = 4000;

struct TerrainWindow {
    int from = 0;
    int to = 0;
    // The window of the last rebuild; -1 before the first.
    int previousFrom = -1;
    int previousTo = -1;
};

// Moves the window for the screen's left edge at offsetX. Answers true when
// the terrain must be rebuilt, remembering the new window as the one built;
// false when it spans a single key point or has not changed.
bool moveTerrainWindow(TerrainWindow& window, const BoundedTable<CGPoint>& keyPoints, double offsetX,
                       double windowWidth, double scale);

// The fill's outline: the window's key points, closed down to y = 0 at each
// end that is off the ground line.
std::vector<CGPoint> terrainFillOutline(const BoundedTable<CGPoint>& keyPoints, const TerrainWindow& window);

// The height on the screen (window points from the bottom) below which the
// window's fill covers the whole screen's width, for the layer at the position
// and scale on a screen of the width: the lowest point of the terrain's top on
// the screen. 0 when the fill covers no such band: it does not reach across
// the screen, or the screen shows what lies below the fill's bottom.
double terrainCoverLine(const BoundedTable<CGPoint>& keyPoints, const TerrainWindow& window, CGPoint layerPosition,
                        double scale, double screenWidth);

// The border along the window's segments above y = 0 (no closing joint);
// stripeWidth is the stripes' content width in whole points.
void buildHillBorderStrip(const BoundedTable<CGPoint>& keyPoints, const TerrainWindow& window, float borderWidth,
                          float stripeWidth, BoundedTable<TexturedVertex>& strip);
