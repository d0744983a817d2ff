// engine::parseJson, which every JSON file and answer goes through: any bytes give a document or a
// clean refusal, whatever the nesting.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rapidjson::Document doc;
    std::string error;
    if (!engine::parseJson(std::string_view(reinterpret_cast<const char*>(data), size), doc, &error) &&
        error.empty())
        __builtin_trap();  // a refusal always says why
    return 0;
}
