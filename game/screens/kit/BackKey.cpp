/*
 * Answers the back key by walking the running scene's node tree. A scene in transition takes the
 * key without acting on it. Otherwise a showing alert is dismissed first, then the topmost
 * BackKeyScreen acts, and only after that does the stored fallback get the scene. The fallback
 * lives in a function-local static that the setter and the press both use.
 */
#include "game/screens/kit/BackKey.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/actions/CCTransitionScene.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "game/screens/kit/AlertView.h"

namespace {

std::function<bool(CCScene*)>& backKeyFallback() {
    static std::function<bool(CCScene*)> fallback;
    return fallback;
}

// The nodes of the tree in drawing order (children by z, then arrival), so
// the last match is the one drawn on top.
template <class Wanted>
Wanted* topmost(CCNode* node) {
    Wanted* found = dynamic_cast<Wanted*>(node);
    CCArray* children = node->children();
    if (!children) return found;
    std::vector<CCNode*> ordered;
    for (CCNode* child : children->objectsAs<CCNode>()) ordered.push_back(child);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const CCNode* a, const CCNode* b) { return a->zOrder() < b->zOrder(); });
    for (CCNode* child : ordered)
        if (Wanted* deeper = topmost<Wanted>(child)) found = deeper;
    return found;
}

}  // namespace

bool pressBackOnRunningScene() {
    CCScene* scene = CCDirector::sharedDirector()->runningScene();
    // Returning true while the scene is being replaced counts the key as used, although nothing
    // acts on it.
    if (!scene || dynamic_cast<CCTransitionScene*>(scene)) return true;
    if (AlertView* alert = topmost<AlertView>(scene); alert && alert->isShowing()) {
        alert->dismissWithClickedButtonIndex(-1, false);
        return true;
    }
    if (BackKeyScreen* screen = topmost<BackKeyScreen>(scene)) return screen->actionBack();
    const std::function<bool(CCScene*)>& fallback = backKeyFallback();
    return fallback && fallback(scene);
}

void setBackKeyFallback(std::function<bool(CCScene*)> fallback) { backKeyFallback() = std::move(fallback); }
