#pragma once
// Where a picture goes in a larger or smaller area when it is scaled to fit
// with its aspect kept: centred, with bars on two sides (letterboxing). The
// window uses it to show the frame and to map the pointer back into it.

#include "platform/foundation/Geometry.h"

// The picture's rectangle in the area, in the area's units from its top-left
// corner, rounded to whole units; empty when either size is empty.
CGRect letterboxRect(CGSize picture, CGSize area);

// A point of the area as a point of the picture, scaled to `pictureSize`
// (top-left origin); false when the point lies in a bar. `clamped` moves
// points in the bars to the picture's nearest edge instead.
bool letterboxPoint(CGPoint areaPoint, const CGRect& placed, CGSize pictureSize, CGPoint& picturePoint,
                    bool clamped = false);

// A window for a picture `points` in size: the largest whole number of times
// it fits the screen (1440x960 for 480x320 on 1920x1080), or, when it does
// not fit once, scaled down with its aspect kept. `scale` is the window's
// pixels per point; a screen of unknown size gives the picture once over.
struct WindowFit {
    double scale = 1;
    CGSize size;
};
WindowFit fitWindowToScreen(CGSize points, CGSize screen);
