#pragma once
// CCMenuItemFont: a label item over a system-font label, made with the
// class-wide default font name and size current when the item is made.
// Changing an item's own font name or size makes its label anew.

#include <cstdint>
#include <string>
#include <utility>

#include "engine/nodes/CCMenuItemLabel.h"

class CCMenuItemFont : public CCMenuItemLabel {
public:
    // The defaults for items made afterwards: "Marker Felt" at 32 points at start.
    static void setDefaultFontSize(uint64_t size);
    static uint64_t defaultFontSize();
    static void setDefaultFontName(const std::string& name);
    static std::string defaultFontName();

    static CCMenuItemFont* itemWithString(const std::string& string);
    static CCMenuItemFont* itemWithString(const std::string& string, Object* target, Selector<Object*> selector);
    static CCMenuItemFont* itemWithString(const std::string& string, CCMenuItemBlock block);

    const char* className() const override { return "CCMenuItemFont"; }

    virtual bool initWithString(const std::string& string, Object* target, Selector<Object*> selector);
    virtual bool initWithString(const std::string& string, CCMenuItemBlock block);

    // Older names.
    [[deprecated("use itemWithString")]]
    static CCMenuItemFont* itemFromString(const std::string& string) { return itemWithString(string); }
    [[deprecated("use itemWithString")]]
    static CCMenuItemFont* itemFromString(const std::string& string, Object* target, Selector<Object*> selector) {
        return itemWithString(string, target, selector);
    }
    [[deprecated("use itemWithString")]]
    static CCMenuItemFont* itemFromString(const std::string& string, CCMenuItemBlock block) {
        return itemWithString(string, std::move(block));
    }
    [[deprecated("use initWithString")]]
    bool initFromString(const std::string& string, Object* target, Selector<Object*> selector) {
        return initWithString(string, target, selector);
    }
    [[deprecated("use initWithString")]]
    bool initFromString(const std::string& string, CCMenuItemBlock block) {
        return initWithString(string, std::move(block));
    }

    // A new label with the current text and the item's font.
    virtual void recreateLabel();
    // Both make the label anew, even for an unchanged value.
    virtual void setFontSize(uint64_t size);
    uint64_t fontSize() const { return fontSize_; }
    virtual void setFontName(const std::string& name);
    const std::string& fontName() const { return fontName_; }

protected:
    std::string fontName_;
    uint64_t fontSize_ = 0;
};
