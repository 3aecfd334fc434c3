#pragma once
// Which keys the player holds down now, asked by the character a key types
// (a lower-case letter or a digit). The window shell answers from the
// keyboard; without a window no key is held.

#include <functional>

using KeyHeldReader = std::function<bool(char key)>;

// The shell's side: installs how held keys are read; an empty reader holds none.
void setKeyHeldReader(KeyHeldReader reader);
bool isKeyHeld(char key);
