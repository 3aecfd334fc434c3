/*
 * Drives the shell with a scripted virtual clock: each frame ticks the clock, runs the steps due
 * at the new refresh count, then finishes the turn with one refresh passed. The headless GL
 * display is installed for the shell's lifetime.
 */
#include "platform/linux/shell/HeadlessShell.h"

#include "platform/linux/image/PNGWriter.h"

HeadlessShell::HeadlessShell(ApplicationDelegate& delegate) : AppShell(delegate) { setGLDisplay(&display_); }

HeadlessShell::~HeadlessShell() { setGLDisplay(nullptr); }

void HeadlessShell::at(std::uint64_t frame, Step step) { script_.emplace(frame, std::move(step)); }

void HeadlessShell::runFrames(std::uint64_t count) {
    // Stops early once a step or the delegate terminates the shell.
    for (std::uint64_t i = 0; i < count && !isTerminated(); ++i) {
        clock_.tick();
        // A step may schedule further steps, even for this same frame.
        for (auto due = script_.find(clock_.refreshes()); due != script_.end();
             due = script_.find(clock_.refreshes())) {
            // The step is moved out and erased before it runs, and the search repeats, so a step
            // may add steps for this frame; steps of one frame run in the order they were
            // scheduled.
            Step step = std::move(due->second);
            script_.erase(due);
            step(*this);
        }
        finishTurn(clock_.now(), 1);
    }
}

bool HeadlessShell::screenshot(const std::string& path) const {
    FrameImage frame = lastFrame();
    return writePNGFile(path, frame.width, frame.height, frame.rgba.data());
}

bool HeadlessShell::readTilt(Acceleration& tilt) {
    // Always answers the set tilt, so sampling depends only on the delegate and the interval.
    tilt = tilt_;
    return true;
}
