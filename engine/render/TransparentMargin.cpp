/*
 * Finds the rectangle of texels that are not fully transparent and cuts a textured quad's vertices
 * toward it. visibleTexelBounds scans the rows once. trimQuadToTexels then runs trimAxis along u
 * and then along v. Each run moves the endpoints of two opposite edges by interpolating position
 * and texture coordinates together, keeping the colour of the start vertex.
 */
#include "engine/render/TransparentMargin.h"

#include <algorithm>
#include <cstring>

namespace {

ccV3F_C4B_T2F lerp(const ccV3F_C4B_T2F& from, const ccV3F_C4B_T2F& to, float f) {
    ccV3F_C4B_T2F vertex = from;
    vertex.vertices = {from.vertices.x + (to.vertices.x - from.vertices.x) * f,
                       from.vertices.y + (to.vertices.y - from.vertices.y) * f,
                       from.vertices.z + (to.vertices.z - from.vertices.z) * f};
    vertex.texCoords = {from.texCoords.u + (to.texCoords.u - from.texCoords.u) * f,
                        from.texCoords.v + (to.texCoords.v - from.texCoords.v) * f};
    return vertex;
}

// One axis of the quad: the two edges across it run from `a0`/`b0` to
// `a1`/`b1`, and `coordinate` reads the texture coordinate that changes along
// it. Cuts both edges to the part over texels [first, last) of `size`.
template <typename Coordinate>
bool trimAxis(ccV3F_C4B_T2F& a0, ccV3F_C4B_T2F& a1, ccV3F_C4B_T2F& b0, ccV3F_C4B_T2F& b1, Coordinate coordinate,
              uint32_t first, uint32_t last, uint32_t size, bool repeats) {
    const float start = coordinate(a0), end = coordinate(a1);
    // Straight means both edges span the same coordinates, so one pair of cut fractions fits both.
    const bool straight = start == coordinate(b0) && end == coordinate(b1);
    const bool inside = std::min(start, end) >= 0 && std::max(start, end) <= 1;
    const bool evenColour = a0.colors == a1.colors && b0.colors == b1.colors;
    const bool cutLow = first > 0 && (!repeats || last < size);
    const bool cutHigh = last < size && (!repeats || first > 0);
    if (!straight || !inside || !evenColour || !(cutLow || cutHigh) || start == end) return true;
    // One texel of margin each way: size 64 with visible texels [10, 50) keeps 9/64 to 51/64. With
    // start 0 and end 1 the fractions are 9/64 to 51/64. A flipped axis (start 1, end 0) gives
    // 55/64 to 13/64, swapped below.
    const float low = cutLow ? static_cast<float>(first - 1) / static_cast<float>(size) : 0;
    const float high = cutHigh ? static_cast<float>(last + 1) / static_cast<float>(size) : 1;
    float from = (low - start) / (end - start), to = (high - start) / (end - start);
    if (from > to) std::swap(from, to);
    from = std::max(from, 0.0f);
    to = std::min(to, 1.0f);
    if (from >= to) return false;
    // Copies of the start vertices, since a0 and b0 may be replaced before a1 and b1 are
    // interpolated from them.
    const ccV3F_C4B_T2F a = a0, b = b0;
    if (from > 0) a0 = lerp(a, a1, from), b0 = lerp(b, b1, from);
    if (to < 1) a1 = lerp(a, a1, to), b1 = lerp(b, b1, to);
    return true;
}

}  // namespace

TexelBounds visibleTexelBounds(const uint8_t* rgba, uint32_t width, uint32_t height) {
    TexelBounds bounds{width, height, 0, 0};
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * width * 4;
        uint32_t x = 0;
        while (x < width && std::memcmp(row + x * 4, "\0\0\0\0", 4) == 0) ++x;
        if (x == width) continue;
        uint32_t end = width;
        while (std::memcmp(row + (end - 1) * 4, "\0\0\0\0", 4) == 0) --end;
        // Rows are scanned top-down, so the last row with a visible texel sets bottom.
        bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, end), y + 1};
    }
    return bounds.empty() ? TexelBounds{} : bounds;
}

bool trimQuadToTexels(ccV3F_C4B_T2F_Quad& quad, const TexelMargins& texture) {
    const TexelBounds& visible = texture.visible;
    if (visible.empty()) return false;
    if (!texture.nearest) return true;
    auto u = [](const ccV3F_C4B_T2F& vertex) { return vertex.texCoords.u; };
    auto v = [](const ccV3F_C4B_T2F& vertex) { return vertex.texCoords.v; };
    return trimAxis(quad.bl, quad.br, quad.tl, quad.tr, u, visible.left, visible.right, texture.width,
                    texture.repeatsU) &&
           trimAxis(quad.bl, quad.tl, quad.br, quad.tr, v, visible.top, visible.bottom, texture.height,
                    texture.repeatsV);
}
