#pragma once
// Compares a rendered image with a golden PNG file: every channel of every
// pixel may differ by at most the tolerance. Both sides are compared as the
// image decoder gives them (alpha premultiplied), so an image written with
// writePNGFile and read back matches itself exactly.
//
// On a mismatch the actual image and a difference image (pixels beyond the
// tolerance in red, the others as a dim grey of the golden) are written as
// PNG files into the output folder, and the failure names them; a missing
// golden writes the actual image, ready to be looked at and adopted.

#include <gtest/gtest.h>

#include <string>

#include "platform/linux/gl/HeadlessGLDisplay.h"

// Where failures write their images unless told otherwise: "test-artifacts"
// in the working folder (for CTest, the build's tests folder).
std::string defaultArtifactFolder();

testing::AssertionResult matchesGoldenImage(const FrameImage& actual, const std::string& goldenPath, int tolerance,
                                            const std::string& outputFolder = defaultArtifactFolder());
