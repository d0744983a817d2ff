#pragma once
// The one way JSON text is read: iteratively, with a cap on nesting, so a hostile or damaged file can
// neither overflow the stack nor build an unbounded tree of containers. Callers still type-check every
// value they take from the document.

#include <rapidjson/document.h>

#include <string>
#include <string_view>

namespace engine {

// Arrays and objects inside one another; the app's own files nest about ten deep.
constexpr unsigned kJsonMaxDepth = 64;

// Parses text into doc. False for text that is not one JSON value or nests deeper than maxDepth;
// doc is then null and error (when given) says what was wrong and at which byte.
[[nodiscard]] bool parseJson(std::string_view text, rapidjson::Document& doc, std::string* error = nullptr,
                             unsigned maxDepth = kJsonMaxDepth);

}  // namespace engine
