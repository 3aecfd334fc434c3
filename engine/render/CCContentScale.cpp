/*
 * Converts between points and pixels by dividing or multiplying each coordinate by the global
 * content scale factor; rectangles convert their origin and size separately.
 */
#include "engine/render/CCContentScale.h"

#include "engine/core/CCDirector.h"

namespace {

// Fetched on every call, so conversions follow any change to the factor.
double scale() { return globalContentScaleFactor(); }

}  // namespace

CGPoint CCPointPixelsToPoints(CGPoint p) { return {p.x / scale(), p.y / scale()}; }
CGPoint CCPointPointsToPixels(CGPoint p) { return {p.x * scale(), p.y * scale()}; }
CGSize CCSizePixelsToPoints(CGSize s) { return {s.width / scale(), s.height / scale()}; }
CGSize CCSizePointsToPixels(CGSize s) { return {s.width * scale(), s.height * scale()}; }
CGRect CCRectPixelsToPoints(CGRect r) { return {CCPointPixelsToPoints(r.origin), CCSizePixelsToPoints(r.size)}; }
CGRect CCRectPointsToPixels(CGRect r) { return {CCPointPointsToPixels(r.origin), CCSizePointsToPixels(r.size)}; }
