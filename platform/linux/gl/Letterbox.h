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

// A window for a frame of `frame` pixels: that size, or scaled down with its
// aspect kept to fit in 90% of the screen (room for the window's frame).
CGSize fitWindowToScreen(CGSize frame, CGSize screen);
