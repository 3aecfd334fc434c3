/*
 * Declares the factories and initializers for the character-map label item, each in three
 * flavours: no callback, a target with a selector, and a callback block. The itemFromString and
 * initFromString members are deprecated inline forwards. Each calls the matching itemWithString or
 * initWithString with the same arguments, so all behaviour lives in the implementation file.
 */
#pragma once
// CCMenuItemAtlasFont: a label item over a character-map label.

#include <cstdint>
#include <string>
#include <utility>

#include "engine/nodes/CCMenuItemLabel.h"

// Adds no state of its own: the label, colours and press zoom all come from CCMenuItemLabel.
class CCMenuItemAtlasFont : public CCMenuItemLabel {
public:
    static CCMenuItemAtlasFont* itemWithString(const std::string& string, const std::string& charMapFile,
                                               uint64_t itemWidth, uint64_t itemHeight, uint64_t startCharMap);
    static CCMenuItemAtlasFont* itemWithString(const std::string& string, const std::string& charMapFile,
                                               uint64_t itemWidth, uint64_t itemHeight, uint64_t startCharMap,
                                               Object* target, Selector<Object*> selector);
    // The block is moved into the item; an empty block leaves activation doing nothing.
    static CCMenuItemAtlasFont* itemWithString(const std::string& string, const std::string& charMapFile,
                                               uint64_t itemWidth, uint64_t itemHeight, uint64_t startCharMap,
                                               CCMenuItemBlock block);

    const char* className() const override { return "CCMenuItemAtlasFont"; }

    // The target form only wraps its pair with blockCalling and defers to the block form below, so
    // an override of the block form covers both.
    virtual bool initWithString(const std::string& string, const std::string& charMapFile, uint64_t itemWidth,
                                uint64_t itemHeight, uint64_t startCharMap, Object* target,
                                Selector<Object*> selector);
    // Returns whatever initWithLabel returns, which is false when the base node init fails.
    virtual bool initWithString(const std::string& string, const std::string& charMapFile, uint64_t itemWidth,
                                uint64_t itemHeight, uint64_t startCharMap, CCMenuItemBlock block);

    // Older names.
    [[deprecated("use itemWithString")]]
    static CCMenuItemAtlasFont* itemFromString(const std::string& string, const std::string& charMapFile,
                                               uint64_t itemWidth, uint64_t itemHeight, uint64_t startCharMap) {
        // Forwards to the callback-less itemWithString, which gives an item with an empty
        // callback.
        return itemWithString(string, charMapFile, itemWidth, itemHeight, startCharMap);
    }
    [[deprecated("use itemWithString")]]
    static CCMenuItemAtlasFont* itemFromString(const std::string& string, const std::string& charMapFile,
                                               uint64_t itemWidth, uint64_t itemHeight, uint64_t startCharMap,
                                               Object* target, Selector<Object*> selector) {
        return itemWithString(string, charMapFile, itemWidth, itemHeight, startCharMap, target, selector);
    }
    [[deprecated("use itemWithString")]]
    static CCMenuItemAtlasFont* itemFromString(const std::string& string, const std::string& charMapFile,
                                               uint64_t itemWidth, uint64_t itemHeight, uint64_t startCharMap,
                                               CCMenuItemBlock block) {
        return itemWithString(string, charMapFile, itemWidth, itemHeight, startCharMap, std::move(block));
    }
    [[deprecated("use initWithString")]]
    bool initFromString(const std::string& string, const std::string& charMapFile, uint64_t itemWidth,
                        uint64_t itemHeight, uint64_t startCharMap, Object* target, Selector<Object*> selector) {
        // Runs on an already allocated item, like initWithString, rather than making a new one.
        return initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap, target, selector);
    }
    [[deprecated("use initWithString")]]
    bool initFromString(const std::string& string, const std::string& charMapFile, uint64_t itemWidth,
                        uint64_t itemHeight, uint64_t startCharMap, CCMenuItemBlock block) {
        return initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap, std::move(block));
    }
};
