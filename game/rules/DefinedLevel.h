#pragma once
// A level's shape from its definition in the level tables: the segments in
// track order, the goods queued, then the solid modules. On a phone a halved
// level's lists are halved on a copy: the tables never change, so every play
// of a level builds the same ground.

#include <cstdint>
#include <vector>

#include "game/rules/LevelBuild.h"

struct LevelDefinition;

// A vertex list as a device takes it, in a copy of its own.
struct DeviceVertices {
    std::vector<LevelVertex> vertices;
    CGSize box;
    CGPoint start;

    int32_t count() const { return static_cast<int32_t>(vertices.size()); }
};

// The segment's list for the device: a separate level's own phone list, or
// the tablet list, halved on a phone.
DeviceVertices segmentVertices(const LevelDefinition& level, int index, bool tablet);
// The module's list for the device, its start at its slot.
DeviceVertices moduleVertices(const LevelDefinition& level, int index, bool tablet);

class DefinedLevel : public LevelShape {
public:
    explicit DefinedLevel(const LevelDefinition& level) : level_(level) {}

    void createLevel(LevelBuild& build) override;
    void createModules(LevelBuild& build) override;

private:
    const LevelDefinition& level_;
};
