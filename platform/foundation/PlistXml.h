#pragma once
// XML property lists, read with expat's event-driven parser.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/PlistValue.h"

// Parses an XML property list. Entity declarations, unknown elements, nesting
// deeper than kMaxPlistNesting and more than kMaxPlistValues values are refused;
// on failure the reason goes to `error`.
std::optional<PlistValue> parseXmlPlist(const uint8_t* bytes, std::size_t size, std::string& error);

std::vector<uint8_t> writeXmlPlist(const PlistValue& root);
