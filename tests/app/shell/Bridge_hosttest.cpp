// The bridge functions against the recording host in a real VM: what each one sends and what it
// gives back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "BridgeTable.h"
#include "engine/base/Log.h"
#include "support/LogCapture.h"

namespace {

using bridgetest::Kind;

// The host's interstitial wrapper has only the bool form of "showInterstitialAds".
constexpr const char* kNotInTheHost = "showInterstitialAdmob";

class BridgeTest : public harness::AppHostTest {};

// Each row scripts its answer under the same class path, method and signature that the recorded
// call must later show, so a bridge function that asks for another method fails on both the call
// and the result.
TEST_F(BridgeTest, EachFunctionMakesItsOneHostCallAndReturnsTheAnswer) {
    const auto rows = bridgetest::bridgeRows();
    // The exact count makes a row added to or lost from the table fail here, before the loop could
    // pass over a shorter list.
    ASSERT_EQ(rows.size(), 55u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.function);
        // The reset comes before the answer is scripted, so that no row leans on what an earlier
        // one left in the recorder.
        recording::reset();
        if (row.result != Kind::None)
            recording::answer(row.classPath, row.method, row.signature, bridgetest::answerFor(row.result));
        const std::string result = row.call();
        const auto calls = recording::takeCalls();
        // This row's signature has no match in the host, so the lookup misses: nothing is recorded
        // and the neutral result comes back. The std::string makes this a comparison of text, not
        // of pointers.
        if (row.function == std::string(kNotInTheHost)) {
            EXPECT_TRUE(calls.empty());
            EXPECT_EQ(result, bridgetest::neutralFor(row.result));
            continue;
        }
        // An assertion, not an expectation, because the lines below index calls[0].
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].classPath, row.classPath);
        EXPECT_EQ(calls[0].method, row.method);
        EXPECT_EQ(calls[0].signature, row.signature);
        EXPECT_EQ(calls[0].args, row.args);
        EXPECT_EQ(result, bridgetest::answerFor(row.result));
    }
}

TEST_F(BridgeTest, TheArgumentlessInterstitialMissesAndIsLogged) {
    // The capture has to exist before the call, or the error line would be missed.
    testutil::LogCapture log;
    showInterstitialAdmob();
    const auto errors = log.errors();
    EXPECT_THAT(recording::takeCalls(), ::testing::IsEmpty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("com/revivuzurez/library/AdMobInterstitialAdsWrapper"));
    EXPECT_THAT(errors[0], ::testing::HasSubstr("showInterstitialAds"));
    EXPECT_THAT(errors[0], ::testing::HasSubstr("()V"));
}

TEST_F(BridgeTest, UnscriptedAnswersGiveNeutralResults) {
    for (const auto& row : bridgetest::bridgeRows()) {
        SCOPED_TRACE(row.function);
        recording::reset();
        // A host method that exists but has no scripted answer must look the same to the caller as
        // one that is missing.
        EXPECT_EQ(row.call(), bridgetest::neutralFor(row.result));
    }
}

TEST_F(BridgeTest, TextCrossesAsUtf8BothWays) {
    const std::string W = "com/revivuzurez/wrapper/CreativeWrapper";
    // "Ä" takes two bytes in UTF-8 and the emoji four. Java holds the emoji as a surrogate pair,
    // which JNI's modified UTF-8 would write as six bytes, so a plain JNI string conversion would
    // fail on it.
    for (const std::string sample : {"Ä😀", "", "Asmaul Husna ٱللَّٰه"}) {
        recording::reset();
        recording::answer(W, "getStringFromURL", "(Ljava/lang/String;)Ljava/lang/String;", sample);
        EXPECT_EQ(getStringFromURL(sample.c_str()), sample);
        const auto calls = recording::takeCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_THAT(calls[0].args, ::testing::ElementsAre(sample));
    }
}

TEST_F(BridgeTest, ANullHostStringGivesEmptyText) {
    const std::string W = "com/revivuzurez/wrapper/CreativeWrapper";
    // nullopt scripts a Java null, which is a different case from a scripted empty string.
    recording::answer(W, "getUUID", "()Ljava/lang/String;", std::nullopt);
    recording::answer(W, "getPackageName", "()Ljava/lang/String;", std::nullopt);
    EXPECT_EQ(getUUID(), "");
    EXPECT_EQ(getPackageName(), "");
}

TEST_F(BridgeTest, ANullCStringIsSentAsEmptyText) {
    displayToast(nullptr, 1);
    const auto calls = recording::takeCalls();
    ASSERT_EQ(calls.size(), 1u);
    // The recorder keeps arguments as text, so the integer 1 is compared as "1".
    EXPECT_THAT(calls[0].args, ::testing::ElementsAre("", "1"));
}

TEST_F(BridgeTest, TextResultsStayValidAfterLaterCalls) {
    const std::string W = "com/revivuzurez/wrapper/CreativeWrapper";
    recording::answer(W, "getUUID", "()Ljava/lang/String;", "uuid-1");
    recording::answer(W, "getCountry", "()Ljava/lang/String;", "ID");
    const std::string uuid = getUUID();
    const std::string country = getCountry();
    recording::answer(W, "getUUID", "()Ljava/lang/String;", "uuid-2");
    (void)getUUID();
    // Both values were taken before the second getUUID call, so its new answer must not show in
    // them.
    EXPECT_EQ(uuid, "uuid-1");
    EXPECT_EQ(country, "ID");
}

}  // namespace
