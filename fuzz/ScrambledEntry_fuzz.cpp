// A scrambled store entry as the settings file holds it: any text unscrambles into a string, an int, a
// float or a switch without fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "toolkit/ZolebUserData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    ZolebUserData::init();  // no key files here: the built-in key
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)ZolebUserData::_DecryptString(text);
    (void)ZolebUserData::_DecryptInt(text);
    (void)ZolebUserData::_DecryptFloat(text);
    (void)ZolebUserData::_DecryptBool(text);
    return 0;
}
