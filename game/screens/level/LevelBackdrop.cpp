#include "game/screens/level/LevelBackdrop.h"

#include <algorithm>

#include "engine/core/CCParallaxNode.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

// How many times the hills' strip repeats side by side.
constexpr double kHillsRepeats = 512;
// How far the hills are lifted on a tablet, as a share of the screen's height.
constexpr double kTabletHillsLift = 0.15;

}  // namespace

std::vector<SkyRows> visibleSkyRows(double skyHeight, double hillsBottom) {
    std::vector<SkyRows> rows;
    const double below = std::clamp(hillsBottom, 0.0, skyHeight);
    const double above = std::clamp(hillsBottom + kHillsOpaqueHeight, 0.0, skyHeight);
    if (below > 0) rows.push_back({0, below});
    if (above < skyHeight) rows.push_back({above, skyHeight});
    return rows;
}

CCParallaxNode* levelBackdrop(CGSize screen, bool tablet) {
    CCParallaxNode* backdrop = CCParallaxNode::node();
    const double hillsBottom = tablet ? screen.height * kTabletHillsLift : 0;
    // The sky lies still, a texel to a pixel: nearest sampling draws the same
    // pixels as linear, reading one texel a pixel instead of four.
    if (CCTexture2D* sky = CCTextureCache::sharedTextureCache()->addImage("background_game.png")) {
        ccTexParams nearest{GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
        sky->setTexParameters(&nearest);
        const CGSize size = sky->contentSize();
        for (const SkyRows& rows : visibleSkyRows(size.height, hillsBottom)) {
            // A texture rectangle counts its rows from the image's top.
            const CGRect part{{0, size.height - rows.to}, {size.width, rows.to - rows.from}};
            CCSprite* sprite = CCSprite::spriteWithTexture(sky, part);
            sprite->setAnchorPoint(CGPointZero);
            backdrop->addChild(sprite, 10, CGPointZero, CGPoint{0, rows.from});
        }
    }
    if (CCTexture2D* hills = CCTextureCache::sharedTextureCache()->addImage("foreground_game_0.png")) {
        ccTexParams repeated{GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_CLAMP_TO_EDGE};
        hills->setTexParameters(&repeated);
        const CGSize size = hills->contentSize();
        CCSprite* sprite = CCSprite::spriteWithTexture(hills, {CGPointZero, {size.width * kHillsRepeats, size.height}});
        sprite->setAnchorPoint(CGPointZero);
        backdrop->addChild(sprite, 11, {0.04, 0}, CGPoint{0, hillsBottom});
    }
    return backdrop;
}
