#pragma once
// Measuring and drawing UTF-8 text with a system font into bitmaps whose rows
// run from the top: 8-bit coverage for plain text, or colour with a fill, an
// outline stroke and a drop shadow.

#include <cstdint>
#include <string_view>

#include "platform/foundation/Geometry.h"
#include "platform/linux/text/TextLayout.h"

class SystemFont;

// The size of the text laid out within the constraint (whole pixels).
CGSize measureText(const SystemFont& font, std::string_view text, CGSize constraint, TextLineBreak mode);

// A bitmap the caller owns: width x height pixels, rows from the top, packed.
struct TextBitmap {
    uint8_t* pixels;
    int width;
    int height;
};

// Draws the text's coverage (white on nothing) into an 8-bit bitmap, laid out
// in the rectangle: lines wrap or truncate to its width, as many as its height holds.
void drawTextCoverage(const SystemFont& font, std::string_view text, CGRect rect, TextLineAlignment alignment,
                      TextLineBreak mode, TextBitmap coverage);

struct RGBColor {
    double red, green, blue;  // 0..1
};

struct TextPaint {
    RGBColor fill{0, 0, 0};
    bool stroke = false;
    RGBColor strokeColor{0, 0, 0};
    double strokeWidth = 0;  // pixels, centred on the outline, drawn over the fill
    bool shadow = false;
    CGSize shadowOffset{};  // pixels; a positive height moves the shadow up
    double shadowBlur = 0;  // pixels
};

// Draws the text in colour into a 4-byte RGBA bitmap with straight (not
// premultiplied) alpha. The shadow is black at a third of the text's opacity.
void paintText(const SystemFont& font, std::string_view text, CGRect rect, TextLineAlignment alignment,
               TextLineBreak mode, const TextPaint& paint, TextBitmap rgba);
