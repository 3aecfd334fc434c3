// The bundle's font file as labels use it: a label's texture made at the
// text's own size, and the text measured, drawn as coverage and painted with
// a stroke and a shadow into bitmaps of a label's size. The font kept from the
// last input draws again after its file was rewritten with this one.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/CCTexture2D.h"
#include "engine/render/TextTexture.h"
#include "fuzz/FuzzGL.h"
#include "fuzz/FuzzSupport.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Geometry.h"
#include "platform/linux/text/SystemFont.h"
#include "platform/linux/text/TextDrawing.h"

namespace {

constexpr int kWidth = 160, kHeight = 64;
constexpr std::string_view kText = "Level 12: 1,234 coins! Über Straße \xE2\x80\xA6 \xE2\x98\x85";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzingWithGL();
    std::filesystem::create_directories(bundleDirectory() + "/fonts");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::shared_ptr<const SystemFont> kept;
    std::vector<uint8_t> coverage(kWidth * kHeight);
    auto drawCoverage = [&](const SystemFont& font) {
        drawTextCoverage(font, kText, CGRect{{0, 0}, {kWidth, kHeight}}, TextLineAlignment::Center,
                         TextLineBreak::TruncateMiddle, TextBitmap{coverage.data(), kWidth, kHeight});
    };
    writeBundleFile("fonts/Moire.ttf", data, size);
    if (kept) drawCoverage(*kept);
    textureWithString(std::string(kText), "Moire", 24);
    kept = SystemFont::shared("Moire", 24);
    if (std::unique_ptr<SystemFont> font = SystemFont::named("Moire", 24)) {
        const CGSize measured = measureText(*font, kText, CGSize{kWidth, kHeight}, TextLineBreak::WordWrap);
        if (!(measured.width >= 0 && measured.height >= 0)) fuzzFailure("text measured to a size that is no size");
        drawCoverage(*font);
        TextPaint paint;
        paint.fill = {1, 0.8, 0.2};
        paint.stroke = true;
        paint.strokeWidth = 3;
        paint.shadow = true;
        paint.shadowOffset = {2, -2};
        paint.shadowBlur = 2;
        std::vector<uint8_t> rgba(kWidth * kHeight * 4);
        paintText(*font, kText, CGRect{{0, 0}, {kWidth, kHeight}}, TextLineAlignment::Left, TextLineBreak::WordWrap,
                  paint, TextBitmap{rgba.data(), kWidth, kHeight});
    }
    finishGLInput();
    return 0;
}
