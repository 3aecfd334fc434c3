/*
 * Makes system-font label items from a process-wide pair of defaults held in a function-local
 * static. The defaults are read at each item's init and copied into the item. Changing an item's
 * font name or size rebuilds its label through recreateLabel. That method carries over the current
 * text and hands the new label to setLabel.
 */
#include "engine/nodes/CCMenuItemFont.h"

#include "engine/render/CCLabelTTF.h"

namespace {

struct FontDefaults {
    std::string name = "Marker Felt";
    uint64_t size = 32;
};

FontDefaults& fontDefaults() {
    // Made on first use, so the defaults hold the values above whatever the order of static
    // initialisation.
    static FontDefaults defaults;
    return defaults;
}

}  // namespace

void CCMenuItemFont::setDefaultFontSize(uint64_t size) { fontDefaults().size = size; }

uint64_t CCMenuItemFont::defaultFontSize() { return fontDefaults().size; }

void CCMenuItemFont::setDefaultFontName(const std::string& name) { fontDefaults().name = name; }

std::string CCMenuItemFont::defaultFontName() { return fontDefaults().name; }

CCMenuItemFont* CCMenuItemFont::itemWithString(const std::string& string) {
    return itemWithString(string, CCMenuItemBlock());
}

CCMenuItemFont* CCMenuItemFont::itemWithString(const std::string& string, Object* target,
                                               Selector<Object*> selector) {
    return createAutoreleased<CCMenuItemFont>(
        [&](CCMenuItemFont* item) { return item->initWithString(string, target, selector); });
}

CCMenuItemFont* CCMenuItemFont::itemWithString(const std::string& string, CCMenuItemBlock block) {
    return createAutoreleased<CCMenuItemFont>(
        [&](CCMenuItemFont* item) { return item->initWithString(string, std::move(block)); });
}

bool CCMenuItemFont::initWithString(const std::string& string, Object* target, Selector<Object*> selector) {
    return initWithString(string, blockCalling(target, selector));
}

bool CCMenuItemFont::initWithString(const std::string& string, CCMenuItemBlock block) {
    fontName_ = fontDefaults().name;
    fontSize_ = fontDefaults().size;
    // The unsigned size is converted to double for the label. After setDefaultFontSize(24), an
    // item made now gets a 24-point label, even if the default changes later.
    CCLabelTTF* label = CCLabelTTF::labelWithString(string, fontName_, static_cast<double>(fontSize_));
    return initWithLabel(label, std::move(block));
}

void CCMenuItemFont::recreateLabel() {
    const auto* current = dynamic_cast<const CCLabelProtocol*>(label_);
    // No current label, or one without CCLabelProtocol, gives empty text.
    const std::string text = current ? current->string() : std::string();
    setLabel(CCLabelTTF::labelWithString(text, fontName_, static_cast<double>(fontSize_)));
}

void CCMenuItemFont::setFontSize(uint64_t size) {
    fontSize_ = size;
    recreateLabel();
}

void CCMenuItemFont::setFontName(const std::string& name) {
    fontName_ = name;
    recreateLabel();
}
