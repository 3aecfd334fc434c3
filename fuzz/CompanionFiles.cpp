/*
 * Builds fixture bytes in memory: a PNG encoded from a generated RGBA pattern, and an XML property
 * list describing a sprite sheet.
 */
#include "fuzz/CompanionFiles.h"

#include "platform/foundation/PropertyList.h"
#include "platform/linux/image/PNGWriter.h"

std::vector<uint8_t> smallPNG(int width, int height) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each pixel is opaque; channels wrap through uint8_t, so x = 32 gives red 0 again.
            rgba.insert(rgba.end(), {uint8_t(x * 8), uint8_t(y * 8), uint8_t((x ^ y) * 16), 255});
        }
    }
    std::vector<uint8_t> png;
    encodePNG(width, height, rgba.data(), png);
    return png;
}

std::vector<uint8_t> sheetPlist() {
    // Every frame shares a zero offset and a 16 x 16 source size; only its rectangle and rotation
    // differ.
    auto frame = [](const char* rect, bool rotated) {
        PlistDictionary d;
        d.set("frame", rect);
        d.set("offset", "{0,0}");
        d.set("sourceSize", "{16,16}");
        d.set("rotated", rotated);
        return d;
    };
    PlistDictionary frames;
    frames.set("wheel.png", frame("{{0,0},{16,16}}", false));
    frames.set("truck.png", frame("{{16,0},{32,16}}", false));
    // Only crash.png is rotated, so the sheet holds both rotated and unrotated frames.
    PlistDictionary crash = frame("{{0,16},{16,16}}", true);
    crash.set("aliases", PlistArray{PlistValue("alias")});
    frames.set("crash.png", crash);
    PlistDictionary metadata;
    metadata.set("format", 2);
    metadata.set("textureFileName", "sheet.png");
    PlistDictionary sheet;
    sheet.set("frames", frames);
    sheet.set("metadata", metadata);
    return serializePropertyList(PlistValue(sheet), PlistFormat::Xml);
}
