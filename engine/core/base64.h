#pragma once
// Base64 (RFC 4648 alphabet) decoding. Bytes outside the alphabet are skipped,
// "=" ends the text, and an unpadded incomplete last group is dropped.

#include <cstddef>
#include <cstdint>
#include <vector>

// Decodes into the caller's buffer, writing at most outCapacity bytes.
// Answers 0 on success, 1 on an error (an "=" after a lone character of a
// group, or a buffer too small); *outLength is the bytes written either way.
int base64DecodeInto(const uint8_t* in, size_t inLength, uint8_t* out, size_t outCapacity,
                     size_t* outLength);

// Decodes into a new buffer; answers its length, or 0 with the buffer empty on an error.
size_t base64Decode(const uint8_t* in, size_t inLength, std::vector<uint8_t>& out);
