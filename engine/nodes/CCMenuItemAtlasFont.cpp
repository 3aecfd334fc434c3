/*
 * Makes items that show text through a CCLabelAtlas built from a character-map image. Every
 * factory and init form reduces to the block-taking initWithString. That form makes the label and
 * hands it, with the callback, to initWithLabel, which sets the size and the press behaviour. The
 * bare factory passes an empty callback, and the target forms wrap the target and selector with
 * blockCalling.
 */
#include "engine/nodes/CCMenuItemAtlasFont.h"

#include "engine/render/CCLabelAtlas.h"

CCMenuItemAtlasFont* CCMenuItemAtlasFont::itemWithString(const std::string& string, const std::string& charMapFile,
                                                         uint64_t itemWidth, uint64_t itemHeight,
                                                         uint64_t startCharMap) {
    // An empty CCMenuItemBlock, so the item activates to nothing until a callback is set.
    return itemWithString(string, charMapFile, itemWidth, itemHeight, startCharMap, CCMenuItemBlock());
}

CCMenuItemAtlasFont* CCMenuItemAtlasFont::itemWithString(const std::string& string, const std::string& charMapFile,
                                                         uint64_t itemWidth, uint64_t itemHeight,
                                                         uint64_t startCharMap, Object* target,
                                                         Selector<Object*> selector) {
    return itemWithString(string, charMapFile, itemWidth, itemHeight, startCharMap, blockCalling(target, selector));
}

CCMenuItemAtlasFont* CCMenuItemAtlasFont::itemWithString(const std::string& string, const std::string& charMapFile,
                                                         uint64_t itemWidth, uint64_t itemHeight,
                                                         uint64_t startCharMap, CCMenuItemBlock block) {
    return createAutoreleased<CCMenuItemAtlasFont>([&](CCMenuItemAtlasFont* item) {
        return item->initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap, std::move(block));
    });
}

bool CCMenuItemAtlasFont::initWithString(const std::string& string, const std::string& charMapFile,
                                         uint64_t itemWidth, uint64_t itemHeight, uint64_t startCharMap,
                                         Object* target, Selector<Object*> selector) {
    return initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap, blockCalling(target, selector));
}

bool CCMenuItemAtlasFont::initWithString(const std::string& string, const std::string& charMapFile,
                                         uint64_t itemWidth, uint64_t itemHeight, uint64_t startCharMap,
                                         CCMenuItemBlock block) {
    // The string, char map file, item width and height and startCharMap go to the label unchanged.
    // Inside initWithLabel, the label's content size then becomes the item's size and touch
    // rectangle.
    CCLabelAtlas* label = CCLabelAtlas::labelWithString(string, charMapFile, itemWidth, itemHeight, startCharMap);
    return initWithLabel(label, std::move(block));
}
