/*
 * Plain value types with defaulted memberwise equality, zero constants and constexpr Make helpers.
 * Components are filled in declaration order.
 */
#pragma once
// Points, sizes and rectangles in points, with double-precision components.

struct CGPoint {
    double x = 0;
    double y = 0;
    // Defaulted equality compares doubles exactly, so a point computed as 0.1 + 0.2 does not equal
    // one made with 0.3.
    friend bool operator==(const CGPoint&, const CGPoint&) = default;
};

struct CGSize {
    double width = 0;
    double height = 0;
    friend bool operator==(const CGSize&, const CGSize&) = default;
};

struct CGRect {
    CGPoint origin;
    CGSize size;
    friend bool operator==(const CGRect&, const CGRect&) = default;
};

constexpr CGPoint CGPointZero{0, 0};
constexpr CGSize CGSizeZero{0, 0};
constexpr CGRect CGRectZero{{0, 0}, {0, 0}};

constexpr CGPoint CGPointMake(double x, double y) { return {x, y}; }
constexpr CGSize CGSizeMake(double width, double height) { return {width, height}; }
// CGRectMake(1, 2, 3, 4) gives origin {1, 2} and size {3, 4}.
constexpr CGRect CGRectMake(double x, double y, double width, double height) { return {{x, y}, {width, height}}; }
