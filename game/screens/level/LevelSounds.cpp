/*
 * Plays an effect only when a shared audio engine exists.
 */
#include "game/screens/level/LevelSounds.h"

#include "engine/audio/SimpleAudioEngine.h"

void playEffect(const char* file) {
    if (SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine()) audio->playEffect(file);
}
