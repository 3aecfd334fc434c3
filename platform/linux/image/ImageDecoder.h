#pragma once
// Decodes PNG and JPEG images, recognised by their content, into premultiplied
// RGBA (opaque images get alpha 255 and say so in their alpha info). The size
// in the file's header is checked against the largest side the caller allows
// and the pixel budget (ImageBudget.h) before any pixel memory is taken. A
// file that is truncated, corrupt, too large or neither format gives nothing
// and one log line naming it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/linux/image/PlatformImage.h"

std::optional<PlatformImage> decodeImage(const uint8_t* bytes, size_t length, uint32_t maxSide,
                                         const std::string& name = "image data");
std::optional<PlatformImage> decodeImageFile(const std::string& path, uint32_t maxSide);

// The codecs themselves, for callers that know the format; the same rules apply.
std::optional<PlatformImage> decodePNG(const uint8_t* bytes, size_t length, uint32_t maxSide,
                                       const std::string& name);
std::optional<PlatformImage> decodeJPEG(const uint8_t* bytes, size_t length, uint32_t maxSide,
                                        const std::string& name);
