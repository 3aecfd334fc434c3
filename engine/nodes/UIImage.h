#pragma once
// The platform's image object as the engine hands it out: a bitmap with the
// content scale it was made for and its orientation.

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/foundation/Object.h"
#include "platform/linux/image/PlatformImage.h"

enum UIImageOrientation : int32_t { UIImageOrientationUp = 0 };

class UIImage : public Object {
public:
    // Autoreleased; null for no bitmap.
    static UIImage* imageWithCGImage(std::unique_ptr<PlatformImage> image, float scale,
                                     UIImageOrientation orientation) {
        if (!image) return nullptr;
        return createAutoreleased<UIImage>([&](UIImage* made) {
            made->image_ = std::move(*image);
            made->scale_ = scale;
            made->orientation_ = orientation;
            return made->init();
        });
    }

    const char* className() const override { return "UIImage"; }

    const PlatformImage& CGImage() const { return image_; }
    float scale() const { return scale_; }
    UIImageOrientation imageOrientation() const { return orientation_; }

private:
    PlatformImage image_;
    float scale_ = 1;
    UIImageOrientation orientation_ = UIImageOrientationUp;
};
