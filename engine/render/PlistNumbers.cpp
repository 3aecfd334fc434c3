/*
 * Turns a plist integer, real or number-led string into a finite double.
 */
#include "engine/render/PlistNumbers.h"

#include <cmath>
#include <cstdlib>

#include "platform/foundation/PlistValue.h"

std::optional<double> plistNumber(const PlistValue& value) {
    double number = NAN;
    if (value.isInteger() || value.isReal()) {
        number = value.asDouble(NAN);
    } else if (const std::string* text = value.stringValue()) {
        char* end = nullptr;
        number = std::strtod(text->c_str(), &end);
        // When strtod leaves end at the start, nothing was read, so "px" is refused.
        if (end == text->c_str()) return std::nullopt;
    }
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}
