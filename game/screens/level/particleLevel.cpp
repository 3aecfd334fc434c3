#include "game/screens/level/particleLevel.h"

#include <vector>

#include "game/levels/LevelTables.h"
#include "game/save/GameDevice.h"
#include "game/screens/level/LevelClasses.h"
#include "platform/foundation/ClassRegistry.h"

namespace {

// A vertex list as this device takes it, in a copy of its own.
struct DeviceVertices {
    std::vector<LevelVertex> vertices;
    CGSize box;
    CGPoint start;

    int32_t count() const { return static_cast<int32_t>(vertices.size()); }
};

// The tablet list as it stands, or a phone's copy with every coordinate halved
// in single precision and the box and start halved.
DeviceVertices forDevice(std::span<const LevelVertex> vertices, CGSize box, CGPoint start, bool tablet) {
    DeviceVertices list{{vertices.begin(), vertices.end()}, box, start};
    if (tablet) return list;
    for (LevelVertex& vertex : list.vertices) {
        vertex.x *= 0.5f;
        vertex.y *= 0.5f;
    }
    list.box = {box.width * 0.5, box.height * 0.5};
    list.start = {start.x * 0.5, start.y * 0.5};
    return list;
}

}  // namespace

particleLevel::particleLevel(const LevelDefinition& level) : level_(level), name_(levelClassName(level.number)) {}

void particleLevel::createLevel() {
    for (int index = 0; index < static_cast<int>(level_.segments.size()); ++index) createGroundSegment(index);
    addGoodsRand(level_.goods);
}

void particleLevel::createGroundSegment(int index) {
    const LevelSegment& segment = level_.segments[static_cast<std::size_t>(index)];
    const bool tablet = isTabletDevice();
    // A separate level's phone list is used as it stands.
    const bool ownPhoneList = !segment.phone.vertices.empty();
    const LevelVertexList& source = !tablet && ownPhoneList ? segment.phone : segment.tablet;
    const DeviceVertices list = forDevice(source.vertices, source.box, CGPointZero, tablet || ownPhoneList);
    generateHillsFromVerts(list.vertices.data(), list.count(), list.box);
}

void particleLevel::createModules() {
    if (level_.modules.empty()) {
        mainSceneLayer::createModules();
        return;
    }
    const bool tablet = isTabletDevice();
    const CGSize box{kModuleBoxWidth, level_.segments.front().tablet.box.height};
    for (const LevelModule& module : level_.modules) {
        const CGPoint start{kModuleBoxWidth * module.slot, 0};
        const DeviceVertices list = forDevice(module.vertices, box, start, tablet);
        addDynamicModule(list.vertices.data(), list.count(), list.box, list.start, kModuleTexture);
    }
}

void registerLevels() {
    for (int32_t number = 1; number <= kLevelCount; ++number) {
        const LevelDefinition* level = levelDefinition(number);
        if (!level) continue;
        registerClass(levelClassName(number), [level] { return Ref<Object>::adopt(new particleLevel(*level)); });
    }
}
