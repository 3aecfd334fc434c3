#pragma once
// A plate drawn behind a label whose colour is set for it, so that the text
// stands out from a background that would swallow it (the yellow price on the
// cream garage wall). It sits in the label's parent, drawn just before the
// label, stretched to the text with a margin.

#include <string>

#include "engine/render/CCSprite.h"

class CCLabelTTF;

class LabelBacking : public CCSprite {
public:
    // A plate of the image behind the label, added to the label's parent at the
    // label's z; nothing when the label has no parent or the image cannot be loaded.
    static LabelBacking* behind(CCLabelTTF* label, const std::string& image);

    const char* className() const override { return "LabelBacking"; }

    // Covers the label's text as it reads now; shown only while it has text.
    void fit();

private:
    CCLabelTTF* label_ = nullptr;  // a sibling: the parent keeps both
};
