#pragma once
// What every label node offers (system-font, character-map and bitmap-font
// labels), and the layout settings of text.

#include <cstdint>
#include <string>

enum TextAlignment : int32_t {
    kCCTextAlignmentLeft = 0,
    kCCTextAlignmentCenter = 1,
    kCCTextAlignmentRight = 2,
};

// The renderer tests for top and bottom only; any other value centres.
enum VerticalTextAlignment : int32_t {
    kCCVerticalTextAlignmentTop = 0,
    kCCVerticalTextAlignmentCenter = 1,
    kCCVerticalTextAlignmentBottom = 2,
};

enum LineBreakMode : int32_t {
    kCCLineBreakModeWordWrap = 0,
    kCCLineBreakModeCharacterWrap = 1,
    kCCLineBreakModeClip = 2,
    kCCLineBreakModeHeadTruncation = 3,
    kCCLineBreakModeTailTruncation = 4,
    kCCLineBreakModeMiddleTruncation = 5,
};

class CCLabelProtocol {
public:
    virtual ~CCLabelProtocol() = default;
    virtual void setString(const std::string& string) = 0;
    virtual std::string string() const = 0;
};
