/*
 * Decodes Base64 text into a byte buffer. A constant table maps each byte to its 6-bit value or to
 * -1. base64DecodeInto packs the values into 24-bit groups and writes them through a writer that
 * refuses any byte past the caller's capacity. base64Decode sizes a vector for it and trims the
 * vector to the bytes written.
 */
#include "engine/core/base64.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace {

constexpr std::array<int8_t, 256> makeDecodingTable() {
    std::array<int8_t, 256> table{};
    // Every byte starts as -1, so bytes outside the alphabet, such as spaces or newlines, are
    // skipped later.
    for (int8_t& entry : table) entry = -1;
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int value = 0; value < 64; ++value) table[static_cast<uint8_t>(alphabet[value])] = static_cast<int8_t>(value);
    return table;
}

constexpr std::array<int8_t, 256> kDecoding = makeDecodingTable();

class BoundedWriter {
public:
    BoundedWriter(uint8_t* out, size_t capacity) : out_(out), capacity_(capacity) {}
    // Keeps only the low 8 bits of its argument, so callers can pass shifted groups without
    // masking them; it answers false once capacity is reached.
    bool put(uint32_t byte) {
        if (written_ == capacity_) return false;
        out_[written_++] = static_cast<uint8_t>(byte & 0xFF);
        return true;
    }
    size_t written() const { return written_; }

private:
    uint8_t* out_;
    size_t capacity_;
    size_t written_ = 0;
};

}  // namespace

int base64DecodeInto(const uint8_t* in, size_t inLength, uint8_t* out, size_t outCapacity,
                     size_t* outLength) {
    BoundedWriter writer(out, outCapacity);
    uint32_t bits = 0;
    int charactersInGroup = 0;
    bool padded = false;
    bool fits = true;
    for (size_t i = 0; i < inLength && fits; ++i) {
        if (in[i] == '=') {
            padded = true;
            break;
        }
        int8_t value = kDecoding[in[i]];
        if (value < 0) continue;
        bits = (bits << 6) | static_cast<uint32_t>(value);
        if (++charactersInGroup == 4) {
            fits = writer.put(bits >> 16) && writer.put(bits >> 8) && writer.put(bits);
            bits = 0;
            charactersInGroup = 0;
        }
    }
    if (fits && padded) {
        switch (charactersInGroup) {
            case 3:  // 18 bits: two whole bytes
                // Example "TWE=": the values 19, 22 and 4 give bits 79236; bits >> 10 is 77, and
                // bits >> 2 masks to 97, while the 2 low padding bits are dropped.
                fits = writer.put(bits >> 10) && writer.put(bits >> 2);
                break;
            case 2:  // 12 bits: one whole byte
                fits = writer.put(bits >> 4);
                break;
            case 1:
                std::fprintf(stderr, "base64Decode: encoding incomplete: at least 2 bits missing\n");
                *outLength = writer.written();
                return 1;
            default:
                break;
        }
    }
    *outLength = writer.written();
    return fits ? 0 : 1;
}

size_t base64Decode(const uint8_t* in, size_t inLength, std::vector<uint8_t>& out) {
    // Every 4 characters give at most 3 bytes; the padded tail at most 2 more.
    out.assign(inLength / 4 * 3 + inLength % 4 * 3 / 4 + 1, 0);
    size_t length = 0;
    if (base64DecodeInto(in, inLength, out.data(), out.size(), &length) != 0) {
        std::fputs("Base64Utils: error decoding", stdout);
        out.clear();
        return 0;
    }
    out.resize(length);
    return length;
}
