// The layouts of CCMenu: a column, a row, and the two grids.

#include "engine/nodes/CCMenu.h"

#include <cmath>

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"

namespace {

// The padding used by alignItemsVertically and alignItemsHorizontally.
constexpr float kDefaultPadding = 5;

// The larger of a running integer extent and a child's extent, compared as
// floats and kept as an integer (truncated).
uint32_t largerExtent(uint32_t running, double extent) {
    const float candidate = static_cast<float>(extent);
    // A NaN or smaller extent keeps the running value; e.g. running 40 with extent 52.7 gives 52.
    if (static_cast<float>(running) >= candidate || std::isnan(candidate)) return running;
    return static_cast<uint32_t>(candidate);
}

}  // namespace

void CCMenu::alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }

void CCMenu::alignItemsVerticallyWithPadding(float padding) {
    if (!children_) return;
    // Starting at −padding gives n heights plus n − 1 gaps; e.g. heights 30 and 50 with padding 5
    // total 85.
    float height = -padding;
    for (CCNode* child : children_->objectsAs<CCNode>())
        height += child->contentSize().height * child->scaleY() + padding;

    // The first item's top sits at +height/2, e.g. 42.5, which centres the column on the origin.
    float y = height / 2.0f;
    for (CCNode* child : children_->objectsAs<CCNode>()) {
        const double scaledHeight = child->contentSize().height * child->scaleY();
        // Each centre is half its scaled height below the running top: 42.5 − 15 = 27.5, then y
        // drops to 7.5 and the second centre is 7.5 − 25 = −17.5.
        child->setPosition({0, y - scaledHeight / 2.0f});
        y -= scaledHeight + padding;
    }
}

void CCMenu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }

void CCMenu::alignItemsHorizontallyWithPadding(float padding) {
    if (!children_) return;
    float width = -padding;
    for (CCNode* child : children_->objectsAs<CCNode>())
        width += child->contentSize().width * child->scaleX() + padding;

    // Mirrors the vertical case: starts at −width/2 and places centres from left to right.
    float x = -width / 2.0f;
    for (CCNode* child : children_->objectsAs<CCNode>()) {
        const double scaledWidth = child->contentSize().width * child->scaleX();
        child->setPosition({x + scaledWidth / 2.0f, 0});
        x += scaledWidth + padding;
    }
}

void CCMenu::alignItemsInColumns(std::initializer_list<uint64_t> itemsPerRow) {
    alignItemsInColumnsWithArray(std::vector<uint64_t>(itemsPerRow));
}

void CCMenu::alignItemsInColumnsWithArray(const std::vector<uint64_t>& itemsPerRow) {
    if (!children_) return;

    // The total height: the rows' heights with gaps of 5.
    int32_t height = -5;
    std::size_t row = 0;
    uint32_t rowHeight = 0;
    uint64_t itemsInRow = 0;
    for (CCNode* child : children_->objectsAs<CCNode>()) {
        // Children past the last count are left out of the height.
        if (row >= itemsPerRow.size()) break;
        rowHeight = largerExtent(rowHeight, child->contentSize().height);
        // A count of 0 behaves like 1, since the incremented counter always reaches it.
        if (++itemsInRow >= itemsPerRow[row]) {
            height += static_cast<int32_t>(rowHeight) + 5;
            rowHeight = 0;
            itemsInRow = 0;
            ++row;
        }
    }
    // A last row with fewer items than its count still adds its height.
    if (itemsInRow > 0) height += static_cast<int32_t>(rowHeight) + 5;

    // Each row spreads its items over equal slots across the window.
    const CGSize window = CCDirector::sharedDirector()->winSize();
    row = 0;
    rowHeight = 0;
    itemsInRow = 0;
    float slot = 0;
    float x = 0;
    // Integer division: an odd height such as 85 gives 42.
    float y = static_cast<float>(height / 2);
    for (CCNode* child : children_->objectsAs<CCNode>()) {
        if (itemsInRow == 0) {
            if (row >= itemsPerRow.size()) break;
            // Slots split the width into count + 1 parts; e.g. 3 items across 480 give slots of
            // 120 at 120, 240 and 360, placed at −120, 0 and 120 from the centre.
            slot = static_cast<float>(window.width / static_cast<double>(itemsPerRow[row] + 1));
            x = slot;
        }
        const CGSize size = child->contentSize();
        rowHeight = largerExtent(rowHeight, size.height);
        // y is the row's top, and each item's centre goes half its own height below it.
        child->setPosition({x - window.width / 2, y - size.height / 2});
        x += slot;
        if (++itemsInRow >= itemsPerRow[row]) {
            // The row's tallest item plus 5 moves y to the next row's top.
            y -= static_cast<float>(rowHeight) + 5;
            rowHeight = 0;
            itemsInRow = 0;
            ++row;
        }
    }
}

void CCMenu::alignItemsInRows(std::initializer_list<uint64_t> itemsPerColumn) {
    alignItemsInRowsWithArray(std::vector<uint64_t>(itemsPerColumn));
}

void CCMenu::alignItemsInRowsWithArray(const std::vector<uint64_t>& itemsPerColumn) {
    if (!children_) return;

    // Each column's width and height, and the total width. The totals count
    // gaps of 10 between columns and 5 between items.
    std::vector<uint32_t> columnWidths;
    std::vector<int32_t> columnHeights;
    // width starts at −10 so that n columns add n − 1 gaps of 10; columnHeight starts at −5 for
    // the gaps between items.
    int32_t width = -10;
    std::size_t column = 0;
    uint32_t columnWidth = 0;
    int32_t columnHeight = -5;
    uint64_t itemsInColumn = 0;
    // Records the finished column and resets the running values; it runs when a count is reached
    // and once more for a partly filled last column.
    const auto closeColumn = [&] {
        columnWidths.push_back(columnWidth);
        columnHeights.push_back(columnHeight);
        width += static_cast<int32_t>(columnWidth) + 10;
        columnWidth = 0;
        columnHeight = -5;
        itemsInColumn = 0;
        ++column;
    };
    for (CCNode* child : children_->objectsAs<CCNode>()) {
        if (column >= itemsPerColumn.size()) break;
        const CGSize size = child->contentSize();
        columnWidth = largerExtent(columnWidth, size.width);
        // Each item's height plus 5 is added in double, then truncated to an integer.
        columnHeight = static_cast<int32_t>(columnHeight + (size.height + 5.0));
        if (++itemsInColumn >= itemsPerColumn[column]) closeColumn();
    }
    if (itemsInColumn > 0) closeColumn();

    // Placement steps by 5 between columns and 10 between items.
    const CGSize window = CCDirector::sharedDirector()->winSize();
    column = 0;
    columnWidth = 0;
    itemsInColumn = 0;
    // Integer division again; e.g. columns 100 and 60 wide give width 170, so x starts at −85.
    float x = static_cast<float>(-(width / 2));
    float y = 0;
    for (CCNode* child : children_->objectsAs<CCNode>()) {
        if (itemsInColumn == 0) {
            // Only columns counted in the first pass are laid out.
            if (column >= columnWidths.size()) break;
            // E.g. a 320-high window and a column height of 95 give 207.5, and the first item
            // lands at 207.5 − 160 = 47.5.
            y = static_cast<float>((window.height + columnHeights[column]) * 0.5);
        }
        const CGSize size = child->contentSize();
        columnWidth = largerExtent(columnWidth, size.width);
        // Each item is centred on half its column's recorded width (integer half), not on its own
        // width.
        child->setPosition({x + static_cast<float>(columnWidths[column] / 2), y - window.height / 2});
        y -= size.height + 10;
        if (++itemsInColumn >= itemsPerColumn[column]) {
            // The column's widest item, found again in this pass, moves x on to the next column.
            x += static_cast<float>(columnWidth) + 5;
            columnWidth = 0;
            itemsInColumn = 0;
            ++column;
        }
    }
}
