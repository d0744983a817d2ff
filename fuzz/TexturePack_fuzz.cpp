// A texture-pack list (XML property list) against a small sheet: any text registers its frames or none,
// and they go again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture2D.h"

namespace {
engine::Texture2DPtr sheet;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    sheet = engine::Texture2D::createWithRGBA(64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 0xFF), "sheet");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& cache = engine::SpriteFrameCache::instance();
    const std::string text(reinterpret_cast<const char*>(data), size);
    cache.addSpriteFramesWithData(text, sheet, "fuzz.plist");
    cache.removeSpriteFrames();
    return 0;
}
