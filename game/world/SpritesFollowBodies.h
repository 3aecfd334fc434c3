#pragma once
// Once a frame after the physics steps, every sprite that carries a body goes
// where its body is: position = the body's metres x 32 (single precision),
// rotation = the body's angle as clockwise degrees. Rewards keep the rotation
// of their own spinning action.

class b2World;

void moveSpritesToBodies(b2World& world);
