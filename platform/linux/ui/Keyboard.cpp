/*
 * Keeps the installed key reader in a function-local static; with none installed, isKeyHeld
 * answers false.
 */
#include "platform/linux/ui/Keyboard.h"

#include <utility>

namespace {

KeyHeldReader& installedReader() {
    static KeyHeldReader reader;
    return reader;
}

}  // namespace

void setKeyHeldReader(KeyHeldReader reader) { installedReader() = std::move(reader); }

bool isKeyHeld(char key) { return installedReader() && installedReader()(key); }
