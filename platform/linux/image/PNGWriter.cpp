/*
 * Encodes top-down 8-bit RGBA pixels as PNG bytes in memory with libpng, then writes them to a
 * file atomically. A custom write function appends libpng's output to the caller's vector. A
 * libpng error longjmps back into encodePNG, which then destroys its structs and returns false.
 */
#include "platform/linux/image/PNGWriter.h"

#include <png.h>

#include <vector>

#include "platform/foundation/FileIO.h"
#include "platform/foundation/Log.h"

namespace {

// libpng's write callback: the io pointer is the vector given to png_set_write_fn, so each block
// of output is appended in the order libpng produces it.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

// All output is already in the vector, so a flush has nothing to do.
void flushNothing(png_structp) {}

}  // namespace

bool encodePNG(int width, int height, const std::uint8_t* rgba, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    if (width <= 0 || height <= 0 || !rgba) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // One pointer per row, each width × 4 bytes past the last; libpng only reads through them,
    // despite the const_cast.
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        rows[row] = const_cast<png_bytep>(rgba + static_cast<std::size_t>(row) * width * 4);
    }
    // libpng reports errors by jumping back here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, appendBytes, flushNothing);
    // Eight bits per channel, RGBA and no interlacing make each row exactly width × 4 bytes, which
    // matches the row pointers.
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool writePNGFile(const std::string& path, int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) {
        systemLog("zandrel: no image to write to %s", path.c_str());
        return false;
    }
    // Encoded in memory first, so the file is replaced whole or not at all.
    std::vector<std::uint8_t> bytes;
    // writeFileAtomically runs only after the whole encode has succeeded.
    const bool written = encodePNG(width, height, rgba, bytes) && writeFileAtomically(path, bytes);
    if (!written) systemLog("zandrel: could not write the image %s", path.c_str());
    return written;
}
