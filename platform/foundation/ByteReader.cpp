/*
 * Bounds-checked reads over a buffer the reader borrows. uintBE and uintLE get their bytes from
 * integerBytes, which checks the width and then calls bytes, which moves forward through skip. Any
 * request that does not fit goes to fail, which sets failed_ for good and answers false.
 */
#include "platform/foundation/ByteReader.h"

bool ByteReader::seek(std::size_t offset) {
    if (offset > size_) return fail();
    position_ = offset;
    return true;
}

bool ByteReader::skip(std::size_t count) {
    // has compares count with remaining() instead of adding it to position_, so a huge count
    // cannot wrap around and pass the check.
    if (!has(count)) return fail();
    position_ += count;
    return true;
}

uint64_t ByteReader::uintBE(std::size_t width) {
    const uint8_t* at = integerBytes(width);
    uint64_t value = 0;
    // A null from integerBytes ends the loop before it starts, so a failed read answers 0. The
    // first byte lands highest: bytes 12 34 give 0x1234.
    for (std::size_t i = 0; at && i < width; ++i) value = (value << 8) | at[i];
    return value;
}

uint64_t ByteReader::uintLE(std::size_t width) {
    const uint8_t* at = integerBytes(width);
    uint64_t value = 0;
    // Walks from the last byte back to the first, so bytes 12 34 give 0x3412.
    for (std::size_t i = width; at && i > 0; --i) value = (value << 8) | at[i - 1];
    return value;
}

const uint8_t* ByteReader::bytes(std::size_t count) {
    // The address is taken before skip moves position_; when skip fails, the position stays where
    // it was.
    const uint8_t* at = data_ + position_;
    return skip(count) ? at : nullptr;
}

const uint8_t* ByteReader::integerBytes(std::size_t width) {
    if (width < 1 || width > 8) {
        fail();
        return nullptr;
    }
    return bytes(width);
}

bool ByteReader::fail() {
    failed_ = true;
    return false;
}
