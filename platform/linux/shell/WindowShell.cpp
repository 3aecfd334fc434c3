/*
 * Runs the windowed program on SDL. The constructor starts video only on the displays the
 * environment names. It then opens a resizable OpenGL window sized by fitWindowToScreen, hands its
 * GL display to AppShell and opens the first accelerometer and game controller. run waits for SDL
 * events until each display refresh is due, passes them through handle to life-cycle, key and
 * touch calls, watches the wall clock for jumps, and ends each pass with finishTurn. Mouse and
 * finger positions are mapped through the letterbox into picture points. readTilt prefers the
 * sensor and falls back to the arrow keys and the left stick.
 */
#include "platform/linux/shell/WindowShell.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Log.h"
#include "platform/linux/gl/GLDriverLibraries.h"
#include "platform/linux/gl/Letterbox.h"
#include "platform/linux/gl/WindowGLDisplay.h"
#include "platform/linux/shell/DisplayLink.h"
#include "platform/linux/shell/TiltReading.h"
#include "platform/linux/ui/Keyboard.h"

namespace {

// The mouse's touch source; fingers use SDL's finger ids.
constexpr std::int64_t kMouseSource = INT64_MIN;
// Tilt, in g, that a held arrow key or a full stick gives.
constexpr double kKeyTilt = 0.5;

// steady_clock never goes backwards, so turn timing is not disturbed when the system time is set.
double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// How far the wall clock runs ahead of the monotonic clock; it changes when
// the system time is set or the machine wakes from sleep.
double wallClockOffset() {
    // Both clocks are read back to back, so a sudden change in the difference between two samples
    // means the wall clock jumped.
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() -
           monotonicSeconds();
}

// A change of the wall clock larger than this is a significant time change.
constexpr double kSignificantTimeChange = 2.0;

// SDL's video drivers for the displays the environment names, X11 first.
std::string environmentDisplays() {
    std::string drivers;
    auto named = [](const char* variable) {
        const char* value = std::getenv(variable);
        // A variable that is set to the empty string counts as unset.
        return value && *value;
    };
    if (named("DISPLAY")) drivers = "x11";
    // With both variables set the list is "x11,wayland"; with only WAYLAND_DISPLAY set it is
    // "wayland".
    if (named("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

}  // namespace

// pointSize_ keeps the profile's window size in points. shownProfile_ starts as a copy of the
// profile, and only its scale is replaced below.
WindowShell::WindowShell(ApplicationDelegate& delegate, const DeviceProfile& device, const char* title)
    : AppShell(delegate), pointSize_(device.windowSize), shownProfile_(device) {
    // Touches and the mouse stay apart: no touch from the mouse, no mouse from touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Runs before startVideo, so whatever it sets is already in place when SDL_Init runs.
    WindowGLDisplay::prepareHints();
    // On failure openError_ already holds the reason and window_ stays null, so isOpen() is false.
    // The destructor still runs SDL_Quit.
    if (!startVideo()) return;
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    WindowGLDisplay::prepareAttributes();
    WindowFit fit = fittedWindow();
    // A fit scale of 2 or more picks the 2x art and anything lower picks 1; a fit scale of 3 still
    // gives 2.
    shownProfile_.scale = fit.scale >= 2 ? 2 : 1;
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(fit.size.width),
                               static_cast<int>(fit.size.height), SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window_) {
        openError_ = std::string("could not open the window: ") + SDL_GetError();
        return;
    }
    // display_ owns the GL display while AppShell only receives the raw pointer, which is why the
    // destructor detaches it before resetting display_.
    display_ = std::make_unique<WindowGLDisplay>(window_);
    setGLDisplay(display_.get());
    openInputDevices();
    // The reader turns a char into an SDL keycode, then into a scancode, and checks SDL's live
    // keyboard state. A key with no scancode counts as not held.
    setKeyHeldReader([](char key) {
        const SDL_Scancode scancode = SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(key));
        return scancode != SDL_SCANCODE_UNKNOWN && SDL_GetKeyboardState(nullptr)[scancode] != 0;
    });
}

WindowShell::~WindowShell() {
    // The key reader and the GL display are detached first, so AppShell no longer reaches into SDL
    // objects while they are torn down.
    setKeyHeldReader({});
    setGLDisplay(nullptr);
    // The handles are stored as void* and cast back to their SDL types here.
    if (gamepad_) SDL_GameControllerClose(static_cast<SDL_GameController*>(gamepad_));
    if (sensor_) SDL_SensorClose(static_cast<SDL_Sensor*>(sensor_));
    // Closing the window's EGL display would unload the GL driver it loaded.
    keepGLDriversLoaded();
    // The display goes before the window it draws into. SDL_Quit comes last, after every SDL
    // object is closed.
    display_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool WindowShell::startVideo() {
    // Unless the player picked SDL's video driver, only the displays the
    // environment names are tried: SDL would otherwise fall back to an
    // invisible off-screen window and run unseen.
    const char* picked = std::getenv("SDL_VIDEODRIVER");
    if (!picked || !*picked) {
        std::string drivers = environmentDisplays();
        if (drivers.empty()) {
            openError_ = "no display to open a window on (neither DISPLAY for X11 nor WAYLAND_DISPLAY for Wayland is "
                         "set); run with --headless to play without a window";
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    // SDL_Init returns 0 on success. Otherwise the error shows both variables, for example
    // DISPLAY=(unset), together with SDL's own message.
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
    auto named = [](const char* variable) {
        const char* value = std::getenv(variable);
        // The value is quoted so that an empty one still shows, as "".
        return std::string(variable) + "=" + (value ? std::string("\"") + value + "\"" : "(unset)");
    };
    openError_ = "could not reach the display (" + named("DISPLAY") + " for X11, " + named("WAYLAND_DISPLAY") +
                 " for Wayland" + (picked && *picked ? ", SDL_VIDEODRIVER=" + std::string(picked) : std::string()) +
                 ": " + SDL_GetError() + "); run with --headless to play without a window";
    return false;
}

// The loop conditions stop at the first accelerometer and the first device SDL recognises as a
// game controller. Controllers plugged in later are opened in handle.
void WindowShell::openInputDevices() {
    for (int i = 0; i < SDL_NumSensors() && !sensor_; ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) sensor_ = SDL_SensorOpen(i);
    }
    for (int i = 0; i < SDL_NumJoysticks() && !gamepad_; ++i) {
        if (SDL_IsGameController(i)) gamepad_ = SDL_GameControllerOpen(i);
    }
}

// This is the same monotonic clock run uses for its refresh times, so now() and turn times agree.
double WindowShell::now() const { return monotonicSeconds(); }

WindowFit WindowShell::fittedWindow() const {
    SDL_Rect usable{};
    // The window opens centred on the first display.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {};
    return fitWindowToScreen(pointSize_, {static_cast<double>(usable.w), static_cast<double>(usable.h)});
}

void WindowShell::toggleFullscreen() {
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so either full-screen
    // mode toggles back to a window.
    bool fullscreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// window_ is checked because it stays null when opening failed.
bool WindowShell::isFullscreen() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN); }

void WindowShell::run() {
    // Returns at once when the window never opened.
    if (!window_) return;
    // start_ anchors refresh k at start_ + k / kDisplayRefreshRate, so refresh times do not drift
    // with the time spent handling events.
    start_ = now();
    long long shownRefresh = 0;
    double clockOffset = wallClockOffset();
    while (!isTerminated()) {
        // Wait for events until the next display refresh is due.
        double nextRefresh = start_ + static_cast<double>(shownRefresh + 1) / kDisplayRefreshRate;
        // The wait is rounded up so it never ends before the refresh: with 5.2 ms left it waits 6
        // ms. An overdue refresh gives 0, which only polls.
        int waitMs = static_cast<int>(std::ceil(std::max(0.0, nextRefresh - now()) * 1000));
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, waitMs)) {
            handle(event);
            while (SDL_PollEvent(&event)) handle(event);
        }
        double offset = wallClockOffset();
        // Each offset is compared with the previous pass only. A jump of more than 2 s is reported
        // once, and slow drift never builds up to a report.
        if (std::abs(offset - clockOffset) > kSignificantTimeChange) significantTimeChange();
        clockOffset = offset;
        // refresh counts the whole refresh intervals since start_. passed is how many have gone by
        // since the last one shown, capped at 1 << 20 (1048576) so that the int conversion stays
        // in range after a long stall.
        long long refresh = static_cast<long long>(std::floor((now() - start_) * kDisplayRefreshRate));
        int passed = static_cast<int>(std::min<long long>(refresh - shownRefresh, 1 << 20));
        if (passed > 0) shownRefresh = refresh;
        // finishTurn runs on every pass, even when an event woke the loop early. In that case
        // refresh equals shownRefresh, passed is 0, and the time given is that of the last
        // refresh, not now.
        finishTurn(start_ + static_cast<double>(refresh) / kDisplayRefreshRate, std::max(passed, 0));
    }
}

bool WindowShell::windowPoint(CGPoint position, bool clamped, CGPoint& point) const {
    int width = 1, height = 1;
    // SDL fills in the window size. The 1 by 1 start stands only if it does not, and the letterbox
    // is recomputed on each call, so resizes and full-screen need no bookkeeping.
    SDL_GetWindowSize(window_, &width, &height);
    CGRect picture = letterboxRect(pointSize_, {static_cast<double>(width), static_cast<double>(height)});
    return letterboxPoint(position, picture, pointSize_, point, clamped);
}

CGPoint WindowShell::fingerPosition(const SDL_TouchFingerEvent& finger) const {
    int width = 1, height = 1;
    SDL_GetWindowSize(window_, &width, &height);
    // SDL gives finger positions as fractions of the window, from 0 to 1. An x of 0.5 in an
    // 800-wide window becomes 400.
    return {finger.x * width, finger.y * height};
}

void WindowShell::handleKey(const SDL_KeyboardEvent& key) {
    // Auto-repeat is ignored, so holding F11 toggles only once.
    if (key.repeat) return;
    SDL_Keycode code = key.keysym.sym;
    bool alt = key.keysym.mod & KMOD_ALT;
    // Alt with either the main Enter key or the keypad Enter key toggles full-screen.
    if (code == SDLK_F11 || (alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER))) {
        toggleFullscreen();
    } else if (code == SDLK_ESCAPE) {
        requestBack();
    }
}

void WindowShell::handle(const SDL_Event& event) {
    CGPoint point;
    switch (event.type) {
        case SDL_QUIT: terminate(); break;
        case SDL_APP_LOWMEMORY: memoryWarning(); break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                // Focus maps to active and inactive, and minimising and restoring map to
                // background and foreground.
                case SDL_WINDOWEVENT_FOCUS_LOST: resignActive(); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: becomeActive(); break;
                case SDL_WINDOWEVENT_MINIMIZED: enterBackground(); break;
                case SDL_WINDOWEVENT_RESTORED: enterForeground(); break;
                default: break;
            }
            break;
        case SDL_KEYDOWN: handleKey(event.key); break;
        // A touch begins only on the picture, not on the bars beside it; once
        // begun it follows the pointer to the picture's edge.
        case SDL_MOUSEBUTTONDOWN:
            // Only the left button makes a touch, and every mouse touch uses the one kMouseSource
            // id.
            if (event.button.button == SDL_BUTTON_LEFT &&
                windowPoint({static_cast<double>(event.button.x), static_cast<double>(event.button.y)}, false, point)) {
                touchBegan(kMouseSource, point);
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only while the left button is held. It is clamped, so dragging into
            // the bars keeps the touch on the picture's edge.
            if ((event.motion.state & SDL_BUTTON_LMASK) &&
                windowPoint({static_cast<double>(event.motion.x), static_cast<double>(event.motion.y)}, true, point)) {
                touchMoved(kMouseSource, point);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // The release is clamped too, so a touch let go over the bars still ends.
            if (event.button.button == SDL_BUTTON_LEFT &&
                windowPoint({static_cast<double>(event.button.x), static_cast<double>(event.button.y)}, true, point)) {
                touchEnded(kMouseSource, point);
            }
            break;
        case SDL_FINGERDOWN:
            // A finger landing on the bars starts no touch because it is not clamped, and its
            // later moves then refer to a touch that never began.
            if (windowPoint(fingerPosition(event.tfinger), false, point)) touchBegan(event.tfinger.fingerId, point);
            break;
        case SDL_FINGERMOTION:
            if (windowPoint(fingerPosition(event.tfinger), true, point)) touchMoved(event.tfinger.fingerId, point);
            break;
        case SDL_FINGERUP:
            if (windowPoint(fingerPosition(event.tfinger), true, point)) touchEnded(event.tfinger.fingerId, point);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Only taken when no controller is open. For this event, which is the device index
            // that SDL_GameControllerOpen expects.
            if (!gamepad_) gamepad_ = SDL_GameControllerOpen(event.cdevice.which);
            break;
        default: break;
    }
}

bool WindowShell::readTilt(Acceleration& tilt) {
    if (sensor_) {
        float values[3] = {};
        // A sensor that reads successfully decides alone: a dropped sample returns false without
        // consulting the keys. Only a failed read falls back to the controls.
        if (SDL_SensorGetData(static_cast<SDL_Sensor*>(sensor_), values, 3) == 0) return tiltFromSensor(values, tilt);
    }
    // Landscape: tilting the device to the left or right shows on y, towards or
    // away from the player on x.
    double sideways = 0, forwards = 0;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    // Opposite keys cancel, so Left and Right held together give 0.
    sideways += keys[SDL_SCANCODE_LEFT] ? kKeyTilt : 0;
    sideways -= keys[SDL_SCANCODE_RIGHT] ? kKeyTilt : 0;
    forwards += keys[SDL_SCANCODE_UP] ? kKeyTilt : 0;
    forwards -= keys[SDL_SCANCODE_DOWN] ? kKeyTilt : 0;
    if (gamepad_) {
        auto* pad = static_cast<SDL_GameController*>(gamepad_);
        // The stick adds to the keys. SDL's x axis grows to the right and its y axis downwards, so
        // pushing the stick right or up matches the Right or Up key. A full stick plus its key
        // reaches 1 g.
        sideways -= stickDeflection(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX)) * kKeyTilt;
        forwards -= stickDeflection(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY)) * kKeyTilt;
    }
    return tiltFromControls(forwards, sideways, tilt);
}
