#pragma once
// Reading TGA images: uncompressed true colour (type 2), grey (type 3) and
// run-length true colour (type 10), 8 to 32 bits a pixel. Pixels come out
// R, G, B(, A) with the bottom row first. No engine dependencies.

#include <cstdint>
#include <cstdio>

enum TgaStatus : int {
    TGA_OK = 0,
    TGA_ERROR_FILE_OPEN = 1,
    TGA_ERROR_READING_FILE = 2,
    TGA_ERROR_INDEXED_COLOR = 3,
    TGA_ERROR_MEMORY = 4,
    TGA_ERROR_UNSUPPORTED = 5,
};

// The largest pixel block read; a header asking for more is refused as out of memory.
constexpr uint64_t kTgaMaxPixelBytes = uint64_t{64} << 20;

struct sImageTGA {
    int status = TGA_OK;
    uint8_t type = 0;
    uint8_t pixelDepth = 0;
    int16_t width = 0;
    int16_t height = 0;
    // width x height x pixelDepth / 8 bytes, bottom row first once loaded.
    uint8_t* imageData = nullptr;
    // Non-zero while the rows are still top row first.
    int flipped = 0;
};

// A new record whose status tells the outcome; null only when the record
// itself cannot be allocated. Free it with freeTgaImage.
sImageTGA* loadTgaFile(const char* path);
void freeTgaImage(sImageTGA* image);

// The loading steps. The header step also skips the image-ID field and
// refuses empty sides and depths other than 8, 16, 24 or 32 bits.
bool readTgaHeader(FILE* file, sImageTGA* image);
// The whole block at once; false on a short read.
bool readTgaPixels(FILE* file, sImageTGA* image);
// Run-length packets until the image is full or the data ends; pixels not
// reached stay as allocated (zero).
void readTgaRlePixels(FILE* file, sImageTGA* image);
// Turns top-down rows bottom-up; false, with nothing changed, without memory.
bool flipTgaRows(sImageTGA* image);
