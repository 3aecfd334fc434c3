#pragma once
// Immediate-mode drawing of outlines in one colour, for overlays such as the
// HUD's route line. The state (program, uniform locations, draw colour) is
// process-wide and belongs to the GL thread. Callers set the GL line width
// themselves; these functions leave it as it is.

#include <cstdint>

#include "platform/foundation/Geometry.h"

// Fetches and retains the plain-colour program on first use.
void drawingPrimitivesLazyInit();
// Releases the program; the next draw fetches it again.
void drawingPrimitivesFree();

// The colour of the following draws; opaque white until set.
void setDrawColor(float r, float g, float b, float a);

// Draws the points as a line loop when closed, else as a line strip, in the
// current model-view space.
void drawPolygonOutline(const CGPoint* points, uint32_t count, bool closed);
