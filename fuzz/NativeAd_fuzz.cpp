// The native-ad server's answer, read as the client reads it: the network JSON reader (size and depth
// capped), then the first of "items" and its five text members, each of any type.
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
    if (!netjson::parse(text, doc) || !doc.IsObject()) return 0;
    const auto items = doc.FindMember("items");
    if (items == doc.MemberEnd() || !items->value.IsArray() || items->value.Empty()) return 0;
    const rapidjson::Value& first = items->value[0];
    for (const char* name : {"creative_url", "imp_url", "click_url", "title", "displayed_advertiser"})
        (void)netjson::textMember(first, name);
    return 0;
}
