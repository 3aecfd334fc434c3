#pragma once
// A fingerprint of where a node tree stands: the position, rotation and scale
// of every node, in the order of the children lists, folded into one 64-bit
// hash of their exact bits. Two runs that should move a tree the same way
// (the same actions, the same fixed steps) must end on the same hash.

#include <cstdint>

class CCNode;

uint64_t transformHash(CCNode* root);

// Ticks the shared director's scheduler (scheduled updates and the action
// manager) `frames` times by `dt`, then hashes the tree.
uint64_t transformHashAfterFrames(CCNode* root, int frames, double dt);
