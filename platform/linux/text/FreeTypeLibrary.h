#pragma once
// The process's one FreeType library. Opening and closing faces changes the
// library's state, so both go through here under its lock; a face itself is
// used by one thread at a time.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

struct FontFileData;

// A face reading the file's bytes, which must outlive it; nothing when they
// are no font FreeType can read.
FT_Face openFontFace(const FontFileData& file, int faceIndex);
void closeFontFace(FT_Face face);

// The family names a font file declares (one per face); empty for no font.
std::vector<std::string> fontFamiliesInFile(const std::string& path);

// Stroking needs the library handle itself; call under no other lock.
FT_Library freeTypeLibrary();
