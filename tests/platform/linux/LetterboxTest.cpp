/*
 * Tests three letterbox helpers through case tables checked in loops, with the inputs streamed
 * into failure messages. letterboxRect places a picture centred in an area at the largest scale
 * that keeps its aspect. letterboxPoint maps a window point through such a placed rectangle back
 * into picture points. fitWindowToScreen picks a window scale and size for a screen.
 */
#include <gtest/gtest.h>

#include "platform/linux/gl/Letterbox.h"

TEST(Letterbox, PicturesFitCentredWithTheirAspect) {
    struct Case {
        CGSize picture, area;
        CGRect placed;
    };
    // 480 × 320 in 600 × 300 scales by 300 / 320 = 0.9375 to 450 × 300, leaving 150 split as 75 on
    // each side. In a 1281-wide area the scale is 2.5, giving 1200, and the 81 left over puts 40
    // on the left. A zero-size area or picture gives CGRectZero.
    for (const Case& c : {Case{{480, 320}, {480, 320}, {{0, 0}, {480, 320}}},
                          Case{{480, 320}, {600, 300}, {{75, 0}, {450, 300}}},       // bars left and right
                          Case{{480, 320}, {480, 400}, {{0, 40}, {480, 320}}},       // bars above and below
                          Case{{2048, 1536}, {960, 720}, {{0, 0}, {960, 720}}},      // scaled down
                          Case{{480, 320}, {1281, 800}, {{40, 0}, {1200, 800}}},  // odd bars: the extra pixel on the right
                          Case{{480, 320}, {0, 300}, CGRectZero},
                          Case{{0, 320}, {600, 300}, CGRectZero}}) {
        EXPECT_EQ(letterboxRect(c.picture, c.area), c.placed) << c.area.width << "x" << c.area.height;
    }
}

TEST(Letterbox, PointsMapIntoThePictureOrAreRefusedInTheBars) {
    const CGRect placed{{75, 0}, {450, 300}};
    const CGSize points{480, 320};
    struct Case {
        CGPoint window;
        bool clamped;
        bool mapped;
        CGPoint point;
    };
    // The 450 × 300 rectangle maps onto 480 × 320 points, so window (300, 150) becomes ((300 − 75)
    // · 480 / 450, 150 · 320 / 300) = (240, 160). The bar point (10, 150) is refused unless
    // clamped, and then x is held at 0. Clamped (600, −5) becomes (480, 0).
    for (const Case& c : {Case{{300, 150}, false, true, {240, 160}}, Case{{75, 0}, false, true, {0, 0}},
                          Case{{525, 300}, false, true, {480, 320}}, Case{{10, 150}, false, false, {}},
                          Case{{10, 150}, true, true, {0, 160}}, Case{{600, -5}, true, true, {480, 0}}}) {
        CGPoint point{-1, -1};
        EXPECT_EQ(letterboxPoint(c.window, placed, points, point, c.clamped), c.mapped) << c.window.x << "," << c.window.y;
        if (c.mapped) {
            EXPECT_EQ(point, c.point) << c.window.x << "," << c.window.y;
        }
    }
    // An empty placed rectangle fails even with clamping, and the output point keeps its old
    // value.
    CGPoint untouched{7, 7};
    EXPECT_FALSE(letterboxPoint({1, 1}, CGRectZero, points, untouched, true));
    EXPECT_EQ(untouched, (CGPoint{7, 7}));
}

TEST(Letterbox, TheWindowIsTheLargestWholeScaleThatFitsTheScreen) {
    struct Case {
        CGSize points, screen;
        double scale;
        CGSize window;
    };
    // For 480 × 320 on 1920 × 1080 the whole scales allowed are 4 across and 3 down, so 3 is
    // taken, giving 1440 × 960. A picture larger than the screen gets a fractional scale: 800 /
    // 1024 = 0.78125. A zero screen gives scale 1 at the picture's own size.
    for (const Case& c : {Case{{480, 320}, {1920, 1080}, 3, {1440, 960}}, Case{{480, 320}, {1280, 1024}, 2, {960, 640}},
                          Case{{1024, 768}, {1920, 1080}, 1, {1024, 768}}, Case{{1024, 768}, {3840, 2160}, 2, {2048, 1536}},
                          Case{{568, 320}, {1920, 1053}, 3, {1704, 960}}, Case{{480, 320}, {960, 640}, 2, {960, 640}},
                          Case{{1024, 768}, {800, 600}, 0.78125, {800, 600}}, Case{{480, 320}, {0, 0}, 1, {480, 320}}}) {
        WindowFit fit = fitWindowToScreen(c.points, c.screen);
        EXPECT_EQ(fit.scale, c.scale) << c.points.width << " on " << c.screen.width << "x" << c.screen.height;
        EXPECT_EQ(fit.size, c.window) << c.points.width << " on " << c.screen.width << "x" << c.screen.height;
    }
}
