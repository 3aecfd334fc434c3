/*
 * Checks a rendered FrameImage against a golden PNG and explains any mismatch. The golden is
 * decoded with a bound on its sides; a missing golden or a size mismatch fails at once and writes
 * the actual image. Otherwise the actual image is premultiplied to match the decoder's form, every
 * channel of every pixel is compared against the tolerance, and a difference image is built in the
 * same pass. A failure reports how many pixels are off, the largest difference and the first
 * position, and writes both images under names from artifactStem.
 */
#include "tests/support/GoldenImage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/linux/image/ImageDecoder.h"
#include "platform/linux/image/PNGWriter.h"

namespace {

// Golden images are screenshots: no side beyond this.
constexpr uint32_t kMaxSide = 8192;

// "<suite>.<test>-<golden name>", so failures of different tests never overwrite each other.
std::string artifactStem(const std::string& goldenPath) {
    // The golden's file name without folder or extension: "goldens/button.png" gives "button".
    std::string stem = std::filesystem::path(goldenPath).stem().string();
    // Outside a running test, only the golden's stem is used.
    if (const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info())
        stem = std::string(test->test_suite_name()) + "." + test->name() + "-" + stem;
    // Parameterized suite and test names hold '/', which would otherwise make the name a path into
    // subfolders.
    std::replace(stem.begin(), stem.end(), '/', '_');
    return stem;
}

// The actual image is in straight alpha; marking the copy as alpha-last lets premultiplyAlpha
// bring it to the same form as the decoded golden.
std::vector<uint8_t> premultiplied(const FrameImage& image) {
    PlatformImage copy;
    copy.width = static_cast<uint32_t>(image.width);
    copy.height = static_cast<uint32_t>(image.height);
    copy.alphaInfo = kCGImageAlphaLast;
    copy.pixels = image.rgba;
    premultiplyAlpha(copy);
    return copy.pixels;
}

// Writes the image; answers its path, or a note that it could not be written.
std::string writeArtifact(const std::string& folder, const std::string& name, int width, int height,
                          const std::vector<uint8_t>& rgba) {
    // A folder that cannot be made is not reported here; the PNG write then fails and the note
    // says so.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string path = folder + "/" + name;
    return writePNGFile(path, width, height, rgba.data()) ? path : "(could not write " + path + ")";
}

}  // namespace

std::string defaultArtifactFolder() { return (std::filesystem::current_path() / "test-artifacts").string(); }

testing::AssertionResult matchesGoldenImage(const FrameImage& actual, const std::string& goldenPath, int tolerance,
                                            const std::string& outputFolder) {
    const std::string stem = artifactStem(goldenPath);
    const std::optional<PlatformImage> golden = decodeImageFile(goldenPath, kMaxSide);
    if (!golden) {
        return testing::AssertionFailure()
               << "no golden image at " << goldenPath << "; the actual image is "
               << writeArtifact(outputFolder, stem + ".actual.png", actual.width, actual.height, actual.rgba);
    }
    // Must come before the loop, which indexes the actual pixels by the golden's size.
    if (static_cast<int>(golden->width) != actual.width || static_cast<int>(golden->height) != actual.height) {
        return testing::AssertionFailure()
               << "the image is " << actual.width << " x " << actual.height << ", the golden " << golden->width
               << " x " << golden->height << " (" << goldenPath << "); the actual image is "
               << writeArtifact(outputFolder, stem + ".actual.png", actual.width, actual.height, actual.rgba);
    }

    const std::vector<uint8_t> got = premultiplied(actual);
    const std::vector<uint8_t>& want = golden->pixels;
    std::vector<uint8_t> difference(want.size());
    int worst = 0;
    std::size_t pixelsOff = 0;
    // want.size() stands for "none yet"; it is only read once at least one pixel is off.
    std::size_t firstOff = want.size();
    // Each pixel's difference is its largest channel difference, so one channel beyond the
    // tolerance marks the whole pixel.
    for (std::size_t pixel = 0; pixel < want.size(); pixel += 4) {
        int largest = 0;
        for (std::size_t channel = 0; channel < 4; ++channel)
            largest = std::max(largest, std::abs(int(got[pixel + channel]) - int(want[pixel + channel])));
        worst = std::max(worst, largest);
        const bool off = largest > tolerance;
        if (off) {
            ++pixelsOff;
            firstOff = std::min(firstOff, pixel);
        }
        // A third of the golden's mean brightness: white gives 765 / 12 = 63, dim enough for red
        // to stand out.
        const auto grey = static_cast<uint8_t>((want[pixel] + want[pixel + 1] + want[pixel + 2]) / 12);
        const uint8_t shown[4] = {off ? uint8_t(255) : grey, off ? uint8_t(0) : grey, off ? uint8_t(0) : grey, 255};
        std::copy(shown, shown + 4, difference.begin() + static_cast<std::ptrdiff_t>(pixel));
    }
    if (pixelsOff == 0) return testing::AssertionSuccess();

    // Byte offset to pixel index; in a 64-wide image, byte 520 is pixel 130, reported as x 2, y 2.
    const std::size_t first = firstOff / 4;
    return testing::AssertionFailure()
           << pixelsOff << " pixel(s) differ from " << goldenPath << " by more than " << tolerance
           << " (at most " << worst << "; the first at x " << first % actual.width << ", y "
           << first / actual.width << " from the top); the actual image is "
           << writeArtifact(outputFolder, stem + ".actual.png", actual.width, actual.height, actual.rgba)
           << ", the difference "
           << writeArtifact(outputFolder, stem + ".difference.png", actual.width, actual.height, difference);
}
