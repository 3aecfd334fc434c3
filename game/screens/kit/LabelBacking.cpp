/*
 * Builds a sprite plate in the label's parent and sizes it to the label's current text plus a
 * margin. behind() inserts it; fit() reads the label each time, so a changed text needs another
 * call to fit().
 */
#include "game/screens/kit/LabelBacking.h"

#include "engine/render/CCLabelTTF.h"

namespace {

// Room around the text, in points, on either side.
constexpr double kMarginX = 6;
constexpr double kMarginY = 2;

}  // namespace

LabelBacking* LabelBacking::behind(CCLabelTTF* label, const std::string& image) {
    if (!label || !label->parent()) return nullptr;
    LabelBacking* backing =
        createAutoreleased<LabelBacking>([&](LabelBacking* made) { return made->initWithFile(image); });
    if (!backing) return nullptr;
    backing->label_ = label;
    // At the label's z, drawn just before it.
    CCNode* parent = label->parent();
    parent->addChild(backing, label->zOrder());
    // Re-adding the label at its own z puts it after the backing in arrival order, so the label
    // draws on top.
    parent->reorderChild(label, label->zOrder());
    backing->fit();
    return backing;
}

void LabelBacking::fit() {
    const CGSize text = label_->contentSize();
    const CGSize plate = contentSize();
    // Text that is empty or made only of spaces hides the plate.
    setVisible(label_->string().find_first_not_of(' ') != std::string::npos);
    if (plate.width <= 0 || plate.height <= 0) return;
    setScaleX(static_cast<float>((text.width + 2 * kMarginX) / plate.width));
    setScaleY(static_cast<float>((text.height + 2 * kMarginY) / plate.height));
    setPosition(label_->position());
}
