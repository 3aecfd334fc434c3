#pragma once
// Binary property lists ("bplist00").

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/PlistValue.h"

bool hasBinaryPlistHeader(const uint8_t* bytes, std::size_t size);

// Parses a binary property list. Every offset, count, reference and length is
// checked against the buffer before use; references that lead back into their
// own container, nesting deeper than kMaxPlistNesting and more than
// kMaxPlistValues values are refused. On failure the reason goes to `error`.
std::optional<PlistValue> parseBinaryPlist(const uint8_t* bytes, std::size_t size, std::string& error);

std::vector<uint8_t> writeBinaryPlist(const PlistValue& root);
