#pragma once
// The statistics labels the director draws in the lower left corner: frame
// rate, seconds per frame and draw calls. A library above the core builds them
// (CCDirector::setStatsLabelsFactory); the director decides when they change.

#include <cstdint>

class CCDirectorStatsLabels {
public:
    virtual ~CCDirectorStatsLabels() = default;
    // New texts for the three labels.
    virtual void update(double secondsPerFrame, double frameRate, uint64_t drawCalls) = 0;
    // Draws the draw-call, frame-rate and seconds-per-frame labels, in this order.
    virtual void visit() = 0;
};
