#pragma once
// Helpers the transitions made of grid effects share: the tiled grid of the
// window's shape, and the sequence that ends such a transition.

#include "platform/foundation/Geometry.h"

class CCFiniteTimeAction;
class CCTransitionScene;

// A grid 12 tiles high with as many columns as the window's shape gives (18
// on a 480 x 320 window, 16 on 1024 x 768).
CGSize tiledTransitionGridSize();

// The effect, then the transition's finish, then a stop of the grid of the
// node that runs the sequence, all in the step in which the effect ends.
CCFiniteTimeAction* effectThenFinish(CCTransitionScene* transition, CCFiniteTimeAction* effect);
