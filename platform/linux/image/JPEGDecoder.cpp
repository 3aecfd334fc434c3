// JPEG decoding with libjpeg-turbo straight into opaque RGBA. Data that ends
// early counts as corrupt: the library would otherwise fill the rest grey.

#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/linux/image/ImageBudget.h"
#include "platform/linux/image/ImageDecoder.h"

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void failDecoding(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

void treatEndOfDataAsError(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) failDecoding(info);
}

// Stands for imageSizeRefusal's text, made once the library can no longer jump.
const char* const kSizeRefused = "size";

// Reads the whole image into `image`; library errors jump back to the
// caller's setjmp, past this frame, so nothing here has a destructor.
// Answers why the image was refused, or null.
const char* readImage(jpeg_decompress_struct& info, uint32_t maxSide, PlatformImage& image) {
    jpeg_read_header(&info, TRUE);
    if (!imageSizeRefusal(info.image_width, info.image_height, maxSide).empty()) return kSizeRefused;
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (info.output_components != 4) return "a pixel layout that cannot be read";
    image.width = info.output_width;
    image.height = info.output_height;
    image.alphaInfo = kCGImageAlphaNoneSkipLast;
    image.pixels.resize(size_t{image.width} * image.height * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.pixels.data() + size_t{info.output_scanline} * image.width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return nullptr;
}

}  // namespace

std::optional<PlatformImage> decodeJPEG(const uint8_t* bytes, size_t length, uint32_t maxSide,
                                        const std::string& name) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = failDecoding;
    errors.base.emit_message = treatEndOfDataAsError;
    PlatformImage image;
    const char* failure = "truncated or corrupt data";
    if (setjmp(errors.jump) == 0) {
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, bytes, static_cast<unsigned long>(length));
        failure = readImage(info, maxSide, image);
    }
    std::string reason = failure == kSizeRefused ? imageSizeRefusal(info.image_width, info.image_height, maxSide)
                                                 : failure ? failure : "";
    jpeg_destroy_decompress(&info);
    if (!reason.empty()) {
        systemLog("zandrel: the JPEG image %s cannot be decoded: %s", name.c_str(), reason.c_str());
        return std::nullopt;
    }
    return image;
}
