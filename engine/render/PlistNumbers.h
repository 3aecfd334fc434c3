#pragma once
// Numbers read from description files (sheets, animations, maps). A value
// is a number when it is an integer or a real, or a string that starts with
// one ("12.5 px" reads as 12.5); anything else, and any value that is not
// finite, is malformed, so that readers can refuse it instead of guessing.

#include <optional>

class PlistValue;

std::optional<double> plistNumber(const PlistValue& value);
