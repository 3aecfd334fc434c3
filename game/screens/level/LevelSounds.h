#pragma once
// The level's sound effects, played through the shared audio engine when
// there is one.

void playEffect(const char* file);
