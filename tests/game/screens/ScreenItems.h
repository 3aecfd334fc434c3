#pragma once
// Finding what a player sees on a screen: the menu item drawn from an image
// (its normal image shows that file's texture), the button that reads a text,
// and the items of a kind.

#include <string>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/core/CCNode.h"
#include "engine/nodes/CCMenuItemSprite.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTextureCache.h"
#include "game/screens/kit/ZoomButton.h"

// Every visible menu item under the node, in drawing order of the tree.
inline void visibleMenuItems(CCNode* node, std::vector<CCMenuItem*>& items) {
    if (!node || !node->visible()) return;
    if (auto* item = dynamic_cast<CCMenuItem*>(node)) {
        items.push_back(item);
        return;
    }
    if (CCArray* children = node->children())
        for (CCNode* child : children->objectsAs<CCNode>()) visibleMenuItems(child, items);
}

// The first visible item whose normal image is drawn from the file; null when none.
inline CCMenuItemSprite* itemShowing(CCNode* root, const std::string& image) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(image);
    std::vector<CCMenuItem*> items;
    visibleMenuItems(root, items);
    for (CCMenuItem* item : items) {
        auto* sprite = dynamic_cast<CCMenuItemSprite*>(item);
        auto* normal = sprite ? dynamic_cast<CCSprite*>(sprite->normalImage()) : nullptr;
        if (normal && texture && normal->texture() == texture) return sprite;
    }
    return nullptr;
}

// The first visible button whose label reads the text; null when none.
inline ZoomButton* buttonReading(CCNode* root, const std::string& text) {
    std::vector<CCMenuItem*> items;
    visibleMenuItems(root, items);
    for (CCMenuItem* item : items) {
        auto* button = dynamic_cast<ZoomButton*>(item);
        if (button && button->uplabel() && button->uplabel()->string() == text) return button;
    }
    return nullptr;
}

// The first node under the root, in tree order, of the class; null when none.
template <class T>
T* firstNodeOf(CCNode* root) {
    if (!root) return nullptr;
    if (auto* found = dynamic_cast<T*>(root)) return found;
    if (CCArray* children = root->children())
        for (CCNode* child : children->objectsAs<CCNode>())
            if (T* found = firstNodeOf<T>(child)) return found;
    return nullptr;
}
