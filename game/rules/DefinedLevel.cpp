/*
 * Builds a level's ground from its table definition. For each segment and each module it picks the
 * vertex list for the device, copies it, halves the copy where a phone needs it, and passes it to
 * LevelBuild. createLevel adds the hill segments and then queues the goods; createModules adds
 * each module at its slot.
 */
#include "game/rules/DefinedLevel.h"

#include "game/levels/LevelTables.h"

namespace {

// The list as it stands, or a copy with every coordinate halved in single
// precision and the box and start halved.
DeviceVertices forDevice(std::span<const LevelVertex> vertices, CGSize box, CGPoint start, bool asItStands) {
    // Copying before halving leaves the constant tables untouched.
    DeviceVertices list{{vertices.begin(), vertices.end()}, box, start};
    if (asItStands) return list;
    for (LevelVertex& vertex : list.vertices) {
        vertex.x *= 0.5f;
        vertex.y *= 0.5f;
    }
    list.box = {box.width * 0.5, box.height * 0.5};
    list.start = {start.x * 0.5, start.y * 0.5};
    return list;
}

}  // namespace

DeviceVertices segmentVertices(const LevelDefinition& level, int index, bool tablet) {
    const LevelSegment& segment = level.segments[static_cast<std::size_t>(index)];
    const bool ownPhoneList = !segment.phone.vertices.empty();
    // A phone with its own list takes that list unhalved; a phone without one takes the tablet
    // list halved (a box 1024 wide becomes 512); a tablet takes the tablet list as it stands.
    const LevelVertexList& source = !tablet && ownPhoneList ? segment.phone : segment.tablet;
    return forDevice(source.vertices, source.box, CGPointZero, tablet || ownPhoneList);
}

DeviceVertices moduleVertices(const LevelDefinition& level, int index, bool tablet) {
    const LevelModule& module = level.modules[static_cast<std::size_t>(index)];
    // The box height comes from the first segment's tablet list, so the level must have at least
    // one segment; a module in slot 2 starts at x = 2 × kModuleBoxWidth.
    const CGSize box{kModuleBoxWidth, level.segments.front().tablet.box.height};
    return forDevice(module.vertices, box, {kModuleBoxWidth * module.slot, 0}, tablet);
}

void DefinedLevel::createLevel(LevelBuild& build) {
    const bool tablet = build.terms().tablet;
    for (int index = 0; index < static_cast<int>(level_.segments.size()); ++index) {
        const DeviceVertices list = segmentVertices(level_, index, tablet);
        build.addHillSegment(list.vertices, list.box);
    }
    build.queueRandomGoods(level_.goods);
}

void DefinedLevel::createModules(LevelBuild& build) {
    const bool tablet = build.terms().tablet;
    for (int index = 0; index < static_cast<int>(level_.modules.size()); ++index) {
        const DeviceVertices list = moduleVertices(level_, index, tablet);
        build.addModule(list.vertices, list.box, list.start, kModuleTexture);
    }
}
