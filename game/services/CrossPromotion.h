#pragma once
// The cross-promotion panel's catalogue: 34 rows by button tag, each an image,
// a short link name, an app slug and a store id. Row 0 is empty, rows 1 to 32
// are the maker's other apps, row 33 is the "more games" button. The panel
// shows six buttons: one candidate of each of five disjoint lists, drawn at
// random, then row 33.

#include <array>

struct PromotionRow {
    const char* image;
    const char* linkName;
    const char* slug;
    const char* storeId;
};

inline constexpr int kPromotionRowCount = 34;
inline constexpr int kMoreGamesTag = 33;
// The hidden banner item of the panel.
inline constexpr int kPromotionBannerTag = 35;
inline constexpr int kPromotionSlots = 6;

// The row of a tag; the empty row 0 for a tag outside the table.
const PromotionRow& promotionRow(int tag);
// The six tags of a new panel: one uniform draw of the game's random source
// for each of slots 1 to 5, in order, then the "more games" tag.
std::array<int, kPromotionSlots> pickPromotionTags();
