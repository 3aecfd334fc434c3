/*
 * Builds the reason for refusing a decoded size: the side limits are checked first, then the total
 * pixel count, and an empty string accepts the size.
 */
#include "platform/linux/image/ImageBudget.h"

#include <cstdio>

std::string imageSizeRefusal(uint64_t width, uint64_t height, uint64_t maxSide) {
    char reason[160];
    if (width == 0 || height == 0 || width > maxSide || height > maxSide) {
        std::snprintf(reason, sizeof reason, "a size (%llu x %llu) the textures cannot take",
                      static_cast<unsigned long long>(width), static_cast<unsigned long long>(height));
    } else if (width > kMaxImagePixels / height) {
        std::snprintf(reason, sizeof reason, "more pixels (%llu x %llu) than the 4096 x 4096 one image may hold",
                      static_cast<unsigned long long>(width), static_cast<unsigned long long>(height));
    } else {
        return {};
    }
    return reason;
}
