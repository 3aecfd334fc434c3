#pragma once
// CCRenderTexture: a node that owns an off-screen framebuffer whose colour
// attachment is a texture. Between begin() and end() every draw goes into that
// texture, drawn in window coordinates: the texture stands for the window's
// lower-left corner, point for point. The node's sprite shows the texture
// (flipped, since GL rows run bottom-up) in the scene. The contents can be read back into an image and
// saved as JPEG or PNG into the documents folder.
//
// begin() pushes both matrix stacks and end() pops them, so the two must pair.
// end() always restores the director's window viewport, not an enclosing
// render texture's.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CCNode.h"
#include "platform/foundation/Ref.h"

class CCSprite;
class CCTexture2D;
class UIImage;
struct PlatformImage;
enum TexturePixelFormat : int32_t;

enum CCRenderTextureFileFormat : int32_t {
    CCRenderTextureFileJPEG = 0,
    CCRenderTextureFilePNG = 1,
};

// GL clear bits the render texture clears with.
inline constexpr uint32_t kCCRenderTextureClearColor = 0x4000;
inline constexpr uint32_t kCCRenderTextureClearDepth = 0x100;
inline constexpr uint32_t kCCRenderTextureClearStencil = 0x400;

class CCRenderTexture : public CCNode {
public:
    // Sizes in points; the depth-stencil format is a GL renderbuffer internal
    // format, 0 for none. The shorter forms use RGBA8888 and no depth buffer.
    static CCRenderTexture* renderTextureWithWidth(int32_t width, int32_t height, TexturePixelFormat format,
                                                   uint32_t depthStencilFormat);
    static CCRenderTexture* renderTextureWithWidth(int32_t width, int32_t height, TexturePixelFormat format);
    static CCRenderTexture* renderTextureWithWidth(int32_t width, int32_t height);

    CCRenderTexture();  // out of line: the sprite's class is only declared here
    ~CCRenderTexture() override;
    const char* className() const override { return "CCRenderTexture"; }

    // False, with a log line, for a side that is not positive or exceeds the
    // GL maximum texture size, and for a framebuffer GL reports incomplete.
    bool initWithWidth(int32_t width, int32_t height);
    bool initWithWidth(int32_t width, int32_t height, TexturePixelFormat format);
    bool initWithWidth(int32_t width, int32_t height, TexturePixelFormat format, uint32_t depthStencilFormat);

    void begin();
    // Begins, then clears what the mask names to the given values.
    void beginWithClear(float r, float g, float b, float a, float depth, int32_t stencil, uint32_t flags);
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depth);
    void beginWithClear(float r, float g, float b, float a, float depth, int32_t stencil);
    void end();

    // Clears the texture's colour, begin and end included.
    void clear(float r, float g, float b, float a);
    void clearDepth(float depth);
    // Clears the stencil of whatever framebuffer is bound: it reaches the
    // texture only between begin() and end().
    void clearStencil(int32_t stencil);

    // Shows the sprite, then draw(); no other child is visited here.
    void visit() override;
    // With autoDraw: renders every child but the sprite into the texture.
    void draw() override;

    // The texture's contents with the top row first, alpha premultiplied, or
    // null when the read-back fails.
    std::unique_ptr<PlatformImage> newCGImage();
    // The contents as an autoreleased platform image; null when the read-back fails.
    UIImage* getUIImage();
    // Saves the contents under a bare file name (no '/', not "." or "..") in
    // the documents folder; no extension is added. JPEG keeps the format's
    // default. True when the file was written.
    bool saveToFile(const std::string& fileName);
    bool saveToFile(const std::string& fileName, CCRenderTextureFileFormat format);

    // Older names.
    [[deprecated("use saveToFile")]]
    bool saveBuffer(const std::string& fileName) { return saveToFile(fileName); }
    [[deprecated("use saveToFile")]]
    bool saveBuffer(const std::string& fileName, CCRenderTextureFileFormat format) {
        return saveToFile(fileName, format);
    }
    [[deprecated("use getUIImage")]]
    UIImage* getUIImageFromBuffer() { return getUIImage(); }
    // The contents encoded as saveToFile would write them; empty when the
    // read-back fails.
    [[deprecated("use saveToFile, or getUIImage and encode it")]]
    std::vector<uint8_t> getUIImageAsDataFromBuffer(CCRenderTextureFileFormat format);

    // The texture's content size in points; setting a size is ignored. The
    // node's own size, seen through CCNode, stays as it was.
    CGSize contentSize() const;
    void setContentSize(CGSize size) override;

    CCSprite* sprite() const { return _sprite.get(); }
    void setSprite(CCSprite* sprite);
    bool autoDraw() const { return _autoDraw; }
    void setAutoDraw(bool autoDraw) { _autoDraw = autoDraw; }
    ccColor4F clearColor() const { return _clearColor; }
    void setClearColor(const ccColor4F& color) { _clearColor = color; }
    float clearDepth() const { return _clearDepth; }
    void setClearDepth(float depth) { _clearDepth = depth; }
    int32_t clearStencil() const { return _clearStencil; }
    void setClearStencil(int32_t stencil) { _clearStencil = stencil; }
    uint32_t clearFlags() const { return _clearFlags; }
    void setClearFlags(uint32_t flags) { _clearFlags = flags; }

    // The colour attachment, held by the render texture for its whole life.
    CCTexture2D* texture() const { return _texture.get(); }

private:
    // Builds the framebuffer and its attachments; false when GL reports it incomplete.
    bool attachFramebuffer(uint32_t depthStencilFormat);
    void clearWith(const ccColor4F& color, float depth, int32_t stencil, uint32_t flags);

    uint32_t _FBO = 0;
    uint32_t _depthRenderBufffer = 0;
    int32_t _oldFBO = 0;
    Ref<CCTexture2D> _texture;
    Ref<CCSprite> _sprite;
    TexturePixelFormat _pixelFormat{};
    uint32_t _clearFlags = 0;
    ccColor4F _clearColor;
    float _clearDepth = 0;
    int32_t _clearStencil = 0;
    bool _autoDraw = false;
};
