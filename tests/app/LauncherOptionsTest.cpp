#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LauncherOptions.h"

namespace {

std::optional<LauncherOptions> parse(std::vector<std::string> words, std::string& error) {
    words.insert(words.begin(), "kestrova");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    return parseLauncherOptions(static_cast<int>(argv.size()), argv.data(), error);
}

}  // namespace

TEST(LauncherOptions, ReadsEveryOption) {
    std::string error;
    auto options = parse({"--device", "phone-tall-hd", "--headless", "--frames", "12", "--screenshot", "last.png",
                          "--documents", "/tmp/docs"},
                         error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->device.windowSize, CGSizeMake(568, 320));
    EXPECT_EQ(options->device.scale, 2);
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->frames, 12u);
    EXPECT_EQ(options->screenshot, "last.png");
    EXPECT_EQ(options->documents, "/tmp/docs");

    auto defaults = parse({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->device.windowSize, CGSizeMake(480, 320));
    EXPECT_FALSE(defaults->headless);
}

TEST(LauncherOptions, RefusesWhatItCannotUse) {
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"--device", "watch"},
             {"--headless", "--frames", "0"},
             {"--headless", "--frames", "12x"},
             {"--headless", "--frames", "-3"},
             {"--frames", "3"},
             {"--screenshot", "a.png"},
             {"--documents"},
             {"--fullscreen"}}) {
        std::string error;
        EXPECT_FALSE(parse(words, error)) << words.front();
        EXPECT_FALSE(error.empty());
    }
}

TEST(LauncherOptions, DeviceNamesGiveTheWindowProfiles) {
    struct Case {
        const char* name;
        int idiom;
        double scale;
        CGSize points;
    };
    for (const Case& c : {Case{"phone", kDeviceIdiomPhone, 1, {480, 320}}, Case{"phone-hd", kDeviceIdiomPhone, 2, {480, 320}},
                          Case{"phone-tall-hd", kDeviceIdiomPhone, 2, {568, 320}},
                          Case{"tablet", kDeviceIdiomPad, 1, {1024, 768}}, Case{"tablet-hd", kDeviceIdiomPad, 2, {1024, 768}}}) {
        auto device = deviceProfileNamed(c.name);
        ASSERT_TRUE(device) << c.name;
        EXPECT_EQ(device->idiom, c.idiom) << c.name;
        EXPECT_EQ(device->scale, c.scale) << c.name;
        EXPECT_EQ(device->windowSize, c.points) << c.name;
        EXPECT_EQ(device->systemVersion, "9.0") << c.name;
    }
}
