#pragma once
// The desktop's clipboard, where the game puts what a phone would hand to its
// share sheet. The default is SDL's clipboard, which needs the window's video
// system; without it the text is not copied and the answer says so.

#include <memory>
#include <string>

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Replaces the clipboard's text; answers whether it was copied.
    virtual bool copyText(const std::string& text) = 0;
};

class SdlClipboard : public Clipboard {
public:
    bool copyText(const std::string& text) override;
};

// The installed clipboard, or SDL's when none is installed.
std::shared_ptr<Clipboard> clipboard();
// Installs a clipboard (nothing: back to the default).
void setClipboard(std::shared_ptr<Clipboard> clipboard);
