#pragma once
// Pixels and pictures: colour checks with a tolerance, a pixel of a frame, and PNG files written and
// read back.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Image.h"
#include "engine/base/Types.h"

namespace testutil {

inline constexpr engine::Color4B kBlack{0, 0, 0, 255};
inline constexpr engine::Color4B kRed{255, 0, 0, 255};
inline constexpr engine::Color4B kGreen{0, 255, 0, 255};
inline constexpr engine::Color4B kBlue{0, 0, 255, 255};

// Each channel within tolerance.
::testing::AssertionResult near(engine::Color4B actual, engine::Color4B expected, int tolerance = 2);

// x from the left, y from the bottom, in pixels of the image (whose rows go top down).
engine::Color4B pixel(const engine::Image& image, int x, int y);

// A width x height PNG of one straight-alpha colour; the folders on the way are made.
void writePng(const std::string& path, int width, int height, engine::Color4B color);
// A PNG of raw RGBA rows, top row first.
void writePngPixels(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
// The decoded picture; a failure (and an empty image) when it cannot be read.
engine::Image readPng(const std::string& path);

}  // namespace testutil
