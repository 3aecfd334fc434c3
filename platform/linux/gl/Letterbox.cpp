/*
 * Pure geometry: letterboxRect places a picture in an area, letterboxPoint maps area points back
 * into the picture, and fitWindowToScreen sizes a window for a picture.
 */
#include "platform/linux/gl/Letterbox.h"

#include <algorithm>
#include <cmath>

CGRect letterboxRect(CGSize picture, CGSize area) {
    if (picture.width <= 0 || picture.height <= 0 || area.width <= 0 || area.height <= 0) return CGRectZero;
    // The smaller ratio keeps the whole picture inside. For 480x320 in 1920x1080, min(4, 3.375)
    // gives 1620x1080 placed at (150, 0).
    double scale = std::min(area.width / picture.width, area.height / picture.height);
    double width = std::max(1.0, std::round(picture.width * scale));
    double height = std::max(1.0, std::round(picture.height * scale));
    // Flooring puts an odd leftover unit on the right or bottom bar.
    return {{std::floor((area.width - width) / 2), std::floor((area.height - height) / 2)}, {width, height}};
}

bool letterboxPoint(CGPoint areaPoint, const CGRect& placed, CGSize pictureSize, CGPoint& picturePoint,
                    bool clamped) {
    if (placed.size.width <= 0 || placed.size.height <= 0) return false;
    double x = (areaPoint.x - placed.origin.x) / placed.size.width;
    double y = (areaPoint.y - placed.origin.y) / placed.size.height;
    // The bounds are inclusive, so points on the picture's edges map to its edges.
    bool inside = x >= 0 && x <= 1 && y >= 0 && y <= 1;
    if (!inside && !clamped) return false;
    picturePoint = {std::clamp(x, 0.0, 1.0) * pictureSize.width, std::clamp(y, 0.0, 1.0) * pictureSize.height};
    return true;
}

WindowFit fitWindowToScreen(CGSize points, CGSize screen) {
    // A screen of unknown size gives scale 1 and the points unchanged.
    if (points.width <= 0 || points.height <= 0 || screen.width <= 0 || screen.height <= 0) return {1, points};
    double fits = std::min(screen.width / points.width, screen.height / points.height);
    // A fit of 1 or more is floored (800x600 on 1366x768 fits 1.28 and stays at 800x600). Below 1
    // the fraction stays, so 2048x1536 on 1280x800 becomes 1067x800.
    double scale = fits >= 1 ? std::floor(fits) : fits;
    return {scale, {std::max(1.0, std::round(points.width * scale)), std::max(1.0, std::round(points.height * scale))}};
}
