/*
 * Chooses the codec from the data's leading signature bytes, never from a name or extension.
 * decodeImageFile reads the whole file first and passes its path as the name, so every log line
 * names the file.
 */
#include "platform/linux/image/ImageDecoder.h"

#include <cstring>

#include "platform/foundation/FileIO.h"
#include "platform/foundation/Log.h"

namespace {

constexpr uint8_t kPNGSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kJPEGSignature[] = {0xFF, 0xD8, 0xFF};

// Input shorter than the signature never matches, and memcmp is not reached for it.
bool startsWith(const uint8_t* bytes, size_t length, const uint8_t* signature, size_t signatureLength) {
    return length >= signatureLength && std::memcmp(bytes, signature, signatureLength) == 0;
}

}  // namespace

std::optional<PlatformImage> decodeImage(const uint8_t* bytes, size_t length, uint32_t maxSide,
                                         const std::string& name) {
    // Null bytes match neither signature and fall through to the log below.
    if (bytes && startsWith(bytes, length, kPNGSignature, sizeof kPNGSignature)) {
        return decodePNG(bytes, length, maxSide, name);
    }
    if (bytes && startsWith(bytes, length, kJPEGSignature, sizeof kJPEGSignature)) {
        return decodeJPEG(bytes, length, maxSide, name);
    }
    // Empty or unrecognised data is logged here, while each codec logs its own failures.
    systemLog("zandrel: %s is neither a PNG nor a JPEG image", name.c_str());
    return std::nullopt;
}

std::optional<PlatformImage> decodeImageFile(const std::string& path, uint32_t maxSide) {
    std::optional<std::vector<uint8_t>> bytes = readFileContents(path);
    if (!bytes) {
        systemLog("zandrel: could not read the image %s", path.c_str());
        return std::nullopt;
    }
    return decodeImage(bytes->data(), bytes->size(), maxSide, path);
}
