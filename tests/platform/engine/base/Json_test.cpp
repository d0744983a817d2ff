// Reading JSON text: any well-formed value within the nesting cap, and an error (never a crash or a
// runaway) for everything else.
#include "engine/base/Json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string nestedArrays(int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); }

std::string nestedObjects(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "{\"k\":";
    return s + "0" + std::string(size_t(depth), '}');
}

TEST(Json, WellFormedTextWithinTheCapIsRead) {
    rapidjson::Document doc;
    ASSERT_TRUE(engine::parseJson(R"({"song": [1, 2, 3], "name": "x", "f": 0.5})", doc));
    ASSERT_TRUE(doc.IsObject());
    EXPECT_EQ(doc["song"].Size(), 3u);
    EXPECT_STREQ(doc["name"].GetString(), "x");

    // Exactly at the cap of 64 levels, and a text that is not NUL-terminated where it ends.
    EXPECT_TRUE(engine::parseJson(nestedArrays(64), doc));
    EXPECT_TRUE(engine::parseJson(nestedObjects(64), doc));
    const std::string longer = "[1, 2]trailing";
    ASSERT_TRUE(engine::parseJson(std::string_view(longer).substr(0, 6), doc));
    EXPECT_EQ(doc.Size(), 2u);
    // A smaller cap of the caller's.
    EXPECT_FALSE(engine::parseJson(nestedArrays(3), doc, nullptr, 2));
}

TEST(Json, BadOrTooDeepTextGivesAnErrorAndANullDocument) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;  // the start of the message
    };
    const std::vector<Case> cases = {
        {"empty", "", "The document is empty."},
        {"cut short", R"({"a": [1, 2)", "Missing a comma or ']' after an array element."},
        {"two values", "1 2", "The document root must not be followed by other values."},
        {"arrays one past the cap", nestedArrays(65), "nested deeper than 64 levels"},
        {"arrays a million deep", nestedArrays(1000000), "nested deeper than 64 levels"},
        {"objects a million deep", nestedObjects(1000000), "nested deeper than 64 levels"},
        {"opened a million deep, never closed", std::string(1000000, '['), "nested deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        rapidjson::Document doc;
        doc.SetObject();
        std::string error;
        EXPECT_FALSE(engine::parseJson(c.text, doc, &error)) << c.what;
        EXPECT_TRUE(doc.IsNull()) << c.what;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(" at byte "), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
