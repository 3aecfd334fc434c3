#pragma once
// File-name tests of the texture loaders, which pick decoders by extension.

#include <string>
#include <string_view>

// Whether the path ends in the (lower-case) suffix, ignoring case.
bool endsWithIgnoringCase(const std::string& path, std::string_view lowerCaseSuffix);
