#pragma once
// JSON from the network, read defensively: a size and a nesting cap on the text, and typed access to
// members that answers nothing for a value of the wrong type.

#include <rapidjson/document.h>

#include <cstddef>
#include <optional>
#include <string>

namespace netjson {

// Bytes of text at most; a larger answer is refused unparsed.
inline constexpr std::size_t kMaxTextBytes = 1u << 20;
// Arrays and objects inside one another at most.
inline constexpr unsigned kMaxDepth = 32;

// Parses text into doc; false (doc unusable) when it is not JSON, too long or nested too deep.
[[nodiscard]] bool parse(const std::string& text, rapidjson::Document& doc);

// The text of a string member of an object; nothing when value is no object, lacks the member or
// the member is not a string.
std::optional<std::string> textMember(const rapidjson::Value& value, const char* name);

}  // namespace netjson
