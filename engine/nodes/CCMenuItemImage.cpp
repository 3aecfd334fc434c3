/*
 * Turns image file names and sprite frames into the sprites a CCMenuItemSprite shows for its
 * normal, selected and disabled states. The factories fill in an empty disabled name when none is
 * given and go through createAutoreleased with one of the two initWithNormalImage forms. The
 * target form wraps its pair with blockCalling. The block form makes the three sprites and passes
 * them to initWithNormalSprite.
 */
#include "engine/nodes/CCMenuItemImage.h"

#include "engine/render/CCSprite.h"

namespace {

// A sprite of the named file; none for no name or a file that does not load.
CCSprite* spriteForFile(const std::string& file) { return file.empty() ? nullptr : CCSprite::spriteWithFile(file); }

}  // namespace

CCMenuItemImage* CCMenuItemImage::itemWithNormalImage(const std::string& normal, const std::string& selected) {
    // The empty disabled name makes spriteForFile yield no disabled sprite.
    return itemWithNormalImage(normal, selected, std::string(), CCMenuItemBlock());
}

CCMenuItemImage* CCMenuItemImage::itemWithNormalImage(const std::string& normal, const std::string& selected,
                                                      Object* target, Selector<Object*> selector) {
    // Stays on the target overload chain; the wrapping into a callback happens in
    // initWithNormalImage.
    return itemWithNormalImage(normal, selected, std::string(), target, selector);
}

CCMenuItemImage* CCMenuItemImage::itemWithNormalImage(const std::string& normal, const std::string& selected,
                                                      const std::string& disabled) {
    return itemWithNormalImage(normal, selected, disabled, CCMenuItemBlock());
}

CCMenuItemImage* CCMenuItemImage::itemWithNormalImage(const std::string& normal, const std::string& selected,
                                                      const std::string& disabled, Object* target,
                                                      Selector<Object*> selector) {
    return createAutoreleased<CCMenuItemImage>([&](CCMenuItemImage* item) {
        return item->initWithNormalImage(normal, selected, disabled, target, selector);
    });
}

CCMenuItemImage* CCMenuItemImage::itemWithNormalImage(const std::string& normal, const std::string& selected,
                                                      CCMenuItemBlock block) {
    return itemWithNormalImage(normal, selected, std::string(), std::move(block));
}

CCMenuItemImage* CCMenuItemImage::itemWithNormalImage(const std::string& normal, const std::string& selected,
                                                      const std::string& disabled, CCMenuItemBlock block) {
    return createAutoreleased<CCMenuItemImage>([&](CCMenuItemImage* item) {
        return item->initWithNormalImage(normal, selected, disabled, std::move(block));
    });
}

bool CCMenuItemImage::initWithNormalImage(const std::string& normal, const std::string& selected,
                                          const std::string& disabled, Object* target,
                                          Selector<Object*> selector) {
    return initWithNormalImage(normal, selected, disabled, blockCalling(target, selector));
}

bool CCMenuItemImage::initWithNormalImage(const std::string& normal, const std::string& selected,
                                          const std::string& disabled, CCMenuItemBlock block) {
    // The selected and disabled names pass through spriteForFile, so an empty one means no sprite
    // for that state and no load attempt. The normal name is loaded directly with spriteWithFile.
    return initWithNormalSprite(CCSprite::spriteWithFile(normal), spriteForFile(selected), spriteForFile(disabled),
                                std::move(block));
}

void CCMenuItemImage::setNormalSpriteFrame(CCSpriteFrame* frame) {
    // Each frame setter builds a fresh sprite from the frame and hands it to the matching image
    // setter of CCMenuItemSprite.
    setNormalImage(CCSprite::spriteWithSpriteFrame(frame));
}

void CCMenuItemImage::setSelectedSpriteFrame(CCSpriteFrame* frame) {
    setSelectedImage(CCSprite::spriteWithSpriteFrame(frame));
}

void CCMenuItemImage::setDisabledSpriteFrame(CCSpriteFrame* frame) {
    setDisabledImage(CCSprite::spriteWithSpriteFrame(frame));
}
