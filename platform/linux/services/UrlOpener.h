#pragma once
// Opens web links in the desktop's browser. Only https links with a host and
// nothing but printable ASCII (no spaces or quotes) are opened; anything else
// is refused with a log line. The default hands the link to SDL, which starts
// the desktop's opener directly, never through a shell.

#include <memory>
#include <string>

// Whether a link may be opened.
bool isOpenableUrl(const std::string& url);

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Opens the link when it may be opened; answers whether it was handed on.
    bool openURL(const std::string& url);

protected:
    // Hands on a link that passed the check.
    virtual bool open(const std::string& url) = 0;
};

class SdlUrlOpener : public UrlOpener {
protected:
    bool open(const std::string& url) override;
};

// The installed opener, or the SDL one when none is installed.
std::shared_ptr<UrlOpener> urlOpener();
// Installs an opener (nothing: back to the default).
void setUrlOpener(std::shared_ptr<UrlOpener> opener);
