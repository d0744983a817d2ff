// The IP-lookup service's answer, read as the native-ad client reads it: the network JSON reader, then
// its "country" as text, whatever the answer holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "promotion/NetworkJson.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    rapidjson::Document doc;
    if (!netjson::parse(text, doc)) return 0;
    (void)netjson::textMember(doc, "country");
    return 0;
}
