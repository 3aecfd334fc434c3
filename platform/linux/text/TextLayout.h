#pragma once
// Lays text out in lines for one font: explicit line breaks, wrapping at
// words or characters, clipping or truncation with an ellipsis, and the
// horizontal place of each line in a box. It works on any font's metrics, so
// its rules hold for the system fonts and for the fixed-advance font of tests.

#include <string_view>
#include <vector>

#include "platform/foundation/Geometry.h"

enum class TextLineAlignment { Left, Center, Right };

// Wrapping modes fill as many lines as the box height holds; clipping and the
// truncating modes keep each paragraph on one line.
enum class TextLineBreak { WordWrap, CharacterWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

// Pixel metrics of a font at one size.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    virtual double advance(char32_t character) const = 0;
    virtual double kerning(char32_t left, char32_t right) const = 0;
    // From the top of a line to its baseline.
    virtual double ascent() const = 0;
    virtual double lineHeight() const = 0;
};

struct PlacedGlyph {
    char32_t character;
    double x;  // pen position from the line's start
};

struct TextLine {
    std::vector<PlacedGlyph> glyphs;
    double width = 0;  // without trailing spaces
};

struct TextLayout {
    std::vector<TextLine> lines;
    double lineHeight = 0;
    double ascent = 0;

    // The widest line and the height of all lines, rounded up to whole pixels.
    CGSize size() const;
    // Where a line starts in a box of the given width.
    double lineOffset(const TextLine& line, double boxWidth, TextLineAlignment alignment) const;
};

// Lines of the text within a box: wrapped or truncated to the width, and no
// more lines than the height holds (always at least the first). Empty text
// has no lines.
TextLayout layoutText(std::u32string_view text, const FontMetrics& font, CGSize box, TextLineBreak mode);
