/*
 * Loads a TGA file into an sImageTGA record. The header step fills in the type, size, depth and
 * row order, and a size check caps the allocation. The pixels are then read raw or run-length
 * decoded with red and blue swapped, and top-first images get their rows reversed. Every outcome
 * is stored as the record's status rather than returned, so callers check it and free the record
 * either way.
 */
#include "engine/nodes/TGAlib.h"

#include <unistd.h>

#include <cstring>
#include <new>
#include <utility>

#include "platform/foundation/ByteReader.h"
#include "platform/foundation/FileIO.h"

namespace {

constexpr uint8_t kTopRowFirst = 0x20;

size_t bytesPerPixel(const sImageTGA* image) { return image->pixelDepth / 8u; }

size_t pixelCount(const sImageTGA* image) {
    return static_cast<size_t>(image->width) * static_cast<size_t>(image->height);
}

// Files store B, G, R; images hand out R, G, B.
void swapRedAndBlue(const sImageTGA* image, uint8_t* pixel) {
    // 8- and 16-bit pixels are left as read.
    if (image->pixelDepth >= 24) std::swap(pixel[0], pixel[2]);
}

bool readBytes(FILE* file, void* into, size_t length) { return std::fread(into, 1, length, file) == length; }

}  // namespace

bool readTgaHeader(FILE* file, sImageTGA* image) {
    uint8_t bytes[18];
    if (!readBytes(file, bytes, sizeof bytes)) return false;
    ByteReader header(bytes, sizeof bytes);
    const uint8_t idLength = header.uint8();
    header.skip(1);  // the colour-map type
    image->type = header.uint8();
    header.skip(9);  // the colour-map description and the origin
    // Stored as signed 16-bit, so sides over 32767 turn negative (65535 becomes -1) and are
    // refused by the checks in loadInto.
    image->width = static_cast<int16_t>(header.uint16LE());
    image->height = static_cast<int16_t>(header.uint16LE());
    image->pixelDepth = header.uint8();
    // Bit 0x20 of the descriptor byte marks top row first.
    image->flipped = (header.uint8() & kTopRowFirst) != 0;
    // The image-ID field sits between the header and the pixels.
    return idLength == 0 || std::fseek(file, idLength, SEEK_CUR) == 0;
}

bool readTgaPixels(FILE* file, sImageTGA* image) {
    const size_t pixelBytes = bytesPerPixel(image);
    if (!readBytes(file, image->imageData, pixelCount(image) * pixelBytes)) return false;
    for (size_t i = 0; i < pixelCount(image); ++i) swapRedAndBlue(image, &image->imageData[i * pixelBytes]);
    return true;
}

void readTgaRlePixels(FILE* file, sImageTGA* image) {
    const size_t pixelBytes = bytesPerPixel(image);
    uint8_t pixel[4] = {};
    size_t written = 0;
    while (written < pixelCount(image)) {
        uint8_t packet = 0;
        if (!readBytes(file, &packet, 1)) return;
        const bool run = (packet & 0x80) != 0;
        // The high bit marks a run, and the low seven bits hold one less than the count. So 0x83
        // repeats one pixel 4 times, while 0x02 is followed by 3 separate pixels.
        const size_t count = (packet & 0x7Fu) + 1;
        // A packet reaching past the last pixel is cut off there.
        for (size_t i = 0; i < count && written < pixelCount(image); ++i) {
            if (i == 0 || !run) {
                if (!readBytes(file, pixel, pixelBytes)) return;
                swapRedAndBlue(image, pixel);
            }
            std::memcpy(&image->imageData[written * pixelBytes], pixel, pixelBytes);
            ++written;
        }
    }
}

bool flipTgaRows(sImageTGA* image) {
    const size_t rowBytes = static_cast<size_t>(image->width) * bytesPerPixel(image);
    auto* row = new (std::nothrow) uint8_t[rowBytes];
    if (!row) return false;
    for (int y = 0; y < image->height / 2; ++y) {
        uint8_t* top = &image->imageData[static_cast<size_t>(y) * rowBytes];
        // Row y swaps with row height − 1 − y: with 5 rows, 0↔4 and 1↔3 swap and the middle row
        // stays.
        uint8_t* bottom = &image->imageData[static_cast<size_t>(image->height - 1 - y) * rowBytes];
        std::memcpy(row, top, rowBytes);
        std::memcpy(top, bottom, rowBytes);
        std::memcpy(bottom, row, rowBytes);
    }
    delete[] row;
    image->flipped = 0;
    return true;
}

namespace {

int loadInto(FILE* file, sImageTGA* image) {
    if (!readTgaHeader(file, image)) return TGA_ERROR_READING_FILE;
    if (image->type == 1) return TGA_ERROR_INDEXED_COLOR;
    if (image->type != 2 && image->type != 3 && image->type != 10) return TGA_ERROR_UNSUPPORTED;
    const uint8_t depth = image->pixelDepth;
    if (image->width <= 0 || image->height <= 0 || (depth != 8 && depth != 16 && depth != 24 && depth != 32)) {
        return TGA_ERROR_UNSUPPORTED;
    }
    // Counted in 64 bits so the cap is checked before allocating: 32767 × 32767 × 4 bytes is
    // refused as out of memory.
    const uint64_t bytes = uint64_t{pixelCount(image)} * bytesPerPixel(image);
    if (bytes > kTgaMaxPixelBytes) return TGA_ERROR_MEMORY;
    // Value-initialised to zero, which is what run-length pixels the data never reaches keep.
    image->imageData = new (std::nothrow) uint8_t[bytes]();
    if (!image->imageData) return TGA_ERROR_MEMORY;
    // From here on, an error return leaves imageData allocated; freeTgaImage frees it along with
    // the record.
    if (image->type == 10) {
        readTgaRlePixels(file, image);
    } else if (!readTgaPixels(file, image)) {
        return TGA_ERROR_READING_FILE;
    }
    if (image->flipped && !flipTgaRows(image)) return TGA_ERROR_MEMORY;
    return TGA_OK;
}

}  // namespace

sImageTGA* loadTgaFile(const char* path) {
    auto* image = new (std::nothrow) sImageTGA;
    if (!image) return nullptr;
    const int fd = openRegularFileForReading(path);
    FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "rb");
    if (!file) {
        // fdopen failed, so the descriptor is still open and is closed here; once fdopen succeeds,
        // fclose closes it instead.
        if (fd >= 0) ::close(fd);
        image->status = TGA_ERROR_FILE_OPEN;
        return image;
    }
    image->status = loadInto(file, image);
    std::fclose(file);
    return image;
}

void freeTgaImage(sImageTGA* image) {
    if (!image) return;
    delete[] image->imageData;
    delete image;
}
