#pragma once
// Base64 (RFC 4648, standard alphabet) for the <data> elements of XML property
// lists. Decoding skips whitespace and stops at padding; any other character
// outside the alphabet makes the text invalid.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

std::string plistBase64Encode(const std::vector<uint8_t>& bytes);
std::optional<std::vector<uint8_t>> plistBase64Decode(const std::string& text);
