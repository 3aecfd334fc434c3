#pragma once
// CCMenuItemAtlasFont: a label item over a character-map label.

#include <cstdint>
#include <string>

#include "engine/nodes/CCMenuItemLabel.h"

class CCMenuItemAtlasFont : public CCMenuItemLabel {
public:
    static CCMenuItemAtlasFont* itemWithString(const std::string& string, const std::string& charMapFile,
                                               uint64_t itemWidth, uint64_t itemHeight, uint64_t startCharMap);
    static CCMenuItemAtlasFont* itemWithString(const std::string& string, const std::string& charMapFile,
                                               uint64_t itemWidth, uint64_t itemHeight, uint64_t startCharMap,
                                               Object* target, Selector<Object*> selector);
    static CCMenuItemAtlasFont* itemWithString(const std::string& string, const std::string& charMapFile,
                                               uint64_t itemWidth, uint64_t itemHeight, uint64_t startCharMap,
                                               CCMenuItemBlock block);

    const char* className() const override { return "CCMenuItemAtlasFont"; }

    virtual bool initWithString(const std::string& string, const std::string& charMapFile, uint64_t itemWidth,
                                uint64_t itemHeight, uint64_t startCharMap, Object* target,
                                Selector<Object*> selector);
    virtual bool initWithString(const std::string& string, const std::string& charMapFile, uint64_t itemWidth,
                                uint64_t itemHeight, uint64_t startCharMap, CCMenuItemBlock block);
};
