#include "game/levels/LevelTables.h"

const LevelDefinition* levelDefinition(int32_t number) {
    static const std::array<const ChapterLevels*, kChapterCount> chapters{
        &kChapter1Levels, &kChapter2Levels, &kChapter3Levels, &kChapter4Levels, &kChapter5Levels, &kChapter6Levels};
    if (number < 1 || number > kChapterCount * kLevelsPerChapter) return nullptr;
    const int index = number - 1;
    return &(*chapters[index / kLevelsPerChapter])[index % kLevelsPerChapter];
}
