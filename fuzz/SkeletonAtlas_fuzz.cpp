// A skeleton's atlas text: any text gives an atlas whose regions name one of its pages, or none.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "skeleton/Atlas.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Page pictures are looked up in the empty scratch folder: found nowhere.
    auto atlas = skeleton::Atlas::createFromText(text, fuzz::scratchFolder());
    if (!atlas) return 0;
    for (const auto& region : atlas->regions()) {
        if (!region.page) __builtin_trap();
        if (atlas->findRegion(region.name) == nullptr) __builtin_trap();
    }
    return 0;
}
