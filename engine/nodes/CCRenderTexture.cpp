/*
 * Renders nodes into an offscreen texture and shows that texture through a child sprite.
 * initWithWidth makes a zero-filled texture sized in pixels, rounded up to powers of two without
 * NPOT support. It also makes a framebuffer with that texture as colour target, an optional
 * depth/stencil renderbuffer, and a vertically flipped sprite over the texture. begin pushes both
 * matrix stacks, sizes viewport and projection to the texture, remembers the bound framebuffer and
 * binds the texture's; end undoes all of it, so each begin needs a matching end. Snapshots read
 * pixels back between begin and end, turn them top-down and encode them as JPEG or PNG for a
 * UIImage, a byte buffer or a documents-folder file.
 */
#include "engine/nodes/CCRenderTexture.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/core/CCConfiguration.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCGridHook.h"
#include "engine/core/CGPointExtension.h"
#include "engine/core/MatrixStack.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/ccGLCheck.h"
#include "engine/core/kmMat4.h"
#include "engine/nodes/UIImage.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTexture2D.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Log.h"
#include "platform/linux/gl/GLFunctions.h"
#include "platform/linux/image/JPEGWriter.h"
#include "platform/linux/image/PNGWriter.h"
#include "platform/linux/image/PlatformImage.h"

namespace {

// 24-bit depth with 8-bit stencil: one renderbuffer serves both attachments.
constexpr uint32_t kDepth24Stencil8 = 0x88F0;
constexpr float kJPEGQuality = 0.9f;

// Saved snapshots stay directly inside the documents folder.
bool isBareFileName(const std::string& name) {
    // Rejects an empty name, "." and "..", any slash and an embedded NUL, so the name appended in
    // saveToFile names a file directly in the documents folder: "shot.png" passes, "a/b.png" does
    // not.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// The snapshot as the bytes of a file of the format; empty when it cannot be encoded.
std::vector<uint8_t> encodeSnapshot(const PlatformImage& image, CCRenderTextureFileFormat format) {
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    std::vector<uint8_t> bytes;
    // A format outside these two cases leaves bytes empty, which both callers treat as a failure.
    switch (format) {
        case CCRenderTextureFileJPEG:
            // JPEG has no alpha: the premultiplied colours are what the snapshot looks like over black.
            encodeJPEG(width, height, image.pixels.data(), kJPEGQuality, bytes);
            break;
        case CCRenderTextureFilePNG:
            encodePNG(width, height, straightRGBA(image).data(), bytes);
            break;
    }
    return bytes;
}

}  // namespace

// The shorter overloads default to RGBA8888 and a depth/stencil format of 0, which makes no
// renderbuffer.
CCRenderTexture* CCRenderTexture::renderTextureWithWidth(int32_t width, int32_t height, TexturePixelFormat format,
                                                         uint32_t depthStencilFormat) {
    return createAutoreleased<CCRenderTexture>(
        [&](CCRenderTexture* made) { return made->initWithWidth(width, height, format, depthStencilFormat); });
}

CCRenderTexture* CCRenderTexture::renderTextureWithWidth(int32_t width, int32_t height, TexturePixelFormat format) {
    return renderTextureWithWidth(width, height, format, 0);
}

CCRenderTexture* CCRenderTexture::renderTextureWithWidth(int32_t width, int32_t height) {
    return renderTextureWithWidth(width, height, kCCTexture2DPixelFormat_RGBA8888, 0);
}

CCRenderTexture::CCRenderTexture() = default;

CCRenderTexture::~CCRenderTexture() {
    // A name of 0 was never created, so it is skipped.
    if (_FBO) gl().DeleteFramebuffers(1, &_FBO);
    if (_depthRenderBufffer) gl().DeleteRenderbuffers(1, &_depthRenderBufffer);
}

bool CCRenderTexture::initWithWidth(int32_t width, int32_t height) {
    return initWithWidth(width, height, kCCTexture2DPixelFormat_RGBA8888, 0);
}

bool CCRenderTexture::initWithWidth(int32_t width, int32_t height, TexturePixelFormat format) {
    return initWithWidth(width, height, format, 0);
}

bool CCRenderTexture::initWithWidth(int32_t width, int32_t height, TexturePixelFormat format,
                                    uint32_t depthStencilFormat) {
    if (!CCNode::init()) return false;
    const float scale = globalContentScaleFactor();
    // Sizes are given in points and truncated to whole pixels: 100 points at scale 2 gives 200
    // pixels, and at 1.5 gives 150.
    const auto pixelsWide = static_cast<int64_t>(static_cast<float>(width) * scale);
    const auto pixelsHigh = static_cast<int64_t>(static_cast<float>(height) * scale);

    // attachFramebuffer rebinds this framebuffer when it finishes, leaving the binding that was
    // current before init.
    gl().GetIntegerv(GL_FRAMEBUFFER_BINDING, &_oldFBO);

    CCConfiguration* configuration = CCConfiguration::sharedConfiguration();
    const bool npot = configuration->supportsNPOT();
    // Without NPOT support a 200 x 150 pixel target gets a 256 x 256 texture whose content size
    // stays 200 x 150.
    const uint64_t textureWide = npot ? static_cast<uint64_t>(pixelsWide) : nextPowerOfTwo(pixelsWide);
    const uint64_t textureHigh = npot ? static_cast<uint64_t>(pixelsHigh) : nextPowerOfTwo(pixelsHigh);
    const auto maxSide = static_cast<uint64_t>(configuration->maxTextureSize());
    // Zero or negative sizes, and textures over the GPU limit, are refused before any memory or GL
    // object is made.
    if (pixelsWide <= 0 || pixelsHigh <= 0 || textureWide > maxSide || textureHigh > maxSide) {
        systemLog("CCRenderTexture: cannot make a texture of %lld x %lld pixels", static_cast<long long>(pixelsWide),
                  static_cast<long long>(pixelsHigh));
        return false;
    }

    {
        // Zeroed at 4 bytes per texel over the whole texture, and freed at the end of this block
        // once the texture exists.
        std::vector<uint8_t> zeros(static_cast<size_t>(textureWide) * textureHigh * 4);
        CGSize contentSize{static_cast<double>(pixelsWide), static_cast<double>(pixelsHigh)};
        _texture = newObject<CCTexture2D>([&](CCTexture2D* texture) {
            return texture->initWithData(zeros.data(), format, textureWide, textureHigh, contentSize);
        });
    }
    if (!_texture) return false;
    _pixelFormat = format;

    // On failure the framebuffer and any renderbuffer already made keep their names, and the
    // destructor deletes them.
    if (!attachFramebuffer(depthStencilFormat)) {
        systemLog("CCRenderTexture: the framebuffer of a %lld x %lld texture is incomplete",
                  static_cast<long long>(pixelsWide), static_cast<long long>(pixelsHigh));
        return false;
    }

    _texture->setAliasTexParameters();
    setSprite(CCSprite::spriteWithTexture(_texture.get()));
    // GL fills the texture bottom row first, so the sprite is flipped vertically to show it
    // upright.
    _sprite->setScaleY(-1);
    // ONE, ONE_MINUS_SRC_ALPHA treats the texture's colours as premultiplied by alpha.
    _sprite->setBlendFunc({GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
    _sprite->setOpacityModifyRGB(true);

    // With _autoDraw off, draw does nothing, and content reaches the texture only through explicit
    // begin and end calls.
    _autoDraw = false;
    addChild(_sprite.get());
    return true;
}

bool CCRenderTexture::attachFramebuffer(uint32_t depthStencilFormat) {
    GLint oldRenderbuffer = 0;
    // Both bindings are put back afterwards, so init leaves GL's framebuffer and renderbuffer
    // bindings as it found them.
    gl().GetIntegerv(GL_RENDERBUFFER_BINDING, &oldRenderbuffer);

    gl().GenFramebuffers(1, &_FBO);
    gl().BindFramebuffer(GL_FRAMEBUFFER, _FBO);
    gl().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->name(), 0);

    if (depthStencilFormat != 0) {
        gl().GenRenderbuffers(1, &_depthRenderBufffer);
        gl().BindRenderbuffer(GL_RENDERBUFFER, _depthRenderBufffer);
        // Storage covers the full texture size, padding included, so it matches the colour
        // attachment.
        gl().RenderbufferStorage(GL_RENDERBUFFER, depthStencilFormat, static_cast<GLsizei>(_texture->pixelsWide()),
                                 static_cast<GLsizei>(_texture->pixelsHigh()));
        gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthRenderBufffer);
        // Only the combined depth-stencil format is attached as stencil as well; any other nonzero
        // format gives depth alone.
        if (depthStencilFormat == kDepth24Stencil8) {
            gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthRenderBufffer);
        }
    }
    // Checked while the new framebuffer is still bound.
    const bool complete = gl().CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    gl().BindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(oldRenderbuffer));
    gl().BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_oldFBO));
    return complete;
}

void CCRenderTexture::begin() {
    matrixStackSelectMode(KM_GL_PROJECTION);
    // Both stacks are pushed so end can pop them back unchanged.
    matrixStackPushCurrent();
    matrixStackSelectMode(KM_GL_MODELVIEW);
    matrixStackPushCurrent();

    CCDirector* director = CCDirector::sharedDirector();
    director->setProjection(director->projection());

    // Together with the window projection, window points land on the texture one to one.
    const CGSize textureSize = _texture->contentSizeInPixels();
    const CGSize windowSize = director->winSizeInPixels();
    // A 960 x 640 window and a 480 x 320 texture give ratios of 2, so the ortho matrix spans
    // −0.5..0.5 on each axis.
    const auto widthRatio = static_cast<float>(windowSize.width / textureSize.width);
    const auto heightRatio = static_cast<float>(windowSize.height / textureSize.height);
    gl().Viewport(0, 0, static_cast<GLsizei>(textureSize.width), static_cast<GLsizei>(textureSize.height));
    kmMat4 ortho;
    mat4Ortho(&ortho, -1.0f / widthRatio, 1.0f / widthRatio, -1.0f / heightRatio, 1.0f / heightRatio, -1, 1);
    matrixStackSelectMode(KM_GL_MODELVIEW);
    matrixStackMultiply(&ortho);

    // Read at every begin, so end returns to whatever framebuffer was bound at that moment.
    gl().GetIntegerv(GL_FRAMEBUFFER_BINDING, &_oldFBO);
    gl().BindFramebuffer(GL_FRAMEBUFFER, _FBO);
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a, float depth, int32_t stencil,
                                     uint32_t flags) {
    begin();
    // Cleared after begin, so the clear hits the texture's framebuffer.
    clearWith({r, g, b, a}, depth, stencil, flags);
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a) {
    // Colour only; with no depth or stencil flag, clearWith ignores those values.
    beginWithClear(r, g, b, a, 0, 0, kCCRenderTextureClearColor);
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a, float depth) {
    beginWithClear(r, g, b, a, depth, 0, kCCRenderTextureClearColor | kCCRenderTextureClearDepth);
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a, float depth, int32_t stencil) {
    beginWithClear(r, g, b, a, depth, stencil,
                   kCCRenderTextureClearColor | kCCRenderTextureClearDepth | kCCRenderTextureClearStencil);
}

void CCRenderTexture::end() {
    // Undoes begin: framebuffer first, then the viewport through the director, then the pushed
    // projection and modelview matrices.
    gl().BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_oldFBO));
    CCDirector::sharedDirector()->setViewport();
    matrixStackSelectMode(KM_GL_PROJECTION);
    matrixStackPopCurrent();
    matrixStackSelectMode(KM_GL_MODELVIEW);
    matrixStackPopCurrent();
}

void CCRenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void CCRenderTexture::clearDepth(float depth) {
    begin();
    clearWith({}, depth, 0, kCCRenderTextureClearDepth);
    end();
}

// No begin here: it clears the stencil of whatever framebuffer is bound, which is the texture's
// only between begin and end.
void CCRenderTexture::clearStencil(int32_t stencil) { clearWith({}, 0, stencil, kCCRenderTextureClearStencil); }

// Sets the clear values the mask names, clears, and puts GL's clear values back.
void CCRenderTexture::clearWith(const ccColor4F& color, float depth, int32_t stencil, uint32_t flags) {
    GLfloat oldColor[4] = {};
    GLfloat oldDepth = 0;
    GLint oldStencil = 0;
    if (flags & kCCRenderTextureClearColor) {
        gl().GetFloatv(GL_COLOR_CLEAR_VALUE, oldColor);
        gl().ClearColor(color.r, color.g, color.b, color.a);
    }
    if (flags & kCCRenderTextureClearDepth) {
        gl().GetFloatv(GL_DEPTH_CLEAR_VALUE, &oldDepth);
        gl().ClearDepthf(depth);
    }
    if (flags & kCCRenderTextureClearStencil) {
        gl().GetIntegerv(GL_STENCIL_CLEAR_VALUE, &oldStencil);
        gl().ClearStencil(stencil);
    }
    // flags goes to glClear unchanged as its mask; only the values it names were read above and
    // are restored below.
    gl().Clear(flags);
    if (flags & kCCRenderTextureClearColor) gl().ClearColor(oldColor[0], oldColor[1], oldColor[2], oldColor[3]);
    if (flags & kCCRenderTextureClearDepth) gl().ClearDepthf(oldDepth);
    if (flags & kCCRenderTextureClearStencil) gl().ClearStencil(oldStencil);
}

// Only the sprite is visited into the parent's pass. Children reach the screen only through the
// texture, rendered by draw when _autoDraw is on.
void CCRenderTexture::visit() {
    if (!visible_) return;
    matrixStackPushCurrent();
    const bool gridActive = hasActiveGrid();
    if (gridActive) {
        grid_->beforeDraw();
        transformAncestors();
    }
    transform();
    if (_sprite) _sprite->visit();
    draw();
    if (gridActive) grid_->afterDraw(this);
    matrixStackPopCurrent();
    orderOfArrival_ = 0;
}

void CCRenderTexture::draw() {
    if (!_autoDraw) return;
    begin();
    // The automatic clear uses the stored clear values, and only when some clear flag is set.
    if (_clearFlags != 0) clearWith(_clearColor, _clearDepth, _clearStencil, _clearFlags);
    if (children_) {
        sortAllChildren();
        // By index, re-reading the count: a child's visit may change the list.
        for (uint64_t i = 0; i < children_->count(); ++i) {
            auto* child = static_cast<CCNode*>(children_->objectAtIndex(i));
            // The sprite shows this texture, so it is skipped here to keep the texture from
            // rendering into itself.
            if (child != _sprite.get()) child->visit();
        }
    }
    end();
}

std::unique_ptr<PlatformImage> CCRenderTexture::newCGImage() {
    const CGSize size = _texture->contentSizeInPixels();
    const auto width = static_cast<size_t>(size.width);
    const auto height = static_cast<size_t>(size.height);
    // RGBA at one byte per channel; GL_PACK_ALIGNMENT 1 below keeps rows exactly rowBytes apart.
    const size_t rowBytes = width * 4;

    std::unique_ptr<PlatformImage> image;
    std::vector<uint8_t> bottomUp;
    // Both buffers are sized before any GL work, so a failed allocation returns null with GL
    // untouched.
    try {
        image = std::make_unique<PlatformImage>();
        bottomUp.resize(rowBytes * height);
        image->pixels.resize(rowBytes * height);
    } catch (const std::bad_alloc&) {
        systemLog("CCRenderTexture: no memory to read back %zu x %zu pixels", width, height);
        return nullptr;
    }

    // Errors left over from earlier calls are reported here, not taken for the read's.
    checkGLError("CCRenderTexture newCGImage", 0);
    begin();
    gl().PixelStorei(GL_PACK_ALIGNMENT, 1);
    bool readFailed = false;
    {
        // A read the driver refuses gives no image, in a checked GL build too.
        const GLErrorsExpected refusalHandled;
        // Reads the content area only; any power-of-two padding beyond it is not read.
        gl().ReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE,
                        bottomUp.data());
        readFailed = checkGLError("CCRenderTexture newCGImage", 1);
    }
    end();
    // end has already run, so matrices and framebuffer are restored on a failed read too.
    if (readFailed) return nullptr;

    // GL rows run bottom-up; images run top-down.
    for (size_t row = 0; row < height; ++row) {
        // For height 3, output row 0 takes GL row 2 and output row 2 takes GL row 0.
        const uint8_t* source = bottomUp.data() + (height - 1 - row) * rowBytes;
        std::copy(source, source + rowBytes, image->pixels.data() + row * rowBytes);
    }
    image->width = static_cast<uint32_t>(width);
    image->height = static_cast<uint32_t>(height);
    // Premultiplied with alpha last, matching the blend the sprite draws the texture with.
    image->alphaInfo = kCGImageAlphaPremultipliedLast;
    image->hasColorSpace = true;
    return image;
}

UIImage* CCRenderTexture::getUIImage() {
    return UIImage::imageWithCGImage(newCGImage(), globalContentScaleFactor(), UIImageOrientationUp);
}

// JPEG by default.
bool CCRenderTexture::saveToFile(const std::string& fileName) { return saveToFile(fileName, CCRenderTextureFileJPEG); }

bool CCRenderTexture::saveToFile(const std::string& fileName, CCRenderTextureFileFormat format) {
    if (!isBareFileName(fileName)) {
        systemLog("CCRenderTexture: \"%s\" is not a plain file name; nothing saved", fileName.c_str());
        return false;
    }
    std::unique_ptr<PlatformImage> image = newCGImage();
    if (!image) return false;
    const std::vector<uint8_t> bytes = encodeSnapshot(*image, format);
    if (bytes.empty()) {
        systemLog("CCRenderTexture: could not encode \"%s\"; nothing saved", fileName.c_str());
        return false;
    }
    // The name has passed isBareFileName, so the file lands directly in the documents folder; the
    // write's result is the call's result.
    return writeFileAtomically(appendingPathComponent(documentsDirectory(), fileName), bytes);
}

// Same encoding as saveToFile without a file; an empty vector means the read-back or the encoding
// failed.
std::vector<uint8_t> CCRenderTexture::getUIImageAsDataFromBuffer(CCRenderTextureFileFormat format) {
    std::unique_ptr<PlatformImage> image = newCGImage();
    if (!image) return {};
    return encodeSnapshot(*image, format);
}

// The texture's content size, not a size stored on the node.
CGSize CCRenderTexture::contentSize() const { return _texture->contentSize(); }

// Ignored: the size is fixed by the texture chosen at init.
void CCRenderTexture::setContentSize(CGSize /*size*/) {}

// Only replaces the held sprite; it neither adds the new one as a child nor removes the old one.
void CCRenderTexture::setSprite(CCSprite* sprite) { _sprite = sprite; }
