/*
 * start makes one display link that calls MusicPlayer::updateAll on each refresh. link_ doubles as
 * the running flag, so repeated start and stop calls do nothing and the destructor stops it.
 */
#include "app/MusicStreamFeeder.h"

#include "engine/audio/MusicPlayer.h"
#include "platform/linux/shell/DisplayLink.h"

MusicStreamFeeder::MusicStreamFeeder() = default;

MusicStreamFeeder::~MusicStreamFeeder() { stop(); }

void MusicStreamFeeder::start() {
    if (link_) return;
    link_ = DisplayLink::displayLinkWithCallback([](DisplayLink*) { MusicPlayer::updateAll(); });
    link_->addToRunLoop(RunLoop::current());
}

void MusicStreamFeeder::stop() {
    if (!link_) return;
    link_->invalidate();
    link_ = nullptr;
}
