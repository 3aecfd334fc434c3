/*
 * Collects layers into a list of references and switches which of them is the multiplexer's child.
 * Both public init paths convert their input to that list and share initWithLayerList, which shows
 * index 0 if it is there. enabledLayer_ is the index last shown. A null or out-of-range entry
 * means no layer is held at that index. Switching removes the current child with cleanup before
 * adding the chosen one.
 */
#include "engine/core/CCLayerMultiplex.h"

#include "engine/core/CCArray.h"
#include "platform/foundation/EngineException.h"
#include "platform/foundation/Log.h"

CCLayerMultiplex* CCLayerMultiplex::layerWithArray(const CCArray* layers) {
    return createAutoreleased<CCLayerMultiplex>([&](CCLayerMultiplex* m) { return m->initWithArray(layers); });
}

CCLayerMultiplex* CCLayerMultiplex::layerWithLayers(std::initializer_list<CCLayer*> layers) {
    return createAutoreleased<CCLayerMultiplex>([&](CCLayerMultiplex* m) { return m->initWithLayers(layers); });
}

bool CCLayerMultiplex::initWithArray(const CCArray* layers) {
    std::vector<Ref<CCLayer>> list;
    for (Object* object : *layers) {
        // The cast is checked; engineAssert covers any object that is not a layer.
        auto* layer = dynamic_cast<CCLayer*>(object);
        engineAssert(layer != nullptr, "CCLayerMultiplex holds layers only");
        list.emplace_back(layer);
    }
    return initWithLayerList(std::move(list));
}

bool CCLayerMultiplex::initWithLayers(std::initializer_list<CCLayer*> layers) {
    std::vector<Ref<CCLayer>> list;
    for (CCLayer* layer : layers) {
        // The list stops at the first null, so later entries are dropped. For example, {a,
        // nullptr, b} keeps only a.
        if (!layer) break;
        list.emplace_back(layer);
    }
    return initWithLayerList(std::move(list));
}

bool CCLayerMultiplex::initWithLayerList(std::vector<Ref<CCLayer>> layers) {
    // The base init runs first, giving the multiplexer the window size.
    if (!CCLayer::init()) return false;
    layers_ = std::move(layers);
    enabledLayer_ = 0;
    // An empty list or a null first entry leaves the multiplexer with no child, while
    // enabledLayer_ stays 0.
    if (holdsLayer(0)) addChild(layers_[0]);
    return true;
}

// The bounds check comes before indexing. The result is false both past the end and for a given-up
// entry.
bool CCLayerMultiplex::holdsLayer(uint32_t index) const { return index < layers_.size() && layers_[index]; }

void CCLayerMultiplex::switchTo(uint32_t index) {
    if (!holdsLayer(index)) {
        systemLog("CCLayerMultiplex: no layer %u to switch to", index);
        return;
    }
    // Switching to the layer already shown removes it with cleanup and adds it back.
    if (holdsLayer(enabledLayer_)) removeChild(layers_[enabledLayer_], true);
    showLayer(index);
}

void CCLayerMultiplex::switchToAndReleaseMe(uint32_t index) {
    // The shown index is refused too, with the same message.
    if (!holdsLayer(index) || index == enabledLayer_) {
        systemLog("CCLayerMultiplex: no layer %u to switch to", index);
        return;
    }
    if (holdsLayer(enabledLayer_)) {
        removeChild(layers_[enabledLayer_], true);
        // Once the entry is null, holdsLayer is false for this index from now on.
        layers_[enabledLayer_] = nullptr;
    }
    showLayer(index);
}

void CCLayerMultiplex::showLayer(uint32_t index) {
    enabledLayer_ = index;
    // addChild keeps the layer's own z-order and tag. If the multiplexer is running, the layer
    // enters at once.
    addChild(layers_[index]);
}
