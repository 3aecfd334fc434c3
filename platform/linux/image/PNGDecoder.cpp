// PNG decoding with libpng: palettes and transparency chunks expanded, grey
// widened to RGB, 16-bit channels cut to 8, every image read as RGBA.

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/linux/image/ImageBudget.h"
#include "platform/linux/image/ImageDecoder.h"

namespace {

// Ancillary chunks larger than this are refused (text, ICC profiles...).
constexpr png_alloc_size_t kMaxChunkBytes = 8u << 20;

struct MemoryReader {
    const uint8_t* bytes;
    size_t length;
    size_t offset = 0;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (count > reader->length - reader->offset) png_error(png, "the data is truncated");
    std::memcpy(out, reader->bytes + reader->offset, count);
    reader->offset += count;
}

void ignoreWarning(png_structp, png_const_charp) {}

// libpng's errors end the decode quietly, keeping the reason for the log line.
[[noreturn]] void stopDecoding(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

// Reads the whole image into `image`; libpng errors jump back to the caller's
// setjmp, so everything with a destructor lives in the caller (`rows` too).
bool readImage(png_structp png, png_infop info, uint32_t maxSide, PlatformImage& image, std::vector<png_bytep>& rows,
               std::string& failure) {
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    failure = imageSizeRefusal(width, height, maxSide);
    if (!failure.empty()) return false;
    int colorType = png_get_color_type(png, info);
    bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t{width} * 4) {
        failure = "a pixel layout that cannot be read";
        return false;
    }
    image.width = width;
    image.height = height;
    image.alphaInfo = hasAlpha ? kCGImageAlphaLast : kCGImageAlphaNoneSkipLast;
    image.pixels.resize(size_t{width} * height * 4);
    rows.resize(height);
    for (png_uint_32 row = 0; row < height; ++row) rows[row] = image.pixels.data() + size_t{row} * width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

std::optional<PlatformImage> decodePNG(const uint8_t* bytes, size_t length, uint32_t maxSide,
                                       const std::string& name) {
    std::string failure;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, stopDecoding, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        systemLog("zandrel: no memory to decode the PNG image %s", name.c_str());
        return std::nullopt;
    }
    MemoryReader reader{bytes, length};
    PlatformImage image;
    std::vector<png_bytep> rows;
    volatile bool decoded = false;  // set between setjmp and a possible longjmp
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &reader, readFromMemory);
        png_set_user_limits(png, maxSide, maxSide);
        png_set_chunk_malloc_max(png, kMaxChunkBytes);
        decoded = readImage(png, info, maxSide, image, rows, failure);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded) {
        systemLog("zandrel: the PNG image %s cannot be decoded: %s", name.c_str(), failure.c_str());
        return std::nullopt;
    }
    premultiplyAlpha(image);
    return image;
}
