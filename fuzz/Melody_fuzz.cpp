// The button melody file: any bytes add the integer notes of its "song" array, or nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "toolkit/ZolebAudio.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::scratchFolder() + "melody.json";
    fuzz::writeFile(path, data, size);
    ZolebAudio::_arrMelody.clear();
    ZolebAudio::setButtonMelodyData(path);
    if (ZolebAudio::_arrMelody.size() > size) __builtin_trap();  // a note takes at least a byte
    return 0;
}
