#pragma once
// Which font file serves a family name. Fonts shipped in the bundle and fonts
// registered by file come first (the game's "Moire" is the bundle's
// fonts/Moire.ttf, whatever family the file itself declares); then the
// system's fonts through fontconfig. Fontconfig always offers some font, so a
// family it only substitutes counts as not found, except for the few names
// the game's code asks for that it aliases to the system's sans.

#include <optional>
#include <string>

struct FontFile {
    std::string path;
    int faceIndex = 0;
};

// The file of a family (compared without case); nothing when no font has it.
std::optional<FontFile> fontFileForFamily(const std::string& family);

// Registers a font file for this process: afterwards its families and its
// file name without extension find it. False when the file is no readable
// font or is registered already.
bool registerFontFile(const std::string& path);
