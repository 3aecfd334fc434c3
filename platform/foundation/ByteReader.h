#pragma once
// Reading integers and bytes from a buffer, every read bounded by its end.
//
// A read that would pass the end reads nothing, answers zero (or no bytes) and
// marks the reader failed; it stays failed, so a parser may read a whole header
// and check ok() once. Integers come big- or little-endian, as the format says.
// The reader does not own the buffer, which must outlive it.

#include <cstddef>
#include <cstdint>
#include <vector>

class ByteReader {
public:
    ByteReader(const uint8_t* data, std::size_t size) : data_(data), size_(data ? size : 0) {}
    explicit ByteReader(const std::vector<uint8_t>& bytes) : ByteReader(bytes.data(), bytes.size()) {}

    std::size_t size() const { return size_; }
    std::size_t position() const { return position_; }
    std::size_t remaining() const { return size_ - position_; }
    // Whether every read, seek and skip so far stayed within the buffer.
    bool ok() const { return !failed_; }
    // Whether `count` items of `width` bytes each remain.
    bool has(std::size_t count, std::size_t width = 1) const { return width != 0 && count <= remaining() / width; }

    // Moves to an offset from the start; past the end it fails and stays put.
    bool seek(std::size_t offset);
    bool skip(std::size_t count);

    uint8_t uint8() { return static_cast<uint8_t>(uintBE(1)); }
    uint16_t uint16BE() { return static_cast<uint16_t>(uintBE(2)); }
    uint16_t uint16LE() { return static_cast<uint16_t>(uintLE(2)); }
    uint32_t uint32BE() { return static_cast<uint32_t>(uintBE(4)); }
    uint32_t uint32LE() { return static_cast<uint32_t>(uintLE(4)); }
    uint64_t uint64BE() { return uintBE(8); }
    uint64_t uint64LE() { return uintLE(8); }
    // An unsigned integer `width` bytes wide, 1 to 8; any other width fails.
    uint64_t uintBE(std::size_t width);
    uint64_t uintLE(std::size_t width);

    // The next `count` bytes in place, or null (and failed) when fewer remain;
    // ok() tells the two apart for an empty request on an empty buffer.
    const uint8_t* bytes(std::size_t count);

private:
    // The next `width` bytes of an integer; null (and failed) for a width
    // outside 1 to 8 or past the end.
    const uint8_t* integerBytes(std::size_t width);
    bool fail();

    const uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    bool failed_ = false;
};
