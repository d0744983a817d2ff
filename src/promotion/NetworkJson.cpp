/*
 * Caps the size and nesting of text before it is used as JSON, and hands out string members by
 * copy, so a result outlives the document it came from.
 */
#include "promotion/NetworkJson.h"

#include "engine/base/Json.h"

namespace netjson {

bool parse(const std::string& text, rapidjson::Document& doc) {
    return text.size() <= kMaxTextBytes && engine::parseJson(text, doc, nullptr, kMaxDepth);
}

std::optional<std::string> textMember(const rapidjson::Value& value, const char* name) {
    if (!value.IsObject()) return std::nullopt;
    const auto it = value.FindMember(name);
    if (it == value.MemberEnd() || !it->value.IsString()) return std::nullopt;
    // Taking the length explicitly keeps text with an embedded zero character whole.
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

}  // namespace netjson
