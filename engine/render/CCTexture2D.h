#pragma once
// The engine's GL texture: one GL texture name with its size in pixels, the
// size of the content inside it, its pixel format and whether its pixels carry
// premultiplied alpha. Made from raw pixels, from decoded images (converted to
// the wanted pixel format on upload) or from PVR files; usually obtained
// through the texture cache.

#include <cstdint>
#include <string>

#include "engine/render/TransparentMargin.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"

class CCGLProgram;
struct PlatformImage;
struct TextureImagePlan;
enum CCResolutionType : int;

enum TexturePixelFormat : int32_t {
    kCCTexture2DPixelFormat_RGBA8888 = 0,
    kCCTexture2DPixelFormat_RGB888 = 1,
    kCCTexture2DPixelFormat_RGB565 = 2,
    kCCTexture2DPixelFormat_A8 = 3,
    kCCTexture2DPixelFormat_I8 = 4,
    kCCTexture2DPixelFormat_AI88 = 5,
    kCCTexture2DPixelFormat_RGBA4444 = 6,
    kCCTexture2DPixelFormat_RGB5A1 = 7,
    kCCTexture2DPixelFormat_PVRTC4 = 8,
    kCCTexture2DPixelFormat_PVRTC2 = 9,
    kCCTexture2DPixelFormat_Default = kCCTexture2DPixelFormat_RGBA8888,
};

// Minification filter, magnification filter, wrap S, wrap T (GL enums).
struct ccTexParams {
    uint32_t minFilter;
    uint32_t magFilter;
    uint32_t wrapS;
    uint32_t wrapT;
};

class CCTexture2D : public Object {
public:
    CCTexture2D();  // out of line: the program's class is only declared here
    ~CCTexture2D() override;
    const char* className() const override { return "CCTexture2D"; }
    // "<CCTexture2D = 0x.. | Name = 3 | Dimensions = 64x32 | Pixel format = RGBA8888 | Coordinates = (1.00, 0.50)>"
    std::string description() const override;

    // Uploads the pixels (the caller keeps them) as level 0 in the format's GL
    // layout. I8, PVRTC and unknown formats raise NSInternalInconsistencyException.
    bool initWithData(const void* data, TexturePixelFormat format, uint64_t pixelsWide, uint64_t pixelsHigh,
                      CGSize contentSizeInPixels);
    // The same into this texture's GL texture, in place, when it has that
    // format and pixel size and no mipmaps: the texture is then as
    // initWithData would have made it, under the same name. False, with
    // nothing changed, otherwise.
    bool replaceData(const void* data, TexturePixelFormat format, uint64_t pixelsWide, uint64_t pixelsHigh,
                     CGSize contentSizeInPixels);

    // Image: converts the image to the default alpha pixel format (images
    // with alpha, drawn premultiplied), RGBA8888 or RGB565 (opaque ones) or
    // A8 (masks) and uploads it. Nothing for no image or one larger than the
    // GL maximum texture size.
    bool initWithCGImage(const PlatformImage* image, CCResolutionType resolutionType);
    // The same from an image the texture may use up: its pixels are converted
    // in place where the format allows, so no second copy is made.
    bool initWithCGImage(PlatformImage&& image, CCResolutionType resolutionType);

    // PVRSupport: the texture of a PVR file, looked up by device suffix.
    bool initWithPVRFile(const std::string& file);
    // What textures made from version-2 PVR files report as premultiplied.
    static void PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied);

    // Drawing, in pixel units with the texture's program.
    void drawAtPoint(CGPoint point);
    void drawInRect(CGRect rect);

    // GLFilter
    void generateMipmap();
    void setTexParameters(const ccTexParams* parameters);
    void setAliasTexParameters();
    void setAntiAliasTexParameters();

    // PixelFormat
    static void setDefaultAlphaPixelFormat(TexturePixelFormat format);
    static TexturePixelFormat defaultAlphaPixelFormat();
    // All bits set for a value above 9.
    static uint64_t bitsPerPixelForFormat(TexturePixelFormat format);
    uint64_t bitsPerPixelForFormat() const { return bitsPerPixelForFormat(format_); }
    // The name of the texture's own format; null for an unknown value.
    const char* stringForFormat() const;

    // The content size in points (pixels divided by the content scale).
    CGSize contentSize() const;
    CGSize contentSizeInPixels() const { return size_; }
    TexturePixelFormat pixelFormat() const { return format_; }
    uint64_t pixelsWide() const { return width_; }
    uint64_t pixelsHigh() const { return height_; }
    uint32_t name() const { return name_; }
    float maxS() const { return maxS_; }
    void setMaxS(float maxS) { maxS_ = maxS; }
    float maxT() const { return maxT_; }
    void setMaxT(float maxT) { maxT_ = maxT; }
    bool hasPremultipliedAlpha() const { return hasPremultipliedAlpha_; }
    // Whether every texel is fully opaque, as known when the texture was
    // made: a format without alpha, or an image without alpha filling the
    // texture (no transparent padding to filter in at its edges).
    bool isOpaque() const { return opaque_; }
    // The texels that are not fully transparent, as known when the texture
    // was made (an image drawn into RGBA8888 is looked at; any other texture
    // counts as visible everywhere).
    const TexelBounds& visibleTexels() const { return visibleTexels_; }
    // Those texels with the texture's size, wrap modes and filter, for trimming quads.
    TexelMargins texelMargins() const;
    bool hasMipmaps() const { return hasMipmaps_; }
    CCGLProgram* shaderProgram() const { return shaderProgram_.get(); }
    void setShaderProgram(CCGLProgram* program);
    CCResolutionType resolutionType() const { return resolutionType_; }
    void setResolutionType(CCResolutionType type) { resolutionType_ = type; }

private:
    void drawQuad(const float vertices[8]);
    // Records the pixels just uploaded as initWithData describes them.
    void tookPixels(TexturePixelFormat format, uint64_t pixelsWide, uint64_t pixelsHigh, CGSize contentSizeInPixels);
    // Uploads pixels converted for the plan and records how they were drawn.
    bool initWithImagePixels(const uint8_t* pixels, const TextureImagePlan& plan, CGSize contentSize,
                             CCResolutionType resolutionType);

    uint32_t name_ = 0;
    CGSize size_{};
    uint64_t width_ = 0;
    uint64_t height_ = 0;
    TexturePixelFormat format_ = kCCTexture2DPixelFormat_RGBA8888;
    float maxS_ = 0;
    float maxT_ = 0;
    bool hasPremultipliedAlpha_ = false;
    bool opaque_ = false;
    TexelBounds visibleTexels_;
    bool repeatsS_ = false;
    bool repeatsT_ = false;
    bool sharp_ = false;  // sampled nearest, without mipmaps
    bool hasMipmaps_ = false;
    CCResolutionType resolutionType_{};
    Ref<CCGLProgram> shaderProgram_;
};
