#pragma once
// The shell of the real program: an SDL window of the device profile's size
// (points times scale pixels) with an OpenGL ES context, and the run loop that
// turns SDL's events into life-cycle calls, touches and tilt, and fires the
// display links on a monotonic 60 Hz clock.

#include <memory>

#include "platform/foundation/Geometry.h"
#include "platform/linux/shell/AppShell.h"

struct DeviceProfile;
struct SDL_Window;
union SDL_Event;
class WindowGLDisplay;

class WindowShell : public AppShell {
public:
    // Opens the window; check isOpen() before running.
    WindowShell(ApplicationDelegate& delegate, const DeviceProfile& device, const char* title);
    ~WindowShell() override;
    bool isOpen() const { return window_ != nullptr; }

    // Launches the application and runs turns until it terminates.
    void run();

    double now() const override;

protected:
    bool readTilt(Acceleration& tilt) override;

private:
    void handle(const SDL_Event& event);
    CGPoint windowPoint(double pixelX, double pixelY) const;
    void openInputDevices();

    SDL_Window* window_ = nullptr;
    std::unique_ptr<WindowGLDisplay> display_;
    CGSize pointSize_;
    double start_ = 0;
    void* sensor_ = nullptr;
    void* gamepad_ = nullptr;
};
