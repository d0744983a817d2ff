/*
 * Compares, reads and makes pictures as 8-bit RGBA, four bytes a pixel. Single-colour files go
 * through the same raw-pixel writer as hand-made ones, and failures are reported to the running
 * test.
 */
#include "support/Pictures.h"

#include <cstdlib>
#include <filesystem>

#include "engine/render/Renderer.h"
#include "support/TempFolder.h"

namespace testutil {

::testing::AssertionResult near(engine::Color4B actual, engine::Color4B expected, int tolerance) {
    // The tolerance is inclusive: with 2, an expected 255 accepts 253 but not 252.
    auto off = [&](uint8_t a, uint8_t e) { return std::abs(int(a) - int(e)) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a))
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", " << int(actual.a)
               << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ", "
               << int(expected.a) << ")";
    return ::testing::AssertionSuccess();
}

engine::Color4B pixel(const engine::Image& image, int x, int y) {
    // Flips y, as rows are stored top down: in a 4 x 3 image, (1, 0) gives row 2 and byte (2 * 4 +
    // 1) * 4 = 36. x and y must lie inside the image.
    size_t row = static_cast<size_t>(image.height() - 1 - y);
    size_t i = (row * static_cast<size_t>(image.width()) + static_cast<size_t>(x)) * 4;
    const auto& p = image.pixels();
    return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

void writePngPixels(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    engine::Image image;
    // A failed ASSERT returns from this function only; the caller carries on.
    ASSERT_TRUE(image.initWithRawRGBA(width, height, rgba)) << path;
    ASSERT_TRUE(engine::writePng(path, image)) << path;
}

void writePng(const std::string& path, int width, int height, engine::Color4B color) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = color.r;
        px[i + 1] = color.g;
        px[i + 2] = color.b;
        px[i + 3] = color.a;
    }
    writePngPixels(path, width, height, px);
}

engine::Image readPng(const std::string& path) {
    const std::string bytes = readFileRaw(path);
    engine::Image image;
    // EXPECT rather than ASSERT, since a function returning a value cannot use the fatal form.
    EXPECT_TRUE(image.initWithMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) << path;
    return image;
}

}  // namespace testutil
