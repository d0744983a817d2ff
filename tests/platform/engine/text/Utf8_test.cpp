/*
 * Runs the UTF-8 decoder over a table of byte strings and compares the code points, with malformed
 * input expected to become U+FFFD rather than an error.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, GivesCodePoints) { EXPECT_EQ(engine::utf8::decode(GetParam().bytes), GetParam().expected); }

// A malformed sequence gives one U+FFFD as a whole, not one per byte: E2 82 followed by "A"
// decodes to U+FFFD, "A". Literals such as "\x80" "b" are split because a hex escape would
// otherwise take the b as another digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decode,
    ::testing::Values(DecodeCase{"Empty", "", U""}, DecodeCase{"Ascii", "Hi!", U"Hi!"},
                      DecodeCase{"TwoByteAccent", "caf\xC3\xA9", U"caf\u00E9"},
                      DecodeCase{"ThreeByteEuro", "\xE2\x82\xAC", U"\u20AC"},
                      DecodeCase{"FourByteEmoji", "\xF0\x9F\x98\x80", U"\U0001F600"},
                      DecodeCase{"ArabicAllah", "\xD8\xA7\xD9\x84\xD9\x84\xD9\x87", U"\u0627\u0644\u0644\u0647"},
                      DecodeCase{"StrayContinuation", "a\x80" "b", U"a\uFFFDb"},
                      DecodeCase{"InvalidLead", "\xFF", U"\uFFFD"},
                      DecodeCase{"TruncatedAtEnd", "\xE2\x82", U"\uFFFD"},
                      DecodeCase{"TruncatedThenAscii", "\xE2\x82" "A", U"\uFFFDA"},
                      DecodeCase{"Overlong", "\xC0\xAF", U"\uFFFD"},
                      DecodeCase{"Surrogate", "\xED\xA0\x80", U"\uFFFD"},
                      DecodeCase{"PastUnicode", "\xF4\x90\x80\x80", U"\uFFFD"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
