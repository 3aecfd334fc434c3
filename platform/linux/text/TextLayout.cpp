/*
 * Splits decoded text into paragraphs at line breaks, turns each paragraph into lines by the break
 * mode, then drops lines the box height cannot hold. placeLine alone positions glyphs and measures
 * width, so wrapping, truncation and measuring share the same kerning and trailing-space rule.
 */
#include "platform/linux/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr char32_t kEllipsis = 0x2026;
// Widths are sums of fractional advances: allow for their rounding.
constexpr double kSlack = 1e-6;

// The no-break space counts too, so wrapping may also break after it.
bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x00A0; }
bool isLineBreak(char32_t c) { return c == U'\n' || c == U'\r' || c == 0x2028 || c == 0x2029; }

std::vector<std::u32string_view> paragraphsOf(std::u32string_view text) {
    std::vector<std::u32string_view> paragraphs;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!isLineBreak(text[i])) continue;
        paragraphs.push_back(text.substr(start, i - start));
        // CR LF is one break, so CRLF text gains no empty paragraphs.
        if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
        start = i + 1;
    }
    // The last piece is always added: n breaks give n + 1 paragraphs, and a trailing break gives a
    // final empty one.
    paragraphs.push_back(text.substr(start));
    return paragraphs;
}

// Places characters one after another with their kerning.
TextLine placeLine(std::u32string_view characters, const FontMetrics& font) {
    TextLine line;
    double pen = 0;
    for (size_t i = 0; i < characters.size(); ++i) {
        if (i > 0) pen += font.kerning(characters[i - 1], characters[i]);
        line.glyphs.push_back({characters[i], pen});
        pen += font.advance(characters[i]);
        // Width ends after the last non-space glyph, so trailing spaces add glyphs but no width.
        if (!isSpace(characters[i])) line.width = pen;
    }
    return line;
}

double widthOf(std::u32string_view characters, const FontMetrics& font) { return placeLine(characters, font).width; }

// Greedy wrapping: spaces may hang past the edge; a word wrap breaks after the
// last space that fits, or inside a word longer than the width.
void wrapParagraph(std::u32string_view paragraph, const FontMetrics& font, double width, bool atWords,
                   std::vector<TextLine>& lines) {
    // An empty paragraph still yields one blank line, so consecutive breaks keep their space.
    if (paragraph.empty()) {
        lines.emplace_back();
        return;
    }
    size_t start = 0;
    while (start < paragraph.size()) {
        double pen = 0;
        size_t i = start;
        size_t lastBreak = 0;
        while (i < paragraph.size()) {
            double step = font.advance(paragraph[i]) + (i > start ? font.kerning(paragraph[i - 1], paragraph[i]) : 0);
            // Spaces are always taken, even past the width, and mark a break just after them.
            if (isSpace(paragraph[i])) {
                pen += step;
                lastBreak = ++i;
                continue;
            }
            // The line's first character is always taken, however wide, so each line advances; a
            // width of 0 gives one character per line.
            if (i > start && pen + step > width + kSlack) break;
            pen += step;
            ++i;
        }
        size_t end = i;
        // With words, "ab cd" overflowing at d ends after the space as "ab " and moves "cd" down;
        // with no space, or in character mode, the break falls where it overflowed.
        if (i < paragraph.size() && atWords && lastBreak > start) end = lastBreak;
        lines.push_back(placeLine(paragraph.substr(start, end - start), font));
        start = end;
    }
}

std::u32string withEllipsis(std::u32string_view head, std::u32string_view tail) {
    std::u32string result(head);
    result.push_back(kEllipsis);
    result.append(tail);
    return result;
}

// The paragraph shortened with an ellipsis where the mode removes text, as
// long as fits the width.
std::u32string truncated(std::u32string_view paragraph, const FontMetrics& font, double width, TextLineBreak mode) {
    auto fits = [&](std::u32string_view head, std::u32string_view tail) {
        return widthOf(withEllipsis(head, tail), font) <= width + kSlack;
    };
    size_t n = paragraph.size();
    size_t head = 0;
    size_t tail = 0;
    // Grow the kept parts one character at a time; the middle mode alternates, head first.
    bool growHead = mode != TextLineBreak::TruncateHead;
    while (head + tail < n) {
        size_t nextHead = head + (growHead ? 1 : 0);
        size_t nextTail = tail + (growHead ? 0 : 1);
        // Stops at the first character that overflows; in the middle mode the other side is then
        // not tried.
        if (!fits(paragraph.substr(0, nextHead), paragraph.substr(n - nextTail))) break;
        head = nextHead;
        tail = nextTail;
        if (mode == TextLineBreak::TruncateMiddle) growHead = !growHead;
    }
    // If even the ellipsis alone is too wide, it is returned by itself.
    return withEllipsis(paragraph.substr(0, head), paragraph.substr(n - tail));
}

}  // namespace

CGSize TextLayout::size() const {
    double width = 0;
    for (const TextLine& line : lines) width = std::max(width, line.width);
    // Widths 10.2 and 8 over 3 lines of 14.5 give 11 x 44.
    return {std::ceil(width), std::ceil(lineHeight * static_cast<double>(lines.size()))};
}

double TextLayout::lineOffset(const TextLine& line, double boxWidth, TextLineAlignment alignment) const {
    switch (alignment) {
        case TextLineAlignment::Left:
            return 0;
        case TextLineAlignment::Center:
            // Negative for a line wider than the box, which then overflows to the left.
            return (boxWidth - line.width) * 0.5;
        case TextLineAlignment::Right:
            return boxWidth - line.width;
    }
    return 0;
}

TextLayout layoutText(std::u32string_view text, const FontMetrics& font, CGSize box, TextLineBreak mode) {
    TextLayout layout;
    layout.lineHeight = font.lineHeight();
    layout.ascent = font.ascent();
    if (text.empty()) return layout;
    for (std::u32string_view paragraph : paragraphsOf(text)) {
        switch (mode) {
            case TextLineBreak::WordWrap:
            case TextLineBreak::CharacterWrap:
                wrapParagraph(paragraph, font, box.width, mode == TextLineBreak::WordWrap, layout.lines);
                break;
            case TextLineBreak::Clip:
                layout.lines.push_back(placeLine(paragraph, font));
                break;
            case TextLineBreak::TruncateHead:
            case TextLineBreak::TruncateTail:
            case TextLineBreak::TruncateMiddle:
                layout.lines.push_back(widthOf(paragraph, font) <= box.width + kSlack
                                           ? placeLine(paragraph, font)
                                           : placeLine(truncated(paragraph, font, box.width, mode), font));
                break;
        }
    }
    // kSlack lets a height that is an exact multiple count fully; height 30 at line height 14
    // holds 2. A non-positive line height keeps only the first line.
    double fitting = layout.lineHeight > 0 ? std::floor(box.height / layout.lineHeight + kSlack) : 1;
    // A box too short for even one line (height 10 at 14 gives 0) still keeps the first.
    size_t keep = fitting >= static_cast<double>(layout.lines.size()) ? layout.lines.size()
                                                                       : std::max<size_t>(1, static_cast<size_t>(fitting));
    layout.lines.resize(keep);
    return layout;
}
