#pragma once
// The director's statistics labels: three character-map labels in the lower
// left corner showing the draw calls (top), the seconds per frame and the
// frame rate (bottom), cut from the statistics digits the engine carries.
//
// installDirectorStatsDisplay() gives the director the factory that builds
// them; call it before the director gets its view.

#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/CCDeviceKind.h"
#include "engine/core/CCDirectorStats.h"
#include "platform/foundation/Ref.h"

class CCLabelAtlas;

// The key of the digits' texture in the texture cache.
inline constexpr const char* kCCStatsTextureKey = "cc_fps_images";

// The PNG bytes of the digits for a device kind: the high-resolution image on
// high-resolution tablets and phones, the standard one elsewhere.
std::span<const uint8_t> getFPSImageData(CCDeviceKind kind = runningDeviceKind());

class CCDirectorStatsDisplay : public CCDirectorStatsLabels {
public:
    // Builds the labels on a fresh texture of the digits; nothing when the
    // digits cannot be decoded or uploaded.
    static std::unique_ptr<CCDirectorStatsLabels> create();

    CCDirectorStatsDisplay(CCLabelAtlas* frameRate, CCLabelAtlas* secondsPerFrame, CCLabelAtlas* drawCalls);
    ~CCDirectorStatsDisplay() override;

    void update(double secondsPerFrame, double frameRate, uint64_t drawCalls) override;
    void visit() override;

    CCLabelAtlas* frameRateLabel() const { return frameRate_.get(); }
    CCLabelAtlas* secondsPerFrameLabel() const { return secondsPerFrame_.get(); }
    CCLabelAtlas* drawCallsLabel() const { return drawCalls_.get(); }

private:
    Ref<CCLabelAtlas> frameRate_;
    Ref<CCLabelAtlas> secondsPerFrame_;
    Ref<CCLabelAtlas> drawCalls_;
};

void installDirectorStatsDisplay();
