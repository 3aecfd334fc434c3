#pragma once
// The level's backdrop: the still sky and, in front of it, the hills, which
// drift with a twenty-fifth of the camera's travel. Both lie a texel to a
// pixel and are sampled nearest.

#include <vector>

#include "platform/foundation/Geometry.h"

class CCParallaxNode;

// Of the hills image's 128 points of height, the lowest that are opaque
// across its whole width (the art's): the sky behind them never shows.
inline constexpr double kHillsOpaqueHeight = 55;

// A band of screen rows, in points from the screen's bottom.
struct SkyRows {
    double from = 0;
    double to = 0;
    friend bool operator==(const SkyRows&, const SkyRows&) = default;
};

// The sky's rows drawn: those of a sky of that height below and above the
// hills' opaque band, whose bottom lies at hillsBottom.
std::vector<SkyRows> visibleSkyRows(double skyHeight, double hillsBottom);

// The sky, drawn as its visible rows, and the hills, lifted by 15 % of the
// screen's height on tablets. A missing image leaves its layer out.
CCParallaxNode* levelBackdrop(CGSize screen, bool tablet);
