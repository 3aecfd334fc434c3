/*
 * Holds the replaceable clipboard, defaulting to SDL's. SDL's copy succeeds only when SDL's video
 * subsystem is running and SDL accepts the text.
 */
#include "platform/linux/services/Clipboard.h"

#include <SDL.h>

#include "platform/foundation/Log.h"
#include "platform/linux/services/ServiceSlot.h"

namespace {

ServiceSlot<Clipboard, SdlClipboard>& slot() {
    static ServiceSlot<Clipboard, SdlClipboard> clipboard;
    return clipboard;
}

}  // namespace

bool SdlClipboard::copyText(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) == 0) return true;
    // The log gives SDL's error when video was initialised, and otherwise says there is no window.
    systemLog("Clipboard: nothing copied (%s)", SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetError() : "no window");
    return false;
}

std::shared_ptr<Clipboard> clipboard() { return slot().current(); }

void setClipboard(std::shared_ptr<Clipboard> clipboard) { slot().install(std::move(clipboard)); }
