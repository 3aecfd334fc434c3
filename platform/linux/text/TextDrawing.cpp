/*
 * Lays text out once with layoutText and adds each placed glyph's rendered coverage into an 8-bit
 * plane. paintText draws a fill plane and an optional stroke plane from one layout, merges them
 * into one alpha, derives a blurred, offset shadow from that alpha, then composes straight RGBA
 * per pixel. All planes share the target's size, so one index addresses the same pixel in each.
 */
#include "platform/linux/text/TextDrawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/foundation/Unicode.h"
#include "platform/linux/text/SystemFont.h"

namespace {

// Fully opaque text casts a shadow of alpha 1/3; the blurred text alpha is scaled by this.
constexpr double kShadowAlpha = 1.0 / 3.0;

// Paints coverage as source-over of one colour: a + b - a * b.
void addGlyph(const GlyphImage& glyph, TextBitmap target) {
    for (int row = 0; row < glyph.height; ++row) {
        int y = glyph.top + row;
        if (y < 0 || y >= target.height) continue;
        for (int column = 0; column < glyph.width; ++column) {
            int x = glyph.left + column;
            if (x < 0 || x >= target.width) continue;
            unsigned source = glyph.coverage[static_cast<size_t>(row) * glyph.width + column];
            uint8_t& destination = target.pixels[static_cast<size_t>(y) * target.width + x];
            // In rounded integer form, coverage 255 over anything stays 255, and 128 over 128
            // gives 128 + 128 - 64 = 192.
            destination = static_cast<uint8_t>(source + destination - (source * destination + 127) / 255);
        }
    }
}

// Baselines start at the rect's top plus the ascent and step down one lineHeight per line; each
// glyph sits at the rect's left plus the alignment offset plus its pen position.
void drawLayout(const SystemFont& font, const TextLayout& layout, CGRect rect, TextLineAlignment alignment,
                double strokeWidth, TextBitmap target) {
    double baseline = rect.origin.y + layout.ascent;
    for (const TextLine& line : layout.lines) {
        double start = rect.origin.x + layout.lineOffset(line, rect.size.width, alignment);
        for (const PlacedGlyph& glyph : line.glyphs) {
            addGlyph(font.render(glyph.character, start + glyph.x, baseline, strokeWidth), target);
        }
        baseline += layout.lineHeight;
    }
}

// Blur is taken as twice the standard deviation and the kernel is cut at three sigma: blur 4 gives
// sigma 2, radius 6 and 13 weights, normalised to sum 1 so flat areas keep their level.
std::vector<double> gaussianKernel(double blur) {
    double sigma = blur * 0.5;
    int radius = static_cast<int>(std::ceil(sigma * 3));
    std::vector<double> kernel(static_cast<size_t>(radius) * 2 + 1);
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += kernel[i + radius] = std::exp(-(i * i) / (2 * sigma * sigma));
    for (double& weight : kernel) weight /= sum;
    return kernel;
}

// Separable Gaussian blur of a width x height plane; edges read as empty.
std::vector<double> blurred(const std::vector<double>& plane, int width, int height, double blur) {
    // This also keeps gaussianKernel from dividing by a zero sigma.
    if (blur <= 0) return plane;
    std::vector<double> kernel = gaussianKernel(blur);
    int radius = static_cast<int>(kernel.size() / 2);
    // One 1-D pass along (stepX, stepY); samples past an edge add nothing, so the blur fades at
    // the borders instead of wrapping.
    auto pass = [&](const std::vector<double>& source, int stepX, int stepY) {
        std::vector<double> result(source.size(), 0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                double sum = 0;
                for (int k = -radius; k <= radius; ++k) {
                    int sx = x + k * stepX;
                    int sy = y + k * stepY;
                    if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
                    sum += kernel[k + radius] * source[static_cast<size_t>(sy) * width + sx];
                }
                result[static_cast<size_t>(y) * width + x] = sum;
            }
        }
        return result;
    };
    return pass(pass(plane, 1, 0), 0, 1);
}

uint8_t toByte(double value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255)); }

}  // namespace

CGSize measureText(const SystemFont& font, std::string_view text, CGSize constraint, TextLineBreak mode) {
    return layoutText(decodeUtf8(text), font, constraint, mode).size();
}

void drawTextCoverage(const SystemFont& font, std::string_view text, CGRect rect, TextLineAlignment alignment,
                      TextLineBreak mode, TextBitmap coverage) {
    TextLayout layout = layoutText(decodeUtf8(text), font, rect.size, mode);
    drawLayout(font, layout, rect, alignment, 0, coverage);
}

void paintText(const SystemFont& font, std::string_view text, CGRect rect, TextLineAlignment alignment,
               TextLineBreak mode, const TextPaint& paint, TextBitmap rgba) {
    // The working planes hold one value per pixel, and rgba.pixels must hold count * 4 bytes.
    const size_t count = static_cast<size_t>(rgba.width) * rgba.height;
    TextLayout layout = layoutText(decodeUtf8(text), font, rect.size, mode);
    std::vector<uint8_t> fill(count, 0);
    std::vector<uint8_t> stroke(count, 0);
    drawLayout(font, layout, rect, alignment, 0, {fill.data(), rgba.width, rgba.height});
    if (paint.stroke && paint.strokeWidth > 0) {
        drawLayout(font, layout, rect, alignment, paint.strokeWidth, {stroke.data(), rgba.width, rgba.height});
    }
    // The stroke lies over the fill; the shadow under both.
    std::vector<double> alpha(count);
    // Stroke over fill: fill 0.5 with no stroke gives 0.5, and any fill under stroke 1 gives 1.
    for (size_t i = 0; i < count; ++i) {
        double f = fill[i] / 255.0;
        double s = stroke[i] / 255.0;
        alpha[i] = s + f * (1 - s);
    }
    std::vector<double> shadow(count, 0);
    if (paint.shadow) {
        std::vector<double> blurredAlpha = blurred(alpha, rgba.width, rgba.height, paint.shadowBlur);
        auto dx = static_cast<int>(std::lround(paint.shadowOffset.width));
        // Negated because y grows downward here: offset (2, 3) moves the shadow 2 right and 3 up.
        auto dy = static_cast<int>(std::lround(-paint.shadowOffset.height));
        for (int y = 0; y < rgba.height; ++y) {
            for (int x = 0; x < rgba.width; ++x) {
                int sx = x - dx;
                int sy = y - dy;
                if (sx < 0 || sy < 0 || sx >= rgba.width || sy >= rgba.height) continue;
                shadow[static_cast<size_t>(y) * rgba.width + x] =
                    blurredAlpha[static_cast<size_t>(sy) * rgba.width + sx] * kShadowAlpha;
            }
        }
    }
    for (size_t i = 0; i < count; ++i) {
        double f = fill[i] / 255.0;
        double s = stroke[i] / 255.0;
        double textAlpha = alpha[i];
        // Text over shadow: text 0.5 over shadow 1/3 gives 0.5 + 1/3 * 0.5 = 2/3.
        double total = textAlpha + shadow[i] * (1 - textAlpha);
        uint8_t* pixel = rgba.pixels + i * 4;
        // Writing zero here also keeps the colour division below from dividing by zero.
        if (total <= 0) {
            std::fill(pixel, pixel + 4, 0);
            continue;
        }
        // Premultiplied sums of the colour layers (the shadow adds no colour), then straight.
        auto channel = [&](double fillValue, double strokeValue) {
            // Dividing by total turns premultiplied colour straight; the black shadow adds to
            // total but not to colour. A white fill at 0.5 over a 1/3 shadow gives 0.5 / (2/3) =
            // 0.75 per channel.
            return (strokeValue * s + fillValue * f * (1 - s)) / total;
        };
        pixel[0] = toByte(channel(paint.fill.red, paint.strokeColor.red));
        pixel[1] = toByte(channel(paint.fill.green, paint.strokeColor.green));
        pixel[2] = toByte(channel(paint.fill.blue, paint.strokeColor.blue));
        pixel[3] = toByte(total);
    }
}
