#pragma once
// A font found by family name (see FontRegistry.h) at a size in pixels: its
// metrics for layout and the coverage of its glyphs, unhinted so that text
// measures the same wherever it is placed.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/linux/text/TextLayout.h"

struct FontFileData;

// A glyph's coverage (0..255), rows from the top, placed at (left, top).
struct GlyphImage {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

class SystemFont : public FontMetrics {
public:
    // Nothing when no font of the family exists or the size is not a finite
    // number. Sizes are kept within 1 to 4096 pixels.
    static std::unique_ptr<SystemFont> named(const std::string& family, double pixelSize);
    // The same font kept open for the calling thread, so that text drawn
    // again (a counter's new value) does not read and parse the font file
    // again. A font file changed on disk since is read again; a font already
    // handed out keeps the bytes it was opened from. Nothing where named gives nothing.
    static std::shared_ptr<const SystemFont> shared(const std::string& family, double pixelSize);
    ~SystemFont() override;
    SystemFont(const SystemFont&) = delete;
    SystemFont& operator=(const SystemFont&) = delete;

    double advance(char32_t character) const override;
    double kerning(char32_t left, char32_t right) const override;
    double ascent() const override { return ascent_; }
    double lineHeight() const override { return lineHeight_; }

    // The glyph with its pen at (penX, baselineY), y growing downward. A stroke
    // width above 0 gives the band of that width centred on the outline instead.
    // A glyph more than 4 ems wide or tall (its stroke aside) gives an empty image.
    GlyphImage render(char32_t character, double penX, double baselineY, double strokeWidth = 0) const;

private:
    struct Face;
    explicit SystemFont(std::unique_ptr<Face> face);
    static std::unique_ptr<SystemFont> opened(std::shared_ptr<const FontFileData> file, int faceIndex,
                                              double pixelSize);

    std::unique_ptr<Face> face_;
    double ascent_ = 0;
    double lineHeight_ = 0;
    mutable std::unordered_map<char32_t, double> advances_;
};
