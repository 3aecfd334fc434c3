#pragma once
// The shell without a window: GL on EGL's surfaceless platform, a virtual
// clock that advances one display refresh (1/60 s) per frame, scripted
// touches, tilt and life-cycle events, and screenshots of presented frames.
// Tests and --frames runs drive the real program this way.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/linux/gl/HeadlessGLDisplay.h"
#include "platform/linux/shell/AppShell.h"
#include "platform/linux/shell/DisplayLink.h"

class HeadlessShell : public AppShell {
public:
    using Step = std::function<void(HeadlessShell& shell)>;

    // Installs the headless GL display for the shell's lifetime.
    explicit HeadlessShell(ApplicationDelegate& delegate);
    ~HeadlessShell() override;

    // Runs frames: each is one run-loop turn whose display refresh comes
    // 1/60 s after the previous one. Scripted steps due at a frame run at the
    // start of its turn, as platform events.
    void runFrames(std::uint64_t count);
    // Schedules a step for the turn of the given frame (1 is the first frame
    // run); a frame already run is never reached.
    void at(std::uint64_t frame, Step step);
    std::uint64_t framesRun() const { return clock_.refreshes(); }

    double now() const override { return clock_.now(); }

    // The tilt the accelerometer samples from now on, in g.
    void setTilt(double x, double y, double z) { tilt_ = {x, y, z, 0}; }

    // The latest presented frame, read back now (empty before the first).
    FrameImage lastFrame() const { return display_.readLastFrame(); }
    // Writes the latest presented frame as a PNG file.
    bool screenshot(const std::string& path) const;
    const HeadlessGLDisplay& display() const { return display_; }

protected:
    bool readTilt(Acceleration& tilt) override;

private:
    HeadlessGLDisplay display_;
    VirtualDisplayClock clock_;
    Acceleration tilt_{0, 0, -1, 0};
    std::multimap<std::uint64_t, Step> script_;
};
