/*
 * Encodes top-down RGBA pixels to JPEG in memory with libjpeg, then writes the bytes to a file in
 * one atomic step. writeJPEGFile checks the input and logs failures, encodeJPEG clamps and scales
 * the quality, and encode drives the compressor. Library errors longjmp back to encode's setjmp
 * instead of ending the process, so a failed encode returns false.
 */
#include "platform/linux/image/JPEGWriter.h"

#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <vector>

#include "platform/foundation/FileIO.h"
#include "platform/foundation/Log.h"

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Replaces libjpeg's error_exit; the cast works because `base` is ErrorManager's first member and
// `info->err` points at it.
[[noreturn]] void failEncoding(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

// Encodes into `out`; answers false when the library failed.
bool encode(int width, int height, const std::uint8_t* rgba, int quality, std::vector<uint8_t>& out) {
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = failEncoding;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool encoded = false;
    // Both the normal path and the jump path reach the destroy and free below, so the compressor
    // and the output buffer are released either way, and `encoded` stays false after a jump.
    if (setjmp(errors.jump) == 0) {
        jpeg_create_compress(&info);
        jpeg_mem_dest(&info, &buffer, &size);
        info.image_width = static_cast<JDIMENSION>(width);
        info.image_height = static_cast<JDIMENSION>(height);
        info.input_components = 4;
        // As an input space, JCS_EXT_RGBA reads four bytes per pixel and ignores the fourth, which
        // is how alpha is dropped.
        info.in_color_space = JCS_EXT_RGBA;
        // jpeg_set_defaults picks its settings from in_color_space, so the colour space must
        // already be set at this point.
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, quality, TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            JSAMPROW row = const_cast<JSAMPROW>(rgba + static_cast<size_t>(info.next_scanline) * width * 4);
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        // The bytes are copied out because jpeg_mem_dest's buffer is freed with std::free below.
        out.assign(buffer, buffer + size);
        encoded = true;
    }
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return encoded;
}

}  // namespace

bool encodeJPEG(int width, int height, const std::uint8_t* rgba, float quality, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    if (width <= 0 || height <= 0 || !rgba) return false;
    // Clamps to 0..1 and scales to libjpeg's 0..100, rounding to nearest: for example, 0.857 gives
    // 86, 1.4 gives 100 and -0.2 gives 0.
    int libraryQuality = static_cast<int>(std::lround(std::fmin(std::fmax(quality, 0.0f), 1.0f) * 100));
    return encode(width, height, rgba, libraryQuality, bytes);
}

bool writeJPEGFile(const std::string& path, int width, int height, const std::uint8_t* rgba, float quality) {
    if (width <= 0 || height <= 0 || !rgba) {
        systemLog("zandrel: no image to write to %s", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!encodeJPEG(width, height, rgba, quality, bytes)) {
        systemLog("zandrel: could not encode the image %s", path.c_str());
        return false;
    }
    return writeFileAtomically(path, bytes);
}
