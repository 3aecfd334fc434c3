#pragma once
// CCLayerMultiplex: holds several layers and shows one of them at a time as
// its only child, the first one to begin with. Switching removes the layer
// shown with cleanup (its actions and timers end for good) and adds the chosen
// one; switching to a layer that is not there (an index past the end, or a
// layer given up by switchToAndReleaseMe) is ignored.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/core/CCLayer.h"
#include "platform/foundation/Ref.h"

class CCArray;

class CCLayerMultiplex : public CCLayer {
public:
    static CCLayerMultiplex* layerWithArray(const CCArray* layers);
    // The layers up to the first null entry.
    static CCLayerMultiplex* layerWithLayers(std::initializer_list<CCLayer*> layers);

    // Every object of the array must be a CCLayer.
    virtual bool initWithArray(const CCArray* layers);
    virtual bool initWithLayers(std::initializer_list<CCLayer*> layers);
    const char* className() const override { return "CCLayerMultiplex"; }

    virtual void switchTo(uint32_t index);
    // Also gives up the layer shown: its place stays empty.
    virtual void switchToAndReleaseMe(uint32_t index);

    uint32_t enabledLayer() const { return enabledLayer_; }
    // The layers by index; a given-up layer's place is null.
    const std::vector<Ref<CCLayer>>& layers() const { return layers_; }

private:
    bool initWithLayerList(std::vector<Ref<CCLayer>> layers);
    // Whether index names a layer that is still held.
    bool holdsLayer(uint32_t index) const;
    void showLayer(uint32_t index);

    uint32_t enabledLayer_ = 0;
    std::vector<Ref<CCLayer>> layers_;
};
