/*
 * Declares the file-name factories and initializers of the image item, and its sprite-frame
 * setters. The six itemWithNormalImage overloads take two or three names, each with no callback, a
 * target and selector, or a block. Only the three-name target and block forms build items; the
 * rest forward to them. The deprecated itemFromNormalImage and initFromNormalImage forms forward
 * with the same arguments.
 */
#pragma once
// CCMenuItemImage: a sprite item whose images are sprites made from image
// files or sprite frames. An empty file name means no image; a file that
// does not load leaves that image out (without a normal image the item has
// size zero).

#include <string>
#include <utility>

#include "engine/nodes/CCMenuItemSprite.h"

// A forward declaration is enough because the header only passes frames by pointer.
class CCSpriteFrame;

// Adds no fields; its state lives in CCMenuItemSprite.
class CCMenuItemImage : public CCMenuItemSprite {
public:
    // No callback and no disabled image, so activation does nothing until setBlock or setTarget is
    // called.
    static CCMenuItemImage* itemWithNormalImage(const std::string& normal, const std::string& selected);
    static CCMenuItemImage* itemWithNormalImage(const std::string& normal, const std::string& selected,
                                                Object* target, Selector<Object*> selector);
    // An empty disabled name leaves the disabled state without a sprite.
    static CCMenuItemImage* itemWithNormalImage(const std::string& normal, const std::string& selected,
                                                const std::string& disabled);
    // The callback that blockCalling makes holds the target unretained.
    static CCMenuItemImage* itemWithNormalImage(const std::string& normal, const std::string& selected,
                                                const std::string& disabled, Object* target,
                                                Selector<Object*> selector);
    // Two names and a block; the disabled name becomes empty.
    static CCMenuItemImage* itemWithNormalImage(const std::string& normal, const std::string& selected,
                                                CCMenuItemBlock block);
    static CCMenuItemImage* itemWithNormalImage(const std::string& normal, const std::string& selected,
                                                const std::string& disabled, CCMenuItemBlock block);

    const char* className() const override { return "CCMenuItemImage"; }

    // Wraps the target and selector into a callback and defers to the block form, so overriding
    // only the block form covers both.
    virtual bool initWithNormalImage(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Object* target, Selector<Object*> selector);
    // Returns what initWithNormalSprite returns for the sprites made from the names.
    virtual bool initWithNormalImage(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, CCMenuItemBlock block);

    // Older names.
    [[deprecated("use itemWithNormalImage")]]
    static CCMenuItemImage* itemFromNormalImage(const std::string& normal, const std::string& selected) {
        // Reaches the two-name factory without a callback, which ends in the block form with an
        // empty block.
        return itemWithNormalImage(normal, selected);
    }
    [[deprecated("use itemWithNormalImage")]]
    static CCMenuItemImage* itemFromNormalImage(const std::string& normal, const std::string& selected, Object* target,
                                                Selector<Object*> selector) {
        return itemWithNormalImage(normal, selected, target, selector);
    }
    [[deprecated("use itemWithNormalImage")]]
    static CCMenuItemImage* itemFromNormalImage(const std::string& normal, const std::string& selected,
                                                const std::string& disabled, Object* target,
                                                Selector<Object*> selector) {
        return itemWithNormalImage(normal, selected, disabled, target, selector);
    }
    [[deprecated("use itemWithNormalImage")]]
    static CCMenuItemImage* itemFromNormalImage(const std::string& normal, const std::string& selected,
                                                CCMenuItemBlock block) {
        return itemWithNormalImage(normal, selected, std::move(block));
    }
    [[deprecated("use itemWithNormalImage")]]
    static CCMenuItemImage* itemFromNormalImage(const std::string& normal, const std::string& selected,
                                                const std::string& disabled, CCMenuItemBlock block) {
        return itemWithNormalImage(normal, selected, disabled, std::move(block));
    }
    // Runs on an existing item, whereas the factories above allocate a new one.
    [[deprecated("use initWithNormalImage")]]
    bool initFromNormalImage(const std::string& normal, const std::string& selected, const std::string& disabled,
                             Object* target, Selector<Object*> selector) {
        return initWithNormalImage(normal, selected, disabled, target, selector);
    }
    [[deprecated("use initWithNormalImage")]]
    bool initFromNormalImage(const std::string& normal, const std::string& selected, const std::string& disabled,
                             CCMenuItemBlock block) {
        return initWithNormalImage(normal, selected, disabled, std::move(block));
    }

    // Each makes a sprite of the frame (none for no frame) for that image.
    virtual void setNormalSpriteFrame(CCSpriteFrame* frame);
    virtual void setSelectedSpriteFrame(CCSpriteFrame* frame);
    virtual void setDisabledSpriteFrame(CCSpriteFrame* frame);
};
