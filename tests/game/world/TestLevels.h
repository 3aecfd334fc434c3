#pragma once
// Level classes for the level tests, made through the same hooks as the
// game's levels and registered by name:
//   "flatTestLevel"   two flat segments of 600 x 200 points, the ground line
//                     50 points up (before the stretch of game mode 1), no
//                     goods queued (tests put them where they need them);
//   "hillyTestLevel"  four segments of hills and a pit, goods queued at random,
//                     trees, signs and rewards drawn from the game's random
//                     source, and one floating slab.

#include <array>

#include "game/screens/level/LevelClasses.h"
#include "game/screens/level/mainSceneLayer.h"
#include "game/world/HillKeyPoints.h"

inline constexpr const char* kFlatTestLevel = "flatTestLevel";
inline constexpr const char* kHillyTestLevel = "hillyTestLevel";

// The box of every test segment, and its flat ground line: 50 points up.
inline constexpr CGSize kTestSegmentBox{600, 200};
inline constexpr std::array<LevelVertex, 2> kFlatTestSegment{{{-9.375f, -1.5625f}, {9.375f, -1.5625f}}};

class FlatTestLevel : public mainSceneLayer {
public:
    const char* className() const override { return kFlatTestLevel; }
    void createLevel() override {
        for (int segment = 0; segment < 2; ++segment)
            generateHillsFromVerts(kFlatTestSegment.data(), kFlatTestSegment.size(), kTestSegmentBox);
    }
};

class HillyTestLevel : public mainSceneLayer {
public:
    const char* className() const override { return kHillyTestLevel; }
    void createLevel() override {
        static constexpr std::array<LevelVertex, 5> kStart{
            {{-9.375f, -1.5625f}, {-3, -1.5625f}, {1, -0.5f}, {5, -1}, {9.375f, -0.8f}}};
        static constexpr std::array<LevelVertex, 6> kHills{
            {{-9.375f, -0.8f}, {-5, 0.5f}, {-2, -0.2f}, {2, 1}, {6, -0.5f}, {9.375f, -1}}};
        // A pit: the ground dips below the line, where the truck falls through.
        static constexpr std::array<LevelVertex, 5> kPit{
            {{-9.375f, -1}, {-4, -1.2f}, {-2.5f, -4}, {-1, -4}, {9.375f, -1.5625f}}};
        generateHillsFromVerts(kStart.data(), kStart.size(), kTestSegmentBox);
        generateHillsFromVerts(kHills.data(), kHills.size(), kTestSegmentBox);
        generateHillsFromVerts(kPit.data(), kPit.size(), kTestSegmentBox);
        generateHillsFromVerts(kFlatTestSegment.data(), kFlatTestSegment.size(), kTestSegmentBox);
        addGoodsRand(8);
    }
    void createModules() override {
        static constexpr std::array<LevelVertex, 4> kSlab{{{-3, 0.3f}, {3, 0.3f}, {3, -0.3f}, {-3, -0.3f}}};
        addDynamicModule(kSlab.data(), kSlab.size(), {200, 100}, {1900, 150}, 2);
    }
};

inline void registerTestLevels() {
    registerLevelClass<FlatTestLevel>(kFlatTestLevel);
    registerLevelClass<HillyTestLevel>(kHillyTestLevel);
}
