#pragma once
// The bitmap font of the tests: "A" and "V", 4 x 4 pixels each, side by side
// in an 8 x 4 atlas (A red, V green), line height 6, advance 5, each drawn one
// pixel below the line's top, and the pair A V kerned by -3. Written into the
// test's documents folder.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/FileIO.h"
#include "platform/foundation/Folders.h"

inline constexpr const char* kPairFontDescription =
    "info face=\"Pair\" size=4 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 "
    "padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=6 base=5 scaleW=8 scaleH=4 pages=1 packed=0\n"
    "page id=0 file=\"pair.png\"\n"
    "chars count=2\n"
    "char id=65   x=0     y=0     width=4     height=4     xoffset=0     yoffset=1     xadvance=5     page=0  chnl=0\n"
    "char id=86   x=4     y=0     width=4     height=4     xoffset=0     yoffset=1     xadvance=5     page=0  chnl=0\n"
    "kernings count=1\n"
    "kerning first=65  second=86  amount=-3\n";

// Writes the text as a file of the documents folder; answers its full path.
inline std::string writeDocumentsFile(const std::string& name, const std::string& text) {
    const std::string path = documentsDirectory() + "/" + name;
    writeFileAtomically(path, std::vector<uint8_t>(text.begin(), text.end()));
    return path;
}
