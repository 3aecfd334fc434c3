#pragma once
// Points ↔ pixels by the process-wide content scale factor (pixels per point).

#include "platform/foundation/Geometry.h"

CGRect CCRectPixelsToPoints(CGRect rect);
CGRect CCRectPointsToPixels(CGRect rect);
CGSize CCSizePixelsToPoints(CGSize size);
CGSize CCSizePointsToPixels(CGSize size);
CGPoint CCPointPixelsToPoints(CGPoint point);
CGPoint CCPointPointsToPixels(CGPoint point);
