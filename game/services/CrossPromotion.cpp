/*
 * Holds the promotion rows and the five candidate lists behind the panel's slots. promotionRow
 * checks a tag's range and falls back to row 0. pickPromotionTags takes one random candidate from
 * each list in slot order. It then fixes the last slot to the "more games" tag.
 */
#include "game/services/CrossPromotion.h"

#include <span>

#include "game/world/GameRandom.h"

namespace {

// Rows 1 to 32 are placeholders with made-up names; the rows a panel slot
// draws from share one tile of our own art, so a panel never shows one tile twice.
constexpr std::array<PromotionRow, kPromotionRowCount> kRows = {{
    {"", "", "", ""},
    {"promo_app1.png", "app01", "sample-app-01", "1000000001"},
    {"promo_app1.png", "app02", "sample-app-02", "1000000002"},
    {"promo_app1.png", "app03", "sample-app-03", "1000000003"},
    {"promo_app1.png", "app04", "sample-app-04", "1000000004"},
    {"promo_app2.png", "app05", "sample-app-05", "1000000005"},
    {"promo_app1.png", "app06", "sample-app-06", "1000000006"},
    {"promo_app2.png", "app07", "sample-app-07", "1000000007"},
    {"promo_app2.png", "app08", "sample-app-08", "1000000008"},
    {"promo_app3.png", "app09", "sample-app-09", "1000000009"},
    {"promo_app3.png", "app10", "sample-app-10", "1000000010"},
    {"promo_app2.png", "app11", "sample-app-11", "1000000011"},
    {"promo_app2.png", "app12", "sample-app-12", "1000000012"},
    {"promo_app4.png", "app13", "sample-app-13", "1000000013"},
    {"promo_app4.png", "app14", "sample-app-14", "1000000014"},
    {"promo_app4.png", "app15", "sample-app-15", "1000000015"},
    {"promo_app4.png", "app16", "sample-app-16", "1000000016"},
    {"promo_app3.png", "app17", "sample-app-17", "1000000017"},
    {"promo_app3.png", "app18", "sample-app-18", "1000000018"},
    {"promo_app3.png", "app19", "sample-app-19", "1000000019"},
    {"promo_app3.png", "app20", "sample-app-20", "1000000020"},
    {"promo_app4.png", "app21", "sample-app-21", "1000000021"},
    {"promo_app4.png", "app22", "sample-app-22", "1000000022"},
    {"promo_app1.png", "app23", "sample-app-23", "1000000023"},
    {"promo_app1.png", "app24", "sample-app-24", "1000000024"},
    {"promo_app2.png", "app25", "sample-app-25", "1000000025"},
    {"promo_app2.png", "app26", "sample-app-26", "1000000026"},
    {"promo_app5.png", "app27", "sample-app-27", "1000000027"},
    {"promo_app5.png", "app28", "sample-app-28", "1000000028"},
    {"promo_app5.png", "app29", "sample-app-29", "1000000029"},
    {"promo_app5.png", "app30", "sample-app-30", "1000000030"},
    {"promo_app5.png", "app31", "sample-app-31", "1000000031"},
    {"promo_app4.png", "app32", "sample-app-32", "1000000032"},
    {"more_games.png", "", "", ""},
}};

// The rows within each list share one image, and no tag appears in two lists, so two slots never
// show the same image.
constexpr int kSlot1[] = {1, 3, 2, 4, 23, 24};
constexpr int kSlot2[] = {7, 8, 12, 11, 5, 25, 26};
constexpr int kSlot3[] = {10, 9, 17, 18, 19, 20};
constexpr int kSlot4[] = {21, 22, 14, 13, 15, 16, 32};
constexpr int kSlot5[] = {29, 31, 27, 28, 30};
// There is one list for each slot but the last, which always holds the "more games" tag.
constexpr std::array<std::span<const int>, kPromotionSlots - 1> kCandidates = {kSlot1, kSlot2, kSlot3, kSlot4,
                                                                                kSlot5};

}  // namespace

const PromotionRow& promotionRow(int tag) {
    // Any tag outside 0 to 33 gets row 0; for example, the banner tag 35 does.
    return tag >= 0 && tag < kPromotionRowCount ? kRows[static_cast<std::size_t>(tag)] : kRows[0];
}

std::array<int, kPromotionSlots> pickPromotionTags() {
    std::array<int, kPromotionSlots> tags{};
    for (std::size_t slot = 0; slot < kCandidates.size(); ++slot) {
        const std::span<const int> candidates = kCandidates[slot];
        // The index is the draw modulo the list's length. For example, a draw of 20 on slot 1's
        // six entries picks index 2, which is tag 2. Each slot uses exactly one draw, in slot
        // order, so the same random sequence gives the same panel.
        tags[slot] = candidates[gameRandomNext() % candidates.size()];
    }
    tags[kPromotionSlots - 1] = kMoreGamesTag;
    return tags;
}
