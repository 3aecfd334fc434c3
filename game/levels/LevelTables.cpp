/*
 * Maps a level number, counted from 1, to its entry in the per-chapter tables; a number below 1 or
 * above the level count gives null.
 */
#include "game/levels/LevelTables.h"

#include <iterator>

namespace {

constexpr const ChapterLevels* kChapters[] = {&kChapter1Levels, &kChapter2Levels, &kChapter3Levels,
                                              &kChapter4Levels, &kChapter5Levels, &kChapter6Levels};
static_assert(std::size(kChapters) == kChapterCount, "one table per chapter");

}  // namespace

const LevelDefinition* levelDefinition(int32_t number) {
    if (number < 1 || number > GameState::kLevelCount) return nullptr;
    const int index = number - 1;
    // Chapters are filled in order, so index 0 is the first table's entry 0, and each further
    // kLevelsPerChapter indices move on to the next chapter's table.
    return &(*kChapters[index / kLevelsPerChapter])[index % kLevelsPerChapter];
}
