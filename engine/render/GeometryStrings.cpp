/*
 * Parses the text forms with a cursor over a string_view. Each helper skips whitespace and then
 * consumes one token or fails, leaving the cursor where it was. Each parser chains helpers and
 * finally requires the end of the text, so trailing characters refuse the whole string.
 */
#include "engine/render/GeometryStrings.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace {

// Reads the text left to right; any mismatch makes the whole reading fail.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool expect(char c) {
        skipBlanks();
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    bool number(double& value) {
        skipBlanks();
        const char* first = text_.data() + at_;
        const char* last = text_.data() + text_.size();
        // std::from_chars does not accept a leading '+', so it is stepped over here: "+1.5" reads
        // as 1.5.
        if (first != last && *first == '+') ++first;
        const auto [end, error] = std::from_chars(first, last, value);
        // from_chars reports out-of-range values as errors, and the finite test refuses the "inf"
        // and "nan" spellings it accepts.
        if (error != std::errc() || !std::isfinite(value)) return false;
        at_ = static_cast<std::size_t>(end - text_.data());
        return true;
    }
    // "{a,b}"
    bool pair(double& a, double& b) { return expect('{') && number(a) && expect(',') && number(b) && expect('}'); }
    bool atEnd() {
        skipBlanks();
        return at_ == text_.size();
    }

private:
    // Characters are cast to unsigned char because std::isspace on a negative char is undefined.
    void skipBlanks() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

std::optional<CGPoint> CGPointFromString(std::string_view text) {
    Scanner scanner(text);
    CGPoint point;
    if (!scanner.pair(point.x, point.y) || !scanner.atEnd()) return std::nullopt;
    return point;
}

std::optional<CGSize> CGSizeFromString(std::string_view text) {
    Scanner scanner(text);
    CGSize size;
    if (!scanner.pair(size.width, size.height) || !scanner.atEnd()) return std::nullopt;
    return size;
}

std::optional<CGRect> CGRectFromString(std::string_view text) {
    Scanner scanner(text);
    CGRect rect;
    // The outer braces wrap two pairs: "{{0, 0}, {10, 20}}" gives origin (0, 0) and size 10 by 20.
    if (!scanner.expect('{') || !scanner.pair(rect.origin.x, rect.origin.y) || !scanner.expect(',') ||
        !scanner.pair(rect.size.width, rect.size.height) || !scanner.expect('}') || !scanner.atEnd()) {
        return std::nullopt;
    }
    return rect;
}
