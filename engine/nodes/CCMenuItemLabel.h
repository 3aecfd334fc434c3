#pragma once
// CCMenuItemLabel: an item that shows a label and zooms to 1.2 times its size
// while pressed; disabled, it shows the label in its disabled colour.
//
// The label is any node answering CCLabelProtocol and CCRGBAProtocol. It is a
// child of the item, anchored at its bottom-left corner, and the item takes
// its size.

#include <cstdint>
#include <string>

#include "engine/nodes/CCMenuItem.h"

class CCLabelProtocol;

// The tag of the press zoom's scale action (a positive tag value).
inline constexpr int64_t CCMenuItemLabelZoomTag = 0xC0C05002;

class CCMenuItemLabel : public CCMenuItem {
public:
    static CCMenuItemLabel* itemWithLabel(CCNode* label);
    static CCMenuItemLabel* itemWithLabel(CCNode* label, Object* target, Selector<Object*> selector);
    static CCMenuItemLabel* itemWithLabel(CCNode* label, CCMenuItemBlock block);

    const char* className() const override { return "CCMenuItemLabel"; }

    virtual bool initWithLabel(CCNode* label, Object* target, Selector<Object*> selector);
    virtual bool initWithLabel(CCNode* label, CCMenuItemBlock block);

    CCNode* label() const { return label_; }
    // Replaces the label (the old one is removed with cleanup) and takes its
    // size; no label leaves the item empty and of size zero.
    virtual void setLabel(CCNode* label);
    // Changes the label's text and takes its new size.
    virtual void setString(const std::string& string);

    // Cancels the zoom and snaps back to the scale before the press first.
    void activate() override;
    void selected() override;
    void unselected() override;
    void setIsEnabled(bool enabled) override;

    ccColor3B disabledColor() const { return disabledColor_; }
    // Takes effect at the next disabling.
    void setDisabledColor(const ccColor3B& color) { disabledColor_ = color; }

protected:
    float originalScale_ = 1;
    ccColor3B colorBackup_ = ccWHITE;
    CCNode* label_ = nullptr;  // held through the child list
    ccColor3B disabledColor_ = {126, 126, 126};

private:
    CCLabelProtocol* labelText() const;
    CCRGBAProtocol* labelColor() const;
    // Runs a tagged zoom to the given scale.
    void zoomTo(float scale);
};
