#pragma once
// The garage's scene: the garage layer is its only child.

#include "engine/core/CCScene.h"

class PurchaseLayer;

class PurchaseScene : public CCScene {
public:
    static PurchaseScene* node();
    const char* className() const override { return "PurchaseScene"; }
    bool init() override;
    PurchaseLayer* layer() const { return layer_; }
    void setLayer(PurchaseLayer* layer) { layer_ = layer; }

private:
    PurchaseLayer* layer_ = nullptr;  // the scene's child
};
