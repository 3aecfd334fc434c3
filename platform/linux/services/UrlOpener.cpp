/*
 * Checks every link before an opener sees it and keeps one process-wide opener slot: openURL runs
 * isOpenableUrl, logs and refuses a failing link, and otherwise calls the virtual open, which the
 * SDL opener passes to SDL_OpenURL.
 */
#include "platform/linux/services/UrlOpener.h"

#include <SDL.h>

#include <string_view>

#include "platform/foundation/Log.h"
#include "platform/linux/services/ServiceSlot.h"

namespace {

constexpr std::string_view kScheme = "https://";

// Space, control bytes and bytes from 0x7f up fail, whether char is signed or not.
bool isLinkCharacter(char c) { return c > ' ' && c < 0x7f && c != '"' && c != '\'' && c != '\\' && c != '`'; }

ServiceSlot<UrlOpener, SdlUrlOpener>& slot() {
    static ServiceSlot<UrlOpener, SdlUrlOpener> opener;
    return opener;
}

}  // namespace

bool isOpenableUrl(const std::string& url) {
    if (url.compare(0, kScheme.size(), kScheme) != 0) return false;
    const std::size_t hostEnd = url.find_first_of("/?#", kScheme.size());
    const std::size_t hostLength = (hostEnd == std::string::npos ? url.size() : hostEnd) - kScheme.size();
    if (hostLength == 0) return false;
    for (char c : url)
        if (!isLinkCharacter(c)) return false;
    return true;
}

bool UrlOpener::openURL(const std::string& url) {
    if (!isOpenableUrl(url)) {
        systemLog("Refused to open a link that is not a plain https address");
        return false;
    }
    return open(url);
}

bool SdlUrlOpener::open(const std::string& url) {
    // SDL_OpenURL answers 0 on success; otherwise SDL's error is logged.
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    systemLog("Could not open %s: %s", url.c_str(), SDL_GetError());
    return false;
}

std::shared_ptr<UrlOpener> urlOpener() { return slot().current(); }

void setUrlOpener(std::shared_ptr<UrlOpener> opener) { slot().install(std::move(opener)); }
