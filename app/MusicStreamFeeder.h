#pragma once
// Keeps background music flowing: refills every music player's stream once a
// display refresh from start() to stop(), whether the director draws, is
// paused or stopped. Headless runs refresh faster than real time, which only
// keeps the streams fuller.

#include "platform/foundation/Ref.h"

class DisplayLink;

class MusicStreamFeeder {
public:
    MusicStreamFeeder();
    ~MusicStreamFeeder();
    MusicStreamFeeder(const MusicStreamFeeder&) = delete;
    MusicStreamFeeder& operator=(const MusicStreamFeeder&) = delete;

    // Joins the calling thread's run loop; a second start does nothing.
    void start();
    void stop();

private:
    Ref<DisplayLink> link_;
};
