#pragma once
// The level class of the sixty levels: one level layer class that plays the
// tables of the level it was made for. Registered under the sixty names
// "particleLevel1" .. "particleLevel60", so that the level scene finds each
// level by its name.
//
// createLevel adds the segments in track order and queues the goods;
// createModules adds the solid modules (a level without any keeps the base
// version). On a phone a halved level's lists are halved on a copy: the tables
// never change, so every play of a level builds the same ground.

#include <cstdint>
#include <string>

#include "game/screens/level/mainSceneLayer.h"

struct LevelDefinition;

class particleLevel : public mainSceneLayer {
public:
    explicit particleLevel(const LevelDefinition& level);
    const char* className() const override { return name_.c_str(); }

    void createLevel() override;
    void createModules() override;

    // The segment's vertex list, as generateHillsFromVerts takes it, for the device.
    void createGroundSegment(int index);

    const LevelDefinition& definition() const { return level_; }

private:
    const LevelDefinition& level_;
    std::string name_;
};

// Registers the sixty level classes by name; once at start-up.
void registerLevels();
