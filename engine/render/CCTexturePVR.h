#pragma once
// Reads PVR texture files, versions 2 and 3, stored plain, gzip-compressed
// (".gz") or in the compressed container (".ccz"), and makes one GL texture
// holding every mipmap level. Every size in a header is checked against the
// bytes present and the GL limits before anything is read or uploaded; a file
// that fails a check is refused with a log line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/CCTexture2D.h"
#include "platform/foundation/Object.h"

inline constexpr uint32_t kCCPVRMipmapMax = 16;

struct CCPVRMipmap {
    const uint8_t* address;
    uint32_t len;
};

// One row of the pixel formats PVR files can hold.
struct ccPVRTexturePixelFormatInfo {
    uint32_t internalFormat;
    uint32_t format;
    uint32_t type;
    uint32_t bpp;
    bool compressed;
    bool alpha;
    TexturePixelFormat ccPixelFormat;
};

class CCTexturePVR : public Object {
public:
    static CCTexturePVR* pvrTextureWithContentsOfFile(const std::string& path);
    // Only "file://" URLs are read.
    static CCTexturePVR* pvrTextureWithContentsOfURL(const std::string& url);

    ~CCTexturePVR() override;
    const char* className() const override { return "CCTexturePVR"; }

    // A full path; the reader keeps the file's bytes only while it builds the texture.
    bool initWithContentsOfFile(const std::string& path);
    bool initWithContentsOfURL(const std::string& url);

    // Fill the mipmap table from the file's bytes; false when the file is not
    // of that version or fails a check.
    bool unpackPVRv2Data(const uint8_t* data, uint64_t length);
    bool unpackPVRv3Data(const uint8_t* data, uint64_t length);
    bool createGLTexture();

    uint32_t name() const { return name_; }
    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    bool hasAlpha() const { return hasAlpha_; }
    bool hasPremultipliedAlpha() const { return hasPremultipliedAlpha_; }
    bool forcePremultipliedAlpha() const { return forcePremultipliedAlpha_; }
    uint64_t numberOfMipmaps() const { return numberOfMipmaps_; }
    bool retainName() const { return retainName_; }
    void setRetainName(bool retainName) { retainName_ = retainName; }
    TexturePixelFormat format() const { return format_; }

private:
    // Checks the level-0 size and the format's availability, then walks the
    // levels of the pixel data at data[start, end): as many as declared, or
    // (without a declared count) until the data ends. At most 16 levels.
    bool takeLevels(const ccPVRTexturePixelFormatInfo* info, uint32_t width, uint32_t height,
                    const uint8_t* data, uint64_t start, uint64_t end, std::optional<uint64_t> declaredLevels);

    CCPVRMipmap mipmaps_[kCCPVRMipmapMax] = {};
    uint64_t numberOfMipmaps_ = 0;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    uint32_t name_ = 0;
    bool hasAlpha_ = false;
    bool hasPremultipliedAlpha_ = false;
    bool forcePremultipliedAlpha_ = false;
    bool retainName_ = false;
    TexturePixelFormat format_ = kCCTexture2DPixelFormat_RGBA8888;
    const ccPVRTexturePixelFormatInfo* pixelFormatInfo_ = nullptr;
    std::string path_;  // named in log lines
};
