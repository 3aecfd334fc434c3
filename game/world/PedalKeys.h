#pragma once
// The keys that work the two pedals, as the desktop reads them: the level
// polls them once a frame. The program installs a reader of the keyboard;
// without one no key is held (tests install their own).

#include <functional>

struct PedalKeys {
    bool accelerator = false;
    bool brake = false;
    friend bool operator==(const PedalKeys&, const PedalKeys&) = default;
};

using PedalKeyReader = std::function<PedalKeys()>;

// Replaces the reader; an empty one reads no key held.
void setPedalKeyReader(PedalKeyReader reader);
PedalKeys readPedalKeys();
