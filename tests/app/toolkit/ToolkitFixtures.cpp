/*
 * Fills an RGBA buffer in memory and has stb_image_write encode it as a PNG, after creating the
 * parent folder. The stb implementation is compiled here with static linkage, so its symbols stay
 * inside this translation unit.
 */
#include "ToolkitFixtures.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace toolkittest {

void writePng(const std::string& path, int width, int height) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::vector<unsigned char> px(static_cast<size_t>(width) * height * 4, 200);
    // stb returns 0 on failure. The assertion then leaves only this helper, so the calling test
    // carries on.
    ASSERT_NE(stbi_write_png(path.c_str(), width, height, 4, px.data(), width * 4), 0) << path;
}

void writeBandedPng(const std::string& path, int width, int height) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::vector<unsigned char> px(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &px[(static_cast<size_t>(y) * width + x) * 4];
            // Integer division groups x + y in runs of 40: sums 0 to 39 give 0 (first colour), 40
            // to 79 give 1 (second).
            const bool band = ((x + y) / 40) % 2 == 0;
            p[0] = band ? 30 : 255;
            p[1] = band ? 136 : 193;
            p[2] = band ? 229 : 7;
            p[3] = 255;
        }
    ASSERT_NE(stbi_write_png(path.c_str(), width, height, 4, px.data(), width * 4), 0) << path;
}

}  // namespace toolkittest
