#pragma once
// What a player sees on a screen, as the layout test judges it: the elements
// (menu items, labels, sprites; each with what it carries), where each is
// drawn on the screen, and how far a label's text stands out from what is
// behind it in the drawn pixels (the WCAG contrast ratio of relative
// luminances, 1 to 21).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/core/CCLayerColor.h"
#include "engine/core/CCNode.h"
#include "engine/core/CCRGBAProtocol.h"
#include "engine/nodes/CCMenuItem.h"
#include "engine/nodes/CCParticleSystem.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTextureCache.h"
#include "game/screens/level/mainSceneGround.h"
#include "game/screens/level/mainSceneHud.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/world/Box2DSprite.h"
#include "platform/linux/gl/HeadlessGLDisplay.h"

// The box a node's content covers on the screen, in points, rotation included.
inline CGRect boundsOnScreen(CCNode* node) {
    const CGSize size = node->contentSize();
    double left = 1e9, bottom = 1e9, right = -1e9, top = -1e9;
    for (CGPoint corner : {CGPoint{0, 0}, CGPoint{size.width, 0}, CGPoint{0, size.height},
                           CGPoint{size.width, size.height}}) {
        const CGPoint at = node->convertToWorldSpace(corner);
        left = std::min(left, at.x);
        right = std::max(right, at.x);
        bottom = std::min(bottom, at.y);
        top = std::max(top, at.y);
    }
    return {{left, bottom}, {right - left, top - bottom}};
}

// Whether the boxes share more than a sliver (half a point) of area.
inline bool overlap(const CGRect& a, const CGRect& b) {
    constexpr double kSliver = 0.5;
    return a.origin.x + kSliver < b.origin.x + b.size.width && b.origin.x + kSliver < a.origin.x + a.size.width &&
           a.origin.y + kSliver < b.origin.y + b.size.height && b.origin.y + kSliver < a.origin.y + a.size.height;
}

inline bool inside(const CGRect& a, const CGRect& screen) {
    constexpr double kSliver = 0.5;
    return a.origin.x >= screen.origin.x - kSliver && a.origin.y >= screen.origin.y - kSliver &&
           a.origin.x + a.size.width <= screen.origin.x + screen.size.width + kSliver &&
           a.origin.y + a.size.height <= screen.origin.y + screen.size.height + kSliver;
}

struct ScreenElement {
    CCNode* node;
    CGRect box;
    std::string name;
    // A backdrop covers the whole screen: everything else lies on it.
    bool backdrop = false;
    // Drawn before a backdrop: that backdrop decides what shows of it (the
    // garage frame over its wall and products).
    bool underCover = false;
    // A HUD pop-up: over the level wherever the coins were won or lost.
    bool popup = false;
    // Part of the HUD's own display (boards, route, notices, control buttons),
    // or of a menu it opened over the level (pause, level end).
    bool hudPart = false;
    bool levelMenu = false;
};

// The image file of each texture in the cache, found through the keys the
// cache lists in its description.
inline std::map<const CCTexture2D*, std::string> textureFiles() {
    std::map<const CCTexture2D*, std::string> files;
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    const std::string listed = cache->description();
    for (std::size_t open = listed.find("\n    \""); open != std::string::npos;
         open = listed.find("\n    \"", open + 1)) {
        const std::size_t start = open + 6;
        const std::string key = listed.substr(start, listed.find('"', start) - start);
        if (const CCTexture2D* texture = cache->textureForKey(key))
            files[texture] = key.substr(key.find_last_of('/') + 1);
    }
    return files;
}

inline std::string describe(CCNode* node, const std::map<const CCTexture2D*, std::string>& files) {
    if (auto* sprite = dynamic_cast<CCSprite*>(node); sprite && !dynamic_cast<CCLabelTTF*>(node)) {
        const auto file = files.find(sprite->texture());
        if (file != files.end()) return file->second;
    }
    if (auto* label = dynamic_cast<CCLabelTTF*>(node)) return "label \"" + label->string() + "\"";
    if (auto* item = dynamic_cast<CCMenuItem*>(node)) {
        if (CCArray* children = item->children())
            for (CCNode* child : children->objectsAs<CCNode>())
                if (auto* label = dynamic_cast<CCLabelTTF*>(child); label && !label->string().empty())
                    return "button \"" + label->string() + "\"";
        return "button";
    }
    return node->className();
}

// Whether `above`, drawn after `below`, lies on it by design: text on an
// image (a plate, a board, a backing), an icon on a board, a lock on the
// button it locks, the page marker on its dot, the route marker on its board,
// the steering choices on their panel, a promotion button on its plate. The
// last level's stamp and notice overlap where the level end puts them.
inline bool carries(const ScreenElement& below, const ScreenElement& above) {
    const bool belowIsImage = dynamic_cast<CCSprite*>(below.node) && !dynamic_cast<CCLabelTTF*>(below.node);
    const bool aboveIsButton = dynamic_cast<CCMenuItem*>(above.node) != nullptr;
    const bool belowIsButton = dynamic_cast<CCMenuItem*>(below.node) != nullptr;
    if (belowIsImage && dynamic_cast<CCLabelTTF*>(above.node)) return true;
    if (below.name == "board2.png") return above.name == "yellowstarbig.png";
    if (above.name == "lock.png" || above.name == "small_dot.png") return belowIsButton;
    if (below.name == "progress_board.png") return above.name == "progress_truck.png";
    if (below.name == "choose_steer.png") return aboveIsButton;
    if (below.name == "adbg.png") return aboveIsButton;
    if (above.name == "adbg.png") return belowIsButton;
    return below.name == "mission_completed.png" && above.name == "goodjob.png";
}

class ScreenElements {
public:
    explicit ScreenElements(CCNode* root, CGSize window) : window_(window) { walk(root, Place::kScreen); }
    const std::vector<ScreenElement>& elements() const { return elements_; }
    const std::vector<CCLabelTTF*>& labels() const { return labels_; }

private:
    enum class Place { kScreen, kHud, kLevelMenu };

    void walk(CCNode* node, Place place) {
        if (!node->visible()) return;
        // The level's world scrolls under the HUD: it is what the HUD is over.
        // Physics sprites (the title's truck) belong to a world too.
        if (dynamic_cast<mainSceneLayer*>(node) || dynamic_cast<mainSceneGround*>(node) ||
            dynamic_cast<Box2DSprite*>(node))
            return;
        if (dynamic_cast<CCParticleSystem*>(node)) return;
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(node); rgba && rgba->displayedOpacity() == 0) return;
        const bool hudChild = node->parent() && dynamic_cast<mainSceneHud*>(node->parent());
        if (dynamic_cast<mainSceneHud*>(node)) place = Place::kHud;
        // The HUD opens its menus as colour layers over the level.
        if (hudChild && dynamic_cast<CCLayerColor*>(node)) place = Place::kLevelMenu;
        if (dynamic_cast<CCMenuItem*>(node) || dynamic_cast<CCSprite*>(node)) {
            const bool popup = hudChild && dynamic_cast<CCLabelTTF*>(node);
            add(node, popup, place == Place::kHud && !popup, place == Place::kLevelMenu);
            collectLabels(node);
            return;
        }
        if (CCArray* children = node->children())
            for (CCNode* child : children->objectsAs<CCNode>()) walk(child, place);
    }

    void add(CCNode* node, bool popup, bool hudPart, bool levelMenu) {
        ScreenElement element{node, boundsOnScreen(node), describe(node, files_)};
        element.popup = popup;
        element.hudPart = hudPart;
        element.levelMenu = levelMenu;
        element.backdrop =
            element.box.size.width >= window_.width - 1 && element.box.size.height >= window_.height - 1;
        if (element.backdrop)
            for (ScreenElement& below : elements_) below.underCover = true;
        elements_.push_back(element);
    }

    void collectLabels(CCNode* node) {
        if (!node->visible()) return;
        if (auto* label = dynamic_cast<CCLabelTTF*>(node);
            label && label->displayedOpacity() == 255 &&
            label->string().find_first_not_of(' ') != std::string::npos)
            labels_.push_back(label);
        if (CCArray* children = node->children())
            for (CCNode* child : children->objectsAs<CCNode>()) collectLabels(child);
    }

    CGSize window_;
    std::map<const CCTexture2D*, std::string> files_ = textureFiles();
    std::vector<ScreenElement> elements_;
    std::vector<CCLabelTTF*> labels_;
};

// Relative luminance of an sRGB colour (WCAG 2).
inline double relativeLuminance(const std::uint8_t* rgb) {
    auto linear = [](std::uint8_t c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2]);
}

inline double contrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The contrast of a label's text against what is behind it: `with` and
// `without` are the screen drawn with and without the label. Its text pixels
// are those the label changes most (at least nine tenths of its largest
// change, so the solid inside of the strokes, not their soft edges); each is
// compared with the same pixel drawn without the label, and the median ratio
// counts. A label that changes nothing has a ratio of 1.
inline double labelContrast(const FrameImage& with, const FrameImage& without, const CGRect& box, double scale) {
    const int left = std::max(0, static_cast<int>(std::floor(box.origin.x * scale)));
    const int right = std::min(with.width, static_cast<int>(std::ceil((box.origin.x + box.size.width) * scale)));
    const int top = std::max(0, with.height - static_cast<int>(std::ceil((box.origin.y + box.size.height) * scale)));
    const int bottom = std::min(with.height, with.height - static_cast<int>(std::floor(box.origin.y * scale)));
    struct Change {
        int change;
        double ratio;
    };
    std::vector<Change> changes;
    int largest = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * with.width + x) * 4;
            const std::uint8_t* a = &with.rgba[at];
            const std::uint8_t* b = &without.rgba[at];
            int change = 0;
            for (int c = 0; c < 3; ++c) change = std::max(change, std::abs(a[c] - b[c]));
            largest = std::max(largest, change);
            changes.push_back({change, contrastRatio(relativeLuminance(a), relativeLuminance(b))});
        }
    constexpr int kNoText = 8;
    if (largest < kNoText) return 1.0;
    std::vector<double> ratios;
    for (const Change& c : changes)
        if (c.change * 10 >= largest * 9) ratios.push_back(c.ratio);
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
    return ratios[ratios.size() / 2];
}
