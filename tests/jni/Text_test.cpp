// Text across the boundary: real UTF-8 on our side, UTF-16 in the VM.

#include <gtest/gtest.h>

#include "RecordingHost.h"
#include "jni/Jni.h"

namespace {

constexpr const char* kWrapper = "com/revivuzurez/wrapper/CreativeWrapper";
constexpr const char* kFetch = "(Ljava/lang/String;)Ljava/lang/String;";

// One conversion case; `name` only labels a failure. In a u"" literal an astral character takes
// two units, so \U0001F600 stands for D83D DE00.
struct Utf8Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// Each maximal invalid subsequence becomes one U+FFFD (the Unicode standard's recommended practice).
const Utf8Case kUtf8Cases[] = {
    {"empty", "", u""},
    {"ascii", "abc", u"abc"},
    {"two_byte_and_astral", "\xC3\x84\xF0\x9F\x98\x80", u"\u00C4\U0001F600"},
    {"three_byte", "\xE2\x82\xAC", u"\u20AC"},
    {"highest_code_point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    {"stray_continuation", "a\x80z", u"a\uFFFDz"},
    {"invalid_lead_byte", "a\xFFz", u"a\uFFFDz"},
    {"overlong_two_byte", "\xC0\xAF", u"\uFFFD\uFFFD"},
    {"overlong_three_byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
    {"encoded_surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"above_max", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"truncated_two_byte_at_end", "a\xC3", u"a\uFFFD"},
    {"truncated_three_byte", "\xE2\x82z", u"\uFFFDz"},
    {"truncated_four_byte", "\xF0\x9F\x98z", u"\uFFFDz"},
    {"modified_utf8_nul", "\xC0\x80", u"\uFFFD\uFFFD"},
};

// How many U+FFFD appear depends on how far a sequence was still valid. E2 82 is a proper start of
// a three-byte character, so E2 82 z gives one replacement and then z. E0 must be followed by A0
// to BF, so in E0 80 AF each byte fails alone and gives three.
TEST(Utf8ToUtf16, ConvertsValidTextAndReplacesEachInvalidPart) {
    for (const auto& c : kUtf8Cases) {
        EXPECT_EQ(jni::utf8ToUtf16(c.utf8), c.utf16) << c.name;
    }
}

// A surrogate without its partner becomes EF BF BD, the UTF-8 form of U+FFFD. The reversed pair
// gives two of them, because DE00 has no high half before it and D83D has no low half after it.
// U+0000 is built by count, as a literal would end there, and must come out as one zero byte
// rather than the C0 80 of modified UTF-8.
TEST(Utf16ToUtf8, ConvertsPairsAndReplacesUnpairedSurrogates) {
    struct Case {
        const char* name;
        std::u16string utf16;
        std::string utf8;
    };
    const Case cases[] = {
        {"pair", u"\u00C4\U0001F600", "\xC3\x84\xF0\x9F\x98\x80"},
        {"nul", std::u16string(1, u'\0'), std::string(1, '\0')},
        {"lone_high", std::u16string{0xD83D, u'x'}, "\xEF\xBF\xBDx"},
        {"lone_low", std::u16string{u'x', 0xDE00}, "x\xEF\xBF\xBD"},
        {"high_at_end", std::u16string{0xD83D}, "\xEF\xBF\xBD"},
        {"reversed_pair", std::u16string{0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jni::utf16ToUtf8(c.utf16), c.utf8) << c.name;
    }
}

// Fetches the env once the VM is up; a JNIEnv is valid only on its own thread, so env_ must not be
// handed to another one.
class TextInVm : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(recording::startRecordingHost({"-Xcheck:jni"}));
        env_ = jni::env();
        ASSERT_NE(env_, nullptr);
    }
    JNIEnv* env_ = nullptr;
};

TEST_F(TextInVm, NewStringHoldsTheUtf16UnitsOfTheText) {
    jni::LocalRef<jstring> text = jni::newString(env_, "\xC3\x84\xF0\x9F\x98\x80");  // "Ä😀"
    ASSERT_TRUE(text);
    // U+00C4 takes one unit and U+1F600 two: 1F600 - 10000 = F600, whose upper ten bits (3D) give
    // D83D and whose lower ten (200) give DE00.
    ASSERT_EQ(env_->GetStringLength(text.get()), 3);
    jchar units[3];
    env_->GetStringRegion(text.get(), 0, 3, units);
    EXPECT_EQ(units[0], 0x00C4);
    EXPECT_EQ(units[1], 0xD83D);
    EXPECT_EQ(units[2], 0xDE00);
}

TEST_F(TextInVm, ToUtf8ReadsVmStringsAsRealUtf8) {
    const jchar units[] = {0x00C4, 0xD83D, 0xDE00};
    jni::LocalRef<jstring> text(env_, env_->NewString(units, 3));
    EXPECT_EQ(jni::toUtf8(env_, text.get()), "\xC3\x84\xF0\x9F\x98\x80");
    // Length 0 makes a real but empty string; the null reference after it must give the same empty
    // text.
    jni::LocalRef<jstring> empty(env_, env_->NewString(units, 0));
    EXPECT_EQ(jni::toUtf8(env_, empty.get()), "");
    EXPECT_EQ(jni::toUtf8(env_, nullptr), "");
}

// Through a real host method: the argument as the host recorded it, and the host's answer.
TEST_F(TextInVm, TextRoundTripsThroughTheHost) {
    struct Case {
        const char* name;
        std::string sent;
        std::string seenByHost;
    };
    // The literals are split after \xFF because a hex escape takes in every hex digit that
    // follows, and b is one.
    const Case cases[] = {
        {"astral", "\xC3\x84\xF0\x9F\x98\x80", "\xC3\x84\xF0\x9F\x98\x80"},
        {"empty", "", ""},
        {"invalid", "a\xFF" "b", "a\xEF\xBF\xBD" "b"},
    };
    for (const auto& c : cases) {
        // Drops the previous round's calls and scripted answer, so that exactly one call is
        // expected per case.
        recording::reset();
        recording::answer(kWrapper, "getStringFromURL", kFetch, c.sent);
        // The same text travels as the argument and as the scripted answer, so both directions are
        // checked in one call.
        const std::string answer = jni::callStatic<std::string>(kWrapper, "getStringFromURL", kFetch, c.sent);
        EXPECT_EQ(answer, c.seenByHost) << c.name;
        const auto calls = recording::takeCalls();
        ASSERT_EQ(calls.size(), 1u) << c.name;
        ASSERT_EQ(calls[0].args.size(), 1u) << c.name;
        EXPECT_EQ(calls[0].args[0], c.seenByHost) << c.name;
    }
}

TEST_F(TextInVm, NullHostStringGivesEmptyText) {
    // nullopt scripts a null string, which a std::string result cannot express, so it arrives as
    // "".
    recording::answer(kWrapper, "getUUID", "()Ljava/lang/String;", std::nullopt);
    EXPECT_EQ(jni::callStatic<std::string>(kWrapper, "getUUID", "()Ljava/lang/String;"), "");
}

TEST_F(TextInVm, NullCStringIsPassedAsEmptyText) {
    // A typed variable, since a bare nullptr would have its own type rather than const char*. The
    // host must record "", where a null would read "<null>".
    const char* none = nullptr;
    jni::callStatic(kWrapper, "shareText", "(Ljava/lang/String;)V", none);
    const auto calls = recording::takeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, std::vector<std::string>{""});
}

}  // namespace
