#include "platform/linux/gl/Letterbox.h"

#include <algorithm>
#include <cmath>

CGRect letterboxRect(CGSize picture, CGSize area) {
    if (picture.width <= 0 || picture.height <= 0 || area.width <= 0 || area.height <= 0) return CGRectZero;
    double scale = std::min(area.width / picture.width, area.height / picture.height);
    double width = std::max(1.0, std::round(picture.width * scale));
    double height = std::max(1.0, std::round(picture.height * scale));
    return {{std::floor((area.width - width) / 2), std::floor((area.height - height) / 2)}, {width, height}};
}

bool letterboxPoint(CGPoint areaPoint, const CGRect& placed, CGSize pictureSize, CGPoint& picturePoint,
                    bool clamped) {
    if (placed.size.width <= 0 || placed.size.height <= 0) return false;
    double x = (areaPoint.x - placed.origin.x) / placed.size.width;
    double y = (areaPoint.y - placed.origin.y) / placed.size.height;
    bool inside = x >= 0 && x <= 1 && y >= 0 && y <= 1;
    if (!inside && !clamped) return false;
    picturePoint = {std::clamp(x, 0.0, 1.0) * pictureSize.width, std::clamp(y, 0.0, 1.0) * pictureSize.height};
    return true;
}

CGSize fitWindowToScreen(CGSize frame, CGSize screen) {
    constexpr double kRoom = 0.9;
    if (frame.width <= 0 || frame.height <= 0) return frame;
    double scale = std::min({1.0, kRoom * screen.width / frame.width, kRoom * screen.height / frame.height});
    if (scale <= 0) return frame;
    return {std::max(1.0, std::round(frame.width * scale)), std::max(1.0, std::round(frame.height * scale))};
}
