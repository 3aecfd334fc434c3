#pragma once
// The shell of the real program: an SDL window of the device profile's size
// in points at the largest whole scale that fits the screen, with an OpenGL
// ES context, and the run loop that turns SDL's events into life-cycle calls,
// touches and tilt, and fires the display links on a monotonic 60 Hz clock.
// The window can be resized and made full-screen (F11, Alt+Enter or the
// window manager); the frame keeps its aspect with bars beside it, and the
// pointer is mapped through them. Escape is the player's "back"; held keys
// are answered through isKeyHeld while the window is open.

#include <memory>
#include <string>

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Geometry.h"
#include "platform/linux/gl/Letterbox.h"
#include "platform/linux/shell/AppShell.h"

struct SDL_Window;
union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_TouchFingerEvent;
class WindowGLDisplay;

class WindowShell : public AppShell {
public:
    // Opens the window; check isOpen() before running.
    WindowShell(ApplicationDelegate& delegate, const DeviceProfile& device, const char* title);
    ~WindowShell() override;
    bool isOpen() const { return window_ != nullptr; }
    // Why the window could not be opened, in one line; empty when it is open.
    const std::string& openError() const { return openError_; }
    SDL_Window* window() const { return window_; }
    // The device profile as the window shows it: the profile's points and
    // idiom, with the scale of the art the window's size calls for (2, the
    // -hd images, from twice the points up; else 1), whatever the profile's
    // own scale. Full screen never shows fewer pixels a point.
    const DeviceProfile& shownProfile() const { return shownProfile_; }

    // Full-screen on the desktop's resolution, or back to the window.
    void toggleFullscreen();
    bool isFullscreen() const;

    // Runs turns until the application terminates; launch() first.
    void run();

    double now() const override;

protected:
    bool readTilt(Acceleration& tilt) override;

private:
    bool startVideo();
    // The window for the profile's points on the current screen.
    WindowFit fittedWindow() const;
    void handle(const SDL_Event& event);
    void handleKey(const SDL_KeyboardEvent& key);
    // A position in the window as a point of the picture; false in the bars
    // unless clamped to the picture's edge.
    bool windowPoint(CGPoint position, bool clamped, CGPoint& point) const;
    CGPoint fingerPosition(const SDL_TouchFingerEvent& finger) const;
    void openInputDevices();

    std::string openError_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<WindowGLDisplay> display_;
    CGSize pointSize_;
    DeviceProfile shownProfile_;
    double start_ = 0;
    void* sensor_ = nullptr;
    void* gamepad_ = nullptr;
};
