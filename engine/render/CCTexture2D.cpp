/*
 * Wraps one GL texture name. initWithData creates the texture and uploads pixels; replaceData
 * overwrites them in place only when the name, format, size and lack of mipmaps match. Both
 * uploads then call tookPixels, which resets every derived field, including the coordinate limits
 * maxS_ and maxT_, the opaque flag and the filter flags. kFormats maps each pixel format to its
 * bit count and GL upload enums. The draw methods send one textured quad with the texture's
 * program, and the filter setters record whether the texture repeats or is sampled sharply;
 * texelMargins reports those flags.
 */
#include "engine/render/CCTexture2D.h"

#include <cstdio>

#include "engine/core/CCDirector.h"
#include "engine/core/CCFileUtils.h"
#include "engine/core/CCGLProgram.h"
#include "engine/core/CGPointExtension.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/render/TextureUploadThread.h"
#include "platform/foundation/EngineException.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

// Stored by setDefaultAlphaPixelFormat and read back by defaultAlphaPixelFormat; nothing else in
// this file reads it.
TexturePixelFormat defaultAlphaFormat = kCCTexture2DPixelFormat_RGBA8888;

struct FormatRow {
    const char* name;
    uint64_t bitsPerPixel;
    GLenum glFormat;  // 0: not uploadable from raw pixels
    GLenum glType;
    uint64_t uploadBytesPerPixel;
};

// Indexed by the numeric value of TexturePixelFormat, so the row order must follow the enum's
// order.
constexpr FormatRow kFormats[] = {
    {"RGBA8888", 32, GL_RGBA, GL_UNSIGNED_BYTE, 4},
    {"RGB888", 32, GL_RGB, GL_UNSIGNED_BYTE, 3},
    {"RGB565", 16, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2},
    {"A8", 8, GL_ALPHA, GL_UNSIGNED_BYTE, 1},
    {"I8", 8, 0, 0, 0},
    {"AI88", 16, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 2},
    {"RGBA4444", 16, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 2},
    {"RGB5A1", 16, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 2},
    {"PVRTC4", 4, 0, 0, 0},
    {"PVRTC2", 2, 0, 0, 0},
};

const FormatRow* formatRow(TexturePixelFormat format) {
    auto index = static_cast<uint32_t>(format);
    // Any value past the table gives null, which callers turn into an exception, UINT64_MAX or a
    // null name.
    return index < std::size(kFormats) ? &kFormats[index] : nullptr;
}

bool isPowerOfTwo(uint64_t value) { return nextPowerOfTwo(value) == value; }

}  // namespace

CCTexture2D::CCTexture2D() = default;

CCTexture2D::~CCTexture2D() {
    // A name of 0 means no GL texture was ever generated.
    if (name_) deleteTextureName(name_);
}

void CCTexture2D::setShaderProgram(CCGLProgram* program) { shaderProgram_ = program; }

std::string CCTexture2D::description() const {
    const char* formatName = stringForFormat();
    char fields[256];
    std::snprintf(fields, sizeof fields, "Name = %i | Dimensions = %lux%lu | Pixel format = %s | Coordinates = (%.2f, %.2f)",
                  static_cast<int>(name_), static_cast<unsigned long>(width_), static_cast<unsigned long>(height_),
                  formatName ? formatName : "(null)", maxS_, maxT_);
    return describeObject(this, fields);
}

namespace {

// Rows of pixel data are tightly packed: alignment 4 only where every row
// really is a multiple of 4 bytes, or GL would read past the buffer.
void setUnpackAlignment(const FormatRow& row, TexturePixelFormat format, uint64_t pixelsWide, uint64_t pixelsHigh) {
    // RGB888 at width 10 has 30-byte rows, so alignment 1; RGB565 at 64×32 has 128-byte rows and
    // power-of-two sides, so 4. RGBA8888 rows are always whole multiples of 4 bytes.
    bool alignedRule = format == kCCTexture2DPixelFormat_RGBA8888 || (isPowerOfTwo(pixelsWide) && isPowerOfTwo(pixelsHigh));
    bool rowsOf4 = (pixelsWide * row.uploadBytesPerPixel) % 4 == 0;
    gl().PixelStorei(GL_UNPACK_ALIGNMENT, alignedRule && rowsOf4 ? 4 : 1);
}

void setLinearClampedParameters() {
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

bool CCTexture2D::initWithData(const void* data, TexturePixelFormat format, uint64_t pixelsWide,
                               uint64_t pixelsHigh, CGSize contentSizeInPixels) {
    const FormatRow* row = formatRow(format);
    // Thrown for unknown formats and for rows without a GL format (I8 and the PVRTC formats).
    if (!row || row->glFormat == 0) throw EngineException("NSInternalInconsistencyException", "");
    setUnpackAlignment(*row, format, pixelsWide, pixelsHigh);
    gl().GenTextures(1, &name_);
    bindTextureForUpload(name_);
    setLinearClampedParameters();
    // The internal format is the same enum as the pixel format.
    gl().TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(row->glFormat), static_cast<GLsizei>(pixelsWide),
                    static_cast<GLsizei>(pixelsHigh), 0, row->glFormat, row->glType, data);
    tookPixels(format, pixelsWide, pixelsHigh, contentSizeInPixels);
    return true;
}

bool CCTexture2D::replaceData(const void* data, TexturePixelFormat format, uint64_t pixelsWide,
                              uint64_t pixelsHigh, CGSize contentSizeInPixels) {
    const FormatRow* row = formatRow(format);
    // Refuses before touching GL: there is no texture, the format or size differs, or mipmaps
    // exist.
    if (!name_ || format != format_ || pixelsWide != width_ || pixelsHigh != height_ || hasMipmaps_ || !row ||
        row->glFormat == 0) {
        return false;
    }
    setUnpackAlignment(*row, format, pixelsWide, pixelsHigh);
    bindTextureForUpload(name_);
    // Resets the filters to linear and clamped; tookPixels clears the matching repeat and sharp
    // flags to agree.
    setLinearClampedParameters();
    gl().TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(pixelsWide), static_cast<GLsizei>(pixelsHigh),
                       row->glFormat, row->glType, data);
    tookPixels(format, pixelsWide, pixelsHigh, contentSizeInPixels);
    return true;
}

void CCTexture2D::tookPixels(TexturePixelFormat format, uint64_t pixelsWide, uint64_t pixelsHigh,
                             CGSize contentSizeInPixels) {
    size_ = contentSizeInPixels;
    width_ = pixelsWide;
    height_ = pixelsHigh;
    format_ = format;
    // A content width of 100 pixels in a 128-wide texture gives maxS_ = 0.78125.
    maxS_ = static_cast<float>(contentSizeInPixels.width / static_cast<float>(pixelsWide));
    maxT_ = static_cast<float>(contentSizeInPixels.height / static_cast<float>(pixelsHigh));
    hasPremultipliedAlpha_ = false;
    // Only the formats without alpha count as opaque.
    opaque_ = format == kCCTexture2DPixelFormat_RGB888 || format == kCCTexture2DPixelFormat_RGB565;
    visibleTexels_ = {0, 0, static_cast<uint32_t>(pixelsWide), static_cast<uint32_t>(pixelsHigh)};
    repeatsS_ = repeatsT_ = sharp_ = false;
    hasMipmaps_ = false;
    resolutionType_ = kCCResolutionUnknown;
    shaderProgram_ = programForNewTextures();
}

CGSize CCTexture2D::contentSize() const {
    double scale = globalContentScaleFactor();
    // 200 pixels at scale 2 are 100 points.
    return CGSize{size_.width / scale, size_.height / scale};
}

// Drawing

void CCTexture2D::drawAtPoint(CGPoint point) {
    float left = static_cast<float>(point.x);
    float bottom = static_cast<float>(point.y);
    // width_ × maxS_ is the content width: 128 × 0.78125 = 100 pixels.
    float right = left + static_cast<float>(width_) * maxS_;
    float top = bottom + static_cast<float>(height_) * maxT_;
    const float vertices[8] = {left, bottom, right, bottom, left, top, right, top};
    drawQuad(vertices);
}

void CCTexture2D::drawInRect(CGRect rect) {
    float left = static_cast<float>(rect.origin.x);
    float bottom = static_cast<float>(rect.origin.y);
    float right = static_cast<float>(rect.origin.x + rect.size.width);
    float top = static_cast<float>(rect.origin.y + rect.size.height);
    const float vertices[8] = {left, bottom, right, bottom, left, top, right, top};
    drawQuad(vertices);
}

void CCTexture2D::drawQuad(const float vertices[8]) {
    // The vertices run bottom-left, bottom-right, top-left, top-right for the strip. t goes from
    // maxT_ at the bottom to 0 at the top, so the first uploaded row appears at the top.
    const float coordinates[8] = {0, maxT_, maxS_, maxT_, 0, 0, maxS_, 0};
    stateCacheEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
    // Without a program, the quad draws with whatever program is in use.
    if (shaderProgram_) {
        shaderProgram_->use();
        shaderProgram_->setUniformsForBuiltins();
    }
    stateCacheBindTexture2D(name_);
    // Client-memory arrays need no buffer bound.
    gl().BindBuffer(GL_ARRAY_BUFFER, 0);
    gl().VertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    gl().VertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, coordinates);
    gl().DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++drawCallCounter;
}

// GLFilter

void CCTexture2D::generateMipmap() {
    stateCacheBindTexture2D(name_);
    gl().GenerateMipmap(GL_TEXTURE_2D);
    // Setting this stops replaceData and switches the alias and anti-alias filters to mipmap
    // variants.
    hasMipmaps_ = true;
}

void CCTexture2D::setTexParameters(const ccTexParams* parameters) {
    stateCacheBindTexture2D(name_);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(parameters->minFilter));
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(parameters->magFilter));
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(parameters->wrapS));
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(parameters->wrapT));
    // Any wrap mode other than clamp-to-edge counts as repeating.
    repeatsS_ = parameters->wrapS != GL_CLAMP_TO_EDGE;
    repeatsT_ = parameters->wrapT != GL_CLAMP_TO_EDGE;
    sharp_ = parameters->minFilter == GL_NEAREST && parameters->magFilter == GL_NEAREST;
}

TexelMargins CCTexture2D::texelMargins() const {
    return {static_cast<uint32_t>(width_), static_cast<uint32_t>(height_), visibleTexels_, repeatsS_, repeatsT_, sharp_};
}

void CCTexture2D::setAliasTexParameters() {
    stateCacheBindTexture2D(name_);
    // A mipmapped texture gets nearest-mipmap-nearest and is not counted as sharp.
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, hasMipmaps_ ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    sharp_ = !hasMipmaps_;
}

void CCTexture2D::setAntiAliasTexParameters() {
    stateCacheBindTexture2D(name_);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, hasMipmaps_ ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    sharp_ = false;
}

// PixelFormat

void CCTexture2D::setDefaultAlphaPixelFormat(TexturePixelFormat format) { defaultAlphaFormat = format; }

TexturePixelFormat CCTexture2D::defaultAlphaPixelFormat() { return defaultAlphaFormat; }

uint64_t CCTexture2D::bitsPerPixelForFormat(TexturePixelFormat format) {
    const FormatRow* row = formatRow(format);
    // UINT64_MAX marks an unknown format.
    return row ? row->bitsPerPixel : UINT64_MAX;
}

const char* CCTexture2D::stringForFormat() const {
    const FormatRow* row = formatRow(format_);
    // Null for an unknown format; description prints it as "(null)".
    return row ? row->name : nullptr;
}
