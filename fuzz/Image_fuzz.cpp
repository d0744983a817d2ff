// A downloaded picture through the image decoder: any bytes give a picture of width * height * 4
// bytes, or an empty image with a reason.
#include <climits>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/base/Image.h"

#ifdef AH_FUZZ_STB
// Debian's libstb is not instrumented, so libFuzzer would see nothing of the decoder and ASan would miss
// its faults. The same header's decoder is compiled in here instead; the executable's definitions take
// the place of the shared library's for the engine too (the dynamic linker looks in the executable
// first).
#define STB_IMAGE_IMPLEMENTATION
#endif
#include <stb/stb_image.h>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Pictures up to the decoder's cap of 4096 x 4096 take seconds each under the sanitizers, and
    // every size runs the same code: the fuzzer spends its time on pictures of a megapixel at most
    // (the cap itself is Image_test's). Not for JPEGs: stb's header reader is what the image checks
    // them for first.
    int w = 0, h = 0, channels = 0;
    if (size > 0 && data[0] != 0xFF && size <= static_cast<std::size_t>(INT_MAX) &&
        stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels) &&
        static_cast<long long>(w) * h > (1 << 20))
        return 0;
    engine::Image image;
    if (image.initWithMemory(data, size)) {
        if (image.empty() || image.pixels().size() != static_cast<std::size_t>(image.width()) * image.height() * 4)
            __builtin_trap();
        image.premultiplyAlpha();
    } else if (!image.empty() || image.error().empty()) {
        __builtin_trap();
    }
    return 0;
}
