/*
 * Wraps one FreeType face at a fixed pixel size for measuring and drawing text. named and shared
 * find the family's file through the registry, read it into memory and open it through opened.
 * shared also keeps up to eight recent fonts per thread and lends a file's bytes to its other
 * sizes until the file's stat identity changes. advance caches widths per character and kerning
 * reads pair adjustments. render loads a glyph, optionally strokes it, refuses oversized boxes and
 * rasterises it at a fractional pen position into a coverage image.
 */
#include "platform/linux/text/SystemFont.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/linux/text/FontFileData.h"
#include "platform/linux/text/FontRegistry.h"
#include "platform/linux/text/FreeTypeLibrary.h"

#include FT_GLYPH_H
#include FT_STROKER_H

namespace {

constexpr double kSmallestSize = 1;
constexpr double kLargestSize = 4096;
// In 26.6 fixed point a pixel is 64 units.
constexpr double kFixed26_6 = 64.0;
// A glyph wider or taller than this many ems is no glyph of text: it is left
// out, so a font file cannot make one glyph take more memory than the size asks for.
constexpr double kLargestGlyphEms = 4;
// Fonts kept open per thread: the game draws its text in two or three.
constexpr size_t kSharedFonts = 8;

// 12.5 pixels become 800 units.
FT_Pos toFixed26_6(double value) { return static_cast<FT_Pos>(std::lround(value * kFixed26_6)); }

// Copies a rendered bitmap glyph into an image placed at its bitmap origin.
GlyphImage imageOf(FT_BitmapGlyph glyph) {
    GlyphImage image;
    const FT_Bitmap& bitmap = glyph->bitmap;
    image.left = glyph->left;
    // FreeType's top is the height above the baseline with y pointing up. Negating it gives a
    // y-down offset, so a top of 10 becomes -10.
    image.top = -glyph->top;
    image.width = static_cast<int>(bitmap.width);
    image.height = static_cast<int>(bitmap.rows);
    image.coverage.resize(static_cast<size_t>(image.width) * image.height);
    for (int row = 0; row < image.height; ++row) {
        // Rows are copied one at a time because pitch can exceed the width through row padding.
        const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        std::copy(source, source + image.width, image.coverage.begin() + static_cast<ptrdiff_t>(row) * image.width);
    }
    return image;
}

}  // namespace

struct SystemFont::Face {
    std::shared_ptr<const FontFileData> file;  // the bytes the face reads
    FT_Face handle = nullptr;
    // The face is closed in the destructor's body, which runs before the file member is released,
    // so the bytes always outlive the face.
    ~Face() {
        if (handle) closeFontFace(handle);
    }
};

SystemFont::SystemFont(std::unique_ptr<Face> face) : face_(std::move(face)) {
    const FT_Size_Metrics& metrics = face_->handle->size->metrics;
    // The metrics are in 26.6 units, so an ascender of 768 is 12 pixels.
    ascent_ = static_cast<double>(metrics.ascender) / kFixed26_6;
    lineHeight_ = static_cast<double>(metrics.height) / kFixed26_6;
}

SystemFont::~SystemFont() = default;

std::unique_ptr<SystemFont> SystemFont::opened(std::shared_ptr<const FontFileData> file, int faceIndex,
                                               double pixelSize) {
    if (!file) return nullptr;
    auto face = std::make_unique<Face>();
    face->file = std::move(file);
    face->handle = openFontFace(*face->file, faceIndex);
    if (!face->handle) return nullptr;
    // Clamping turns 0.2 into 1 and 10000 into 4096. named and shared reject sizes that are not
    // finite before getting here.
    const double size = std::clamp(pixelSize, kSmallestSize, kLargestSize);
    // At 72 dpi a point equals a pixel, so the face is set to pixelSize pixels.
    if (FT_Set_Char_Size(face->handle, 0, toFixed26_6(size), 72, 72) != 0) return nullptr;
    return std::unique_ptr<SystemFont>(new SystemFont(std::move(face)));
}

std::unique_ptr<SystemFont> SystemFont::named(const std::string& family, double pixelSize) {
    if (!std::isfinite(pixelSize)) return nullptr;
    std::optional<FontFile> file = fontFileForFamily(family);
    if (!file) return nullptr;
    return opened(readFontFile(file->path), file->faceIndex, pixelSize);
}

std::shared_ptr<const SystemFont> SystemFont::shared(const std::string& family, double pixelSize) {
    if (!std::isfinite(pixelSize)) return nullptr;
    std::optional<FontFile> file = fontFileForFamily(family);
    if (!file) return nullptr;
    // The identity is taken before any read, so a change made while the file is being read shows
    // up at the next call.
    const std::optional<FontFileIdentity> identity = fontFileIdentity(file->path);
    if (!identity) return nullptr;
    struct Kept {
        std::string path;
        int faceIndex;
        double pixelSize;
        std::shared_ptr<const SystemFont> font;
        const FontFileData& data() const { return *font->face_->file; }
    };
    // Each thread keeps its own list, so no lock is needed and no kept face is shared between
    // threads.
    thread_local std::vector<Kept> kept;
    // A file that changed on disk is read again; until then every size of it shares its bytes.
    std::shared_ptr<const FontFileData> data;
    for (const Kept& font : kept) {
        // Only entries for the same file in the same on-disk state are used. An exact face and
        // size match is returned as is; otherwise the entry lends its bytes.
        if (font.path != file->path || font.data().identity != *identity) continue;
        if (font.faceIndex == file->faceIndex && font.pixelSize == pixelSize) return font.font;
        data = font.font->face_->file;
    }
    // Entries whose file has changed since they were read are dropped.
    std::erase_if(kept, [&](const Kept& font) { return font.path == file->path && font.data().identity != *identity; });
    std::shared_ptr<const SystemFont> font = opened(data ? data : readFontFile(file->path), file->faceIndex, pixelSize);
    if (!font) return nullptr;
    // The oldest entry goes first. A returned font is not moved to the back, so entries leave in
    // the order they were added.
    if (kept.size() >= kSharedFonts) kept.erase(kept.begin());
    kept.push_back({file->path, file->faceIndex, pixelSize, font});
    return font;
}

double SystemFont::advance(char32_t character) const {
    auto cached = advances_.find(character);
    // Characters whose glyph fails to load are cached as width 0 as well.
    if (cached != advances_.end()) return cached->second;
    FT_Face face = face_->handle;
    double width = 0;
    if (FT_Load_Char(face, character, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
        // linearHoriAdvance is unhinted 16.16 fixed point, so 0x000A8000 is 10.5 pixels.
        width = static_cast<double>(face->glyph->linearHoriAdvance) / 65536.0;
    }
    advances_.emplace(character, width);
    return width;
}

double SystemFont::kerning(char32_t left, char32_t right) const {
    FT_Face face = face_->handle;
    if (!FT_HAS_KERNING(face)) return 0;
    FT_Vector delta{};
    // FT_KERNING_UNFITTED returns scaled 26.6 values without rounding them to whole pixels.
    FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_UNFITTED, &delta);
    return static_cast<double>(delta.x) / kFixed26_6;
}

GlyphImage SystemFont::render(char32_t character, double penX, double baselineY, double strokeWidth) const {
    FT_Face face = face_->handle;
    if (FT_Load_Char(face, character, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return {};
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &glyph) != 0) return {};
    // Only outline glyphs can be stroked; FT_LOAD_NO_BITMAP asks for outlines rather than embedded
    // bitmaps.
    if (strokeWidth > 0 && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(freeTypeLibrary(), &stroker) == 0) {
            // The radius is half the stroke width, so the line reaches strokeWidth/2 to each side
            // of the outline.
            FT_Stroker_Set(stroker, toFixed26_6(strokeWidth * 0.5), FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
            // With destroy set to 1 the stroked glyph replaces the original, which is freed.
            FT_Glyph_Stroke(&glyph, stroker, 1);
            FT_Stroker_Done(stroker);
        }
    }
    FT_BBox box;
    FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_PIXELS, &box);
    // At 16 pixels per em with no stroke the limit is 4*16+0+2 = 66 pixels in either direction.
    const double largest = kLargestGlyphEms * face->size->metrics.y_ppem + strokeWidth + 2;
    if (static_cast<double>(box.xMax - box.xMin) > largest || static_cast<double>(box.yMax - box.yMin) > largest) {
        FT_Done_Glyph(glyph);
        return {};
    }
    // Whole pixels go into the image's place, the fraction into the outline.
    const double wholeX = std::floor(penX);
    const double wholeY = std::floor(baselineY);
    // A pen at 10.25 places the image at 10 and shifts the outline by 16 units, a quarter pixel. y
    // is negated because FreeType's y points up.
    FT_Vector fraction{toFixed26_6(penX - wholeX), -toFixed26_6(baselineY - wholeY)};
    GlyphImage image;
    // The fraction translates the outline before rendering, and the bitmap glyph replaces the
    // outline.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, &fraction, 1) == 0) {
        image = imageOf(reinterpret_cast<FT_BitmapGlyph>(glyph));
        image.left += static_cast<int>(wholeX);
        image.top += static_cast<int>(wholeY);
    }
    // The glyph is freed whether or not rendering succeeded, and a failed render returns an empty
    // image.
    FT_Done_Glyph(glyph);
    return image;
}
