#pragma once
// What a node's visit asks of the grid effect attached to it.
//
// While a node's grid is active, the visit calls beforeDraw() right after
// pushing the model-view matrix and afterDraw() with the node once the node and
// its children have drawn; the node's camera is skipped meanwhile. Grid
// effects implement this interface; CCNullGrid is the grid that never takes
// part in a visit.

#include "platform/foundation/Object.h"

class CCNode;

class CCGridHook : public Object {
public:
    virtual bool active() const = 0;
    virtual void beforeDraw() = 0;
    virtual void afterDraw(CCNode* target) = 0;
};

class CCNullGrid final : public CCGridHook {
public:
    const char* className() const override { return "CCNullGrid"; }
    bool active() const override { return false; }
    void beforeDraw() override {}
    void afterDraw(CCNode*) override {}
};
