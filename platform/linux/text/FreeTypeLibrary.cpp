/*
 * Keeps one FreeType library for the process, created on first use and never freed, with a mutex
 * that serialises every face opening and closing. fontFamiliesInFile reads a file once and opens
 * each of its faces in turn through these calls to collect the declared family names.
 */
#include "platform/linux/text/FreeTypeLibrary.h"

#include <mutex>

#include "platform/linux/text/FontFileData.h"

namespace {

struct Library {
    std::mutex mutex;
    FT_Library handle = nullptr;

    Library() {
        // If initialisation fails the handle stays null, and every openFontFace call then returns
        // null.
        if (FT_Init_FreeType(&handle) != 0) handle = nullptr;
    }
};

// Never destroyed: fonts kept in statics close their faces at exit, in an
// order the library's own destruction could not be placed after.
Library& library() {
    static Library* shared = new Library;
    return *shared;
}

}  // namespace

FT_Library freeTypeLibrary() { return library().handle; }

FT_Face openFontFace(const FontFileData& file, int faceIndex) {
    Library& shared = library();
    std::lock_guard lock(shared.mutex);
    FT_Face face = nullptr;
    // The face reads directly from file.bytes, which is why the bytes must outlive it.
    if (!shared.handle || FT_New_Memory_Face(shared.handle, file.bytes.data(), static_cast<FT_Long>(file.bytes.size()),
                                             faceIndex, &face) != 0) {
        return nullptr;
    }
    return face;
}

void closeFontFace(FT_Face face) {
    Library& shared = library();
    std::lock_guard lock(shared.mutex);
    FT_Done_Face(face);
}

std::vector<std::string> fontFamiliesInFile(const std::string& path) {
    std::vector<std::string> families;
    std::shared_ptr<const FontFileData> file = readFontFile(path);
    if (!file) return families;
    FT_Face face = openFontFace(*file, 0);
    if (!face) return families;
    // The face count comes from face 0. Each face is closed before the next opens, and a face that
    // fails to open ends the list, keeping the names gathered so far.
    const FT_Long faces = face->num_faces;
    for (FT_Long index = 0;;) {
        // A face without a family name adds nothing, so the list can be shorter than the face
        // count.
        if (face->family_name) families.emplace_back(face->family_name);
        closeFontFace(face);
        if (++index >= faces || !(face = openFontFace(*file, static_cast<int>(index)))) break;
    }
    return families;
}
