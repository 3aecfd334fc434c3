#pragma once
// Image files whose header declares another size than their data holds, for
// the checks that must refuse a size from the header alone.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// The PNG with another width and height in its header, the header's checksum made to match.
inline std::vector<uint8_t> pngDeclaringSize(std::vector<uint8_t> png, uint32_t width, uint32_t height) {
    const uint8_t size[] = {uint8_t(width >> 24),  uint8_t(width >> 16),  uint8_t(width >> 8),  uint8_t(width),
                            uint8_t(height >> 24), uint8_t(height >> 16), uint8_t(height >> 8), uint8_t(height)};
    std::memcpy(&png[16], size, sizeof size);
    uLong crc = crc32(0, &png[12], 17);  // chunk type and the 13 header bytes
    const uint8_t crcBytes[] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)};
    std::memcpy(&png[29], crcBytes, 4);
    return png;
}

// The JPEG with another width and height in its frame header (both below 65536).
inline std::vector<uint8_t> jpegDeclaringSize(std::vector<uint8_t> jpeg, uint16_t width, uint16_t height) {
    for (size_t at = 2; at + 9 < jpeg.size(); at += 2 + (size_t{jpeg[at + 2]} << 8 | jpeg[at + 3])) {
        const uint8_t marker = jpeg[at + 1];
        if (marker >= 0xC0 && marker <= 0xC2) {
            const uint8_t size[] = {uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8), uint8_t(width)};
            std::memcpy(&jpeg[at + 5], size, sizeof size);
            break;
        }
    }
    return jpeg;
}
