/*
 * Loads PVR texture files, version 2 or 3 and optionally gzip- or ccz-compressed, into a GL
 * texture. initWithContentsOfFile reads the bytes and parses whichever header fits. It then
 * unpacks that version's format through a lookup table, and takeLevels slices the mipmap levels
 * into mipmaps_ as pointers into the file bytes. createGLTexture uploads each level into a new
 * texture name. The level table is valid only while the file bytes live, so it is cleared before
 * initWithContentsOfFile returns. pixelFormatInfo_, width_, height_ and numberOfMipmaps_ carry the
 * result from the unpacking step to the upload.
 */
#include "engine/render/CCTexturePVR.h"

#include <algorithm>
#include <cstring>

#include "engine/core/CCConfiguration.h"
#include "engine/core/ZipUtils.h"
#include "engine/core/ccGLCheck.h"
#include "engine/render/TextureFileNames.h"
#include "engine/render/TextureUploadThread.h"
#include "platform/foundation/ByteReader.h"
#include "platform/foundation/Log.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

// Stands in for the format and type of compressed rows; CompressedTexImage2D takes only the
// internal format, so these fields are never passed to GL.
constexpr uint32_t kNoGLFormat = 0xFFFFFFFF;
// The version 3 reader consumes exactly this many bytes. Both readers refuse shorter files,
// version 2 level data starts at this offset, and version 3 metadata starts after it.
constexpr uint64_t kHeaderLength = 52;

// GL names of the compressed formats (from the PVRTC extension).
constexpr uint32_t kRGBPVRTC2 = 0x8C01;
constexpr uint32_t kRGBPVRTC4 = 0x8C00;
constexpr uint32_t kRGBAPVRTC2 = 0x8C03;
constexpr uint32_t kRGBAPVRTC4 = 0x8C02;
constexpr uint32_t kBGRA = 0x80E1;

// The GL internal format is RGBA while the source data is BGRA; takeLevels recognises this row by
// its address and refuses it unless the configuration supports BGRA8888.
const ccPVRTexturePixelFormatInfo kBGRA8888 = {GL_RGBA, kBGRA, GL_UNSIGNED_BYTE, 32, false, true, kCCTexture2DPixelFormat_RGBA8888};
const ccPVRTexturePixelFormatInfo kRGBA8888 = {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, true, kCCTexture2DPixelFormat_RGBA8888};
const ccPVRTexturePixelFormatInfo kRGBA4444 = {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, true, kCCTexture2DPixelFormat_RGBA4444};
const ccPVRTexturePixelFormatInfo kRGBA5551 = {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, true, kCCTexture2DPixelFormat_RGB5A1};
const ccPVRTexturePixelFormatInfo kRGB565 = {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, false, kCCTexture2DPixelFormat_RGB565};
const ccPVRTexturePixelFormatInfo kRGB888 = {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, false, kCCTexture2DPixelFormat_RGB888};
const ccPVRTexturePixelFormatInfo kA8 = {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, false, kCCTexture2DPixelFormat_A8};
const ccPVRTexturePixelFormatInfo kL8 = {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, false, kCCTexture2DPixelFormat_I8};
const ccPVRTexturePixelFormatInfo kLA88 = {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false, true, kCCTexture2DPixelFormat_AI88};
// levelBytes uses the bits per pixel of these rows (2 or 4) to choose the block shape.
const ccPVRTexturePixelFormatInfo kPVRTC2RGB = {kRGBPVRTC2, kNoGLFormat, kNoGLFormat, 2, true, false, kCCTexture2DPixelFormat_PVRTC2};
const ccPVRTexturePixelFormatInfo kPVRTC2RGBA = {kRGBAPVRTC2, kNoGLFormat, kNoGLFormat, 2, true, true, kCCTexture2DPixelFormat_PVRTC2};
const ccPVRTexturePixelFormatInfo kPVRTC4RGB = {kRGBPVRTC4, kNoGLFormat, kNoGLFormat, 4, true, false, kCCTexture2DPixelFormat_PVRTC4};
const ccPVRTexturePixelFormatInfo kPVRTC4RGBA = {kRGBAPVRTC4, kNoGLFormat, kNoGLFormat, 4, true, true, kCCTexture2DPixelFormat_PVRTC4};

struct V2Type {
    uint8_t type;
    const ccPVRTexturePixelFormatInfo* info;
};
// Maps the low byte of the version 2 flags to a format row; a type missing from this table fails
// the load.
constexpr V2Type kV2Types[] = {
    {0x1A, &kBGRA8888}, {0x12, &kRGBA8888}, {0x10, &kRGBA4444}, {0x11, &kRGBA5551},
    {0x13, &kRGB565},   {0x15, &kRGB888},   {0x1B, &kA8},       {0x16, &kL8},
    {0x17, &kLA88},     {0x18, &kPVRTC2RGBA}, {0x19, &kPVRTC4RGBA},
};

// Version 3 formats: channel names in the low four bytes, bits per channel
// in the high four; compressed formats are small numbers.
constexpr uint64_t v3Format(const char (&channels)[5], uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    // With v3Format("rgba", 8, 8, 8, 8), the four characters fill the low bytes and the four 8s
    // fill the high bytes. This matches the 64-bit pixel format that readPVRv3Header reads
    // little-endian.
    uint64_t low = uint64_t(uint8_t(channels[0])) | uint64_t(uint8_t(channels[1])) << 8 |
                   uint64_t(uint8_t(channels[2])) << 16 | uint64_t(uint8_t(channels[3])) << 24;
    uint64_t high = uint64_t(b0) | uint64_t(b1) << 8 | uint64_t(b2) << 16 | uint64_t(b3) << 24;
    return low | high << 32;
}

struct V3Format {
    uint64_t format;
    const ccPVRTexturePixelFormatInfo* info;
};
// The compressed entries are small plain numbers, while every packed entry has a non-zero first
// channel character, so the two kinds of entry cannot collide.
const V3Format kV3Formats[] = {
    {0, &kPVRTC2RGB},
    {1, &kPVRTC2RGBA},
    {2, &kPVRTC4RGB},
    {3, &kPVRTC4RGBA},
    {v3Format("bgra", 8, 8, 8, 8), &kBGRA8888},
    {v3Format("rgba", 8, 8, 8, 8), &kRGBA8888},
    {v3Format("rgba", 4, 4, 4, 4), &kRGBA4444},
    {v3Format("rgba", 5, 5, 5, 1), &kRGBA5551},
    {v3Format("rgb\0", 5, 6, 5, 0), &kRGB565},
    {v3Format("rgb\0", 8, 8, 8, 0), &kRGB888},
    {v3Format("a\0\0\0", 8, 0, 0, 0), &kA8},
    {v3Format("l\0\0\0", 8, 0, 0, 0), &kL8},
    {v3Format("la\0\0", 8, 8, 0, 0), &kLA88},
};

constexpr uint32_t kPVRv3Version = 0x03525650;
// Tested against the header flags to set hasPremultipliedAlpha_.
constexpr uint32_t kPVRv3PremultipliedFlag = 2;

// The header fields, little-endian, of the two versions.
struct PVRv2Header {
    uint32_t height, width, pixelType, dataLength, alphaMask;
};

struct PVRv3Header {
    uint32_t version, flags;
    uint64_t pixelFormat;
    uint32_t height, width, mipmapCount, metadataLength;
};

// Every field is read first; the result is kept only if the tag was within range, the file is at
// least kHeaderLength bytes long, and the tag matches.
std::optional<PVRv2Header> readPVRv2Header(const uint8_t* data, uint64_t length) {
    ByteReader header(data, length);
    PVRv2Header fields{};
    header.skip(4);  // the header's own length
    fields.height = header.uint32LE();
    fields.width = header.uint32LE();
    header.skip(4);  // the mipmap count, which the data length bounds instead
    fields.pixelType = header.uint8();  // the low byte of the flags
    header.skip(3);
    fields.dataLength = header.uint32LE();
    header.skip(16);  // bits per pixel and the red, green and blue masks
    fields.alphaMask = header.uint32LE();
    const uint8_t* tag = header.bytes(4);  // version 2 keeps "PVR!" here
    if (!tag || length < kHeaderLength || std::memcmp(tag, "PVR!", 4) != 0) return std::nullopt;
    return fields;
}

std::optional<PVRv3Header> readPVRv3Header(const uint8_t* data, uint64_t length) {
    ByteReader header(data, length);
    PVRv3Header fields{};
    fields.version = header.uint32LE();
    fields.flags = header.uint32LE();
    fields.pixelFormat = header.uint64LE();
    header.skip(8);  // colour space and channel type
    fields.height = header.uint32LE();
    fields.width = header.uint32LE();
    header.skip(12);  // depth, surfaces and faces
    fields.mipmapCount = header.uint32LE();
    fields.metadataLength = header.uint32LE();
    // A read past the end is caught through ok(), and the version word must match exactly.
    if (!header.ok() || length < kHeaderLength || fields.version != kPVRv3Version) return std::nullopt;
    return fields;
}

// Example: 256 & 255 is 0, so 256 is a power of two. Zero is excluded explicitly because 0 & (0 −
// 1) is also 0.
bool isPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

// Bytes of one level: compressed formats count whole blocks, at least 2 by 2;
// uncompressed levels are exactly width × height pixels.
uint64_t levelBytes(const ccPVRTexturePixelFormatInfo& info, uint64_t width, uint64_t height) {
    if (!info.compressed) return width * height * info.bpp / 8;
    bool twoBitsPerPixel = info.bpp == 2;
    uint64_t blockSize = twoBitsPerPixel ? 32 : 16;
    uint64_t across = std::max<uint64_t>(2, width / (twoBitsPerPixel ? 8 : 4));
    uint64_t down = std::max<uint64_t>(2, height / 4);
    return across * down * (blockSize * info.bpp / 8);
}

}  // namespace

CCTexturePVR* CCTexturePVR::pvrTextureWithContentsOfFile(const std::string& path) {
    return createAutoreleased<CCTexturePVR>([&](CCTexturePVR* pvr) { return pvr->initWithContentsOfFile(path); });
}

CCTexturePVR* CCTexturePVR::pvrTextureWithContentsOfURL(const std::string& url) {
    return createAutoreleased<CCTexturePVR>([&](CCTexturePVR* pvr) { return pvr->initWithContentsOfURL(url); });
}

CCTexturePVR::~CCTexturePVR() {
    // A name that retainName_ keeps is left for its holder to delete.
    if (name_ && !retainName_) deleteTextureName(name_);
}

bool CCTexturePVR::initWithContentsOfURL(const std::string& url) {
    constexpr const char* kFileScheme = "file://";
    if (url.rfind(kFileScheme, 0) != 0) return false;
    return initWithContentsOfFile(url.substr(std::strlen(kFileScheme)));
}

bool CCTexturePVR::initWithContentsOfFile(const std::string& path) {
    if (!Object::init()) return false;
    path_ = path;
    std::vector<uint8_t> data;
    // The suffix picks the reader, so ".pvr.ccz" is inflated as ccz and ".pvr.gz" as gzip. A
    // negative length signals failure, and the bytes are then taken from data.size().
    int64_t length = endsWithIgnoringCase(path, ".ccz")  ? inflateCCZFile(path, data)
                     : endsWithIgnoringCase(path, ".gz") ? inflateGZipFile(path, data)
                                                         : loadFileIntoMemory(path, data);
    if (length < 0) {
        systemLog("zandrel: could not read the PVR file %s", path.c_str());
        return false;
    }
    auto size = static_cast<uint64_t>(data.size());
    // Checks only that one of the headers parses, so a file of neither version is reported
    // separately from a file that is refused during unpacking.
    if (!readPVRv2Header(data.data(), size) && !readPVRv3Header(data.data(), size)) {
        systemLog("zandrel: %s is not a PVR file", path.c_str());
        return false;
    }
    // The readers log why they refuse a file of their version.
    if (!unpackPVRv2Data(data.data(), size) && !unpackPVRv3Data(data.data(), size)) return false;
    // The level table points into the data, which goes away on return.
    bool created = createGLTexture();
    // Cleared whether or not the upload succeeded.
    std::fill(std::begin(mipmaps_), std::end(mipmaps_), CCPVRMipmap{});
    return created;
}

// Walks the levels from start toward end, halving each side down to 1 at every step. Without a
// declared count, as many levels are taken as the byte range holds. Example: RGBA8888 at 4 × 4
// with end 84 takes 64, 16 and 4 bytes for three levels, then stops at the end. With end 86 the
// fourth level needs 4 bytes but only 2 remain, so the load fails.
bool CCTexturePVR::takeLevels(const ccPVRTexturePixelFormatInfo* info, uint32_t width, uint32_t height,
                              const uint8_t* data, uint64_t start, uint64_t end,
                              std::optional<uint64_t> declaredLevels) {
    CCConfiguration* configuration = CCConfiguration::sharedConfiguration();
    auto maxSize = static_cast<uint64_t>(configuration->maxTextureSize());
    // A zero side or a side above the GL maximum texture size fails the load before any state is
    // set.
    if (width == 0 || height == 0 || width > maxSize || height > maxSize) {
        systemLog("zandrel: the PVR file %s has a size (%u x %u) the textures cannot take", path_.c_str(), width, height);
        return false;
    }
    if (info == &kBGRA8888 && !configuration->supportsBGRA8888()) {
        systemLog("zandrel: the PVR file %s is BGRA8888, which this GL cannot load", path_.c_str());
        return false;
    }
    pixelFormatInfo_ = info;
    format_ = info->ccPixelFormat;
    width_ = width;
    height_ = height;
    numberOfMipmaps_ = 0;
    uint64_t w = width;
    uint64_t h = height;
    for (uint64_t offset = start; offset < end && (!declaredLevels || numberOfMipmaps_ < *declaredLevels);) {
        uint64_t size = levelBytes(*info, w, h);
        // Checked before the write, so the index never reaches past the kCCPVRMipmapMax entries of
        // the table.
        if (numberOfMipmaps_ == kCCPVRMipmapMax || size > end - offset) {
            systemLog("zandrel: the PVR file %s describes more levels or bytes than it holds", path_.c_str());
            return false;
        }
        mipmaps_[numberOfMipmaps_++] = {data + offset, static_cast<uint32_t>(size)};
        offset += size;
        w = std::max<uint64_t>(1, w / 2);
        h = std::max<uint64_t>(1, h / 2);
    }
    // A version 3 file must hold at least as many levels as it declares; any bytes past the
    // declared levels are ignored.
    if (declaredLevels && numberOfMipmaps_ < *declaredLevels) {
        systemLog("zandrel: the PVR file %s describes more levels than it holds", path_.c_str());
        return false;
    }
    return true;
}

bool CCTexturePVR::unpackPVRv2Data(const uint8_t* data, uint64_t length) {
    std::optional<PVRv2Header> header = readPVRv2Header(data, length);
    if (!header) return false;
    // Sizes that are not powers of two are refused only when the configuration lacks NPOT support.
    if (!CCConfiguration::sharedConfiguration()->supportsNPOT() &&
        (!isPowerOfTwo(header->width) || !isPowerOfTwo(header->height))) {
        systemLog("zandrel: the PVR file %s is not a power of two in size", path_.c_str());
        return false;
    }
    auto type = std::find_if(std::begin(kV2Types), std::end(kV2Types),
                             [&](const V2Type& row) { return row.type == header->pixelType; });
    if (type == std::end(kV2Types)) {
        systemLog("zandrel: the PVR file %s has the unknown pixel type 0x%02X", path_.c_str(), header->pixelType);
        return false;
    }
    // readPVRv2Header has already ensured that length is at least kHeaderLength, so this
    // subtraction cannot wrap.
    if (header->dataLength > length - kHeaderLength) {
        systemLog("zandrel: the PVR file %s is shorter than its header says", path_.c_str());
        return false;
    }
    // Alpha comes from the header's alpha mask, not from the format row.
    hasAlpha_ = header->alphaMask != 0;
    return takeLevels(type->info, header->width, header->height, data + kHeaderLength, 0, header->dataLength,
                      std::nullopt);
}

bool CCTexturePVR::unpackPVRv3Data(const uint8_t* data, uint64_t length) {
    std::optional<PVRv3Header> header = readPVRv3Header(data, length);
    if (!header) return false;
    auto row = std::find_if(std::begin(kV3Formats), std::end(kV3Formats),
                            [&](const V3Format& candidate) { return candidate.format == header->pixelFormat; });
    if (row == std::end(kV3Formats)) {
        systemLog("zandrel: the PVR file %s has the unknown pixel format 0x%016llX", path_.c_str(),
                  static_cast<unsigned long long>(header->pixelFormat));
        return false;
    }
    uint64_t metadataLength = header->metadataLength;
    uint64_t levels = header->mipmapCount;
    // The metadata must fit inside the file, and the declared level count must fit the table. The
    // subtraction cannot wrap because readPVRv3Header has already checked the length.
    if (metadataLength > length - kHeaderLength || levels > kCCPVRMipmapMax) {
        systemLog("zandrel: the PVR file %s has a header that does not fit it", path_.c_str());
        return false;
    }
    // Version 3 takes alpha from the format row, sets forcePremultipliedAlpha_, and reads
    // premultiplication from the header flag; version 2 sets neither of the latter two.
    hasAlpha_ = row->info->alpha;
    forcePremultipliedAlpha_ = true;
    hasPremultipliedAlpha_ = (header->flags & kPVRv3PremultipliedFlag) != 0;
    // Level data starts right after the header and metadata and may run to the end of the file.
    return takeLevels(row->info, header->width, header->height, data, kHeaderLength + metadataLength, length,
                      levels);
}

bool CCTexturePVR::createGLTexture() {
    uint64_t w = width_;
    uint64_t h = height_;
    if (numberOfMipmaps_ > 0) {
        // Any texture name from an earlier load is deleted before a new one is generated.
        if (name_) deleteTextureName(name_);
        name_ = 0;
        // Rows are tightly packed; an RGB888 row 3 pixels wide is 9 bytes, which the default
        // 4-byte alignment would misread.
        gl().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl().GenTextures(1, &name_);
        bindTextureForUpload(name_);
        // A single level is filtered linearly; with more levels the filter picks the nearest
        // mipmap.
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, numberOfMipmaps_ == 1 ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    checkGLError("-[CCTexturePVR createGLTexture]", 526);
    const ccPVRTexturePixelFormatInfo& info = *pixelFormatInfo_;
    for (uint64_t level = 0; level < numberOfMipmaps_; ++level) {
        const CCPVRMipmap& mipmap = mipmaps_[level];
        auto glLevel = static_cast<GLint>(level);
        // A level the driver refuses fails the load below, in a checked GL build too.
        const GLErrorsExpected refusalHandled;
        if (info.compressed) {
            // Checked inside the loop, so a compressed file without PVRTC support fails at its
            // first level.
            if (!CCConfiguration::sharedConfiguration()->supportsPVRTC()) {
                systemLog("zandrel: the PVR file %s is PVRTC compressed, which this GL cannot load", path_.c_str());
                return false;
            }
            gl().CompressedTexImage2D(GL_TEXTURE_2D, glLevel, info.internalFormat, GLsizei(w), GLsizei(h), 0,
                                      GLsizei(mipmap.len), mipmap.address);
        } else {
            gl().TexImage2D(GL_TEXTURE_2D, glLevel, GLint(info.internalFormat), GLsizei(w), GLsizei(h), 0, info.format,
                            info.type, mipmap.address);
        }
        // Read after each level, so the first level the driver refuses stops the load and is
        // logged.
        GLenum error = gl().GetError();
        if (error != GL_NO_ERROR) {
            systemLog("zandrel: OpenGL error 0x%04X uploading level %lu of the PVR file %s", error,
                      static_cast<unsigned long>(level), path_.c_str());
            return false;
        }
        // Halves each side exactly as takeLevels did, so every level's size matches the bytes
        // sliced for it.
        w = std::max<uint64_t>(1, w / 2);
        h = std::max<uint64_t>(1, h / 2);
    }
    return true;
}
