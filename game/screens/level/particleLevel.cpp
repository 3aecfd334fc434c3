/*
 * Builds a level layer from one level's tables. The constructor keeps a reference to the
 * definition and the class name for its number. createLevel adds each segment in table order, then
 * queues the level's random goods. createModules adds each table module with the module texture,
 * or falls back to the base version when there are none. registerLevels registers a factory for
 * each level number that has a definition.
 */
#include "game/screens/level/particleLevel.h"

#include "game/levels/LevelTables.h"
#include "game/rules/DefinedLevel.h"
#include "game/save/GameDevice.h"
#include "game/screens/level/LevelClasses.h"
#include "platform/foundation/ClassRegistry.h"

// level_ is a reference, so the definition must outlive the layer.
particleLevel::particleLevel(const LevelDefinition& level) : level_(level), name_(levelClassName(level.number)) {}

void particleLevel::createLevel() {
    for (int index = 0; index < static_cast<int>(level_.segments.size()); ++index) createGroundSegment(index);
    addGoodsRand(level_.goods);
}

void particleLevel::createGroundSegment(int index) {
    const DeviceVertices list = segmentVertices(level_, index, isTabletDevice());
    generateHillsFromVerts(list.vertices.data(), list.count(), list.box);
}

void particleLevel::createModules() {
    if (level_.modules.empty()) {
        mainSceneLayer::createModules();
        return;
    }
    for (int index = 0; index < static_cast<int>(level_.modules.size()); ++index) {
        const DeviceVertices list = moduleVertices(level_, index, isTabletDevice());
        addDynamicModule(list.vertices.data(), list.count(), list.box, list.start, kModuleTexture);
    }
}

void registerLevels() {
    for (int32_t number = 1; number <= kLevelCount; ++number) {
        const LevelDefinition* level = levelDefinition(number);
        // A number without a definition gets no class under its name.
        if (!level) continue;
        registerClass(levelClassName(number), [level] { return Ref<Object>::adopt(new particleLevel(*level)); });
    }
}
