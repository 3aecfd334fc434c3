#pragma once
// Points, sizes and rectangles in their property-list text form: "{x,y}",
// "{w,h}" and "{{x,y},{w,h}}". Text that is not of that form, or holds a
// number that is not finite, gives nothing.

#include <optional>
#include <string_view>

#include "platform/foundation/Geometry.h"

std::optional<CGPoint> CGPointFromString(std::string_view text);
std::optional<CGSize> CGSizeFromString(std::string_view text);
std::optional<CGRect> CGRectFromString(std::string_view text);
