#pragma once
// The parts the player's saved choices pick for the truck: the truck index
// (0..9) picks the image, the chassis shape and the rear light's place; the
// wheel index (0..8) picks the wheel image. An index outside its table,
// negative ones included, picks the first entry.
//
// Chassis shapes and wheel set-ups come in phone and tablet values.

#include <string>

#include "game/world/PhysicsConventions.h"
#include "platform/foundation/Geometry.h"

inline constexpr int kTruckModelCount = 10;
inline constexpr int kWheelModelCount = 9;
inline constexpr int kChassisTypeCount = 6;

struct TruckModel {
    const char* image;
    int chassisType;         // 1..6
    CGPoint phoneRearLight;  // in the truck sprite's own points
    CGPoint tabletRearLight;
};

// Every truck image's size in a phone's points; a tablet's is twice that.
inline constexpr CGSize kTruckSize{164, 106};
CGSize truckSize(bool tablet);

// The index itself when it is inside 0..9, else 0.
int truckIndexOrDefault(int index);
const TruckModel& truckModel(int index);

// The index itself when it is inside 0..8, else 0.
int wheelIndexOrDefault(int index);
// "wheel.png" for wheel 0, "wheel<i + 1>.png" for the others.
std::string wheelImage(int index);

// A chassis in the body's frame (x to the truck's front, y up, origin at the
// centre of the truck image): a chain of edges, then a rear and a front polygon.
struct ChassisShape {
    MetreOutline edgeChain;
    MetreOutline rear;
    MetreOutline front;
};

// The shape of chassis type 1..6 for the device kind; another type answers type 1.
const ChassisShape& chassisShape(int type, bool tablet);

// Where the wheels sit and what drives them.
struct WheelSetup {
    MetrePoint left;  // offsets in the chassis frame
    MetrePoint right;
    float density;
    float maxMotorTorque;
    float diameter;  // points: the wheel images' width
};

const WheelSetup& wheelSetup(bool tablet);
