// The VM loads a stand-in app library (linked to the platform, loaded with a local scope as the
// runner loads the app): the platform's load handler runs once, finds the library's start hook, and
// the natives that the host classes declare bind by their exported names.

#include <gtest/gtest.h>

#include "JniTestSupport.h"
#include "RecordingHost.h"
#include "jni/Jni.h"
#include "support/LogCapture.h"

namespace {

constexpr const char* kWrapper = "com/revivuzurez/wrapper/CreativeWrapper";

// The VM starts once per process and a loaded library stays loaded, so state carries over between
// tests in one process. The checks for "not loaded yet", for an unbound native and for counts of
// exactly 1 rely on no earlier test having loaded the library or called the same natives.
class NativesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(recording::startRecordingHost({"-Xcheck:jni"})); }
};

TEST_F(NativesTest, LoadingTheLibraryRunsTheStartHookOnce) {
    // -1 means that the lookup found no loaded library; 0 would mean that it is loaded but the
    // hook has not run.
    EXPECT_EQ(jnitest::testAppHookCalls(), -1) << "the stand-in must not be loaded before the VM loads it";
    ASSERT_TRUE(jni::loadLibrary(JNI_TEST_APP_PATH));
    EXPECT_EQ(jnitest::testAppHookCalls(), 1);
    EXPECT_TRUE(jnitest::testAppHookEnvOk());
    // The second load must succeed too, yet leave the hook count at 1.
    ASSERT_TRUE(jni::loadLibrary(JNI_TEST_APP_PATH));
    EXPECT_EQ(jnitest::testAppHookCalls(), 1);
}

TEST_F(NativesTest, LoadingAMissingLibraryFailsWithoutPendingException) {
    testutil::LogCapture log;
    EXPECT_FALSE(jni::loadLibrary("/nonexistent/libnothing.so"));
    // An exception left pending would make most later JNI calls on this thread invalid, so the
    // failed load has to log it and clear it.
    EXPECT_FALSE(jni::env()->ExceptionCheck());
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("UnsatisfiedLinkError"), std::string::npos) << log.errors()[0];
}

TEST_F(NativesTest, UnboundNativeIsReportedByTheHost) {
    // This test does not load the library, so the VM finds no symbol for the native. The error is
    // thrown on the Java thread and comes back as text.
    const std::string outcome = recording::callNativeOnJavaThread(kWrapper, "onAppResumed");
    EXPECT_NE(outcome.find("UnsatisfiedLinkError"), std::string::npos) << outcome;
}

TEST_F(NativesTest, WrapperNativesBindAndRunOnTheHostThread) {
    ASSERT_TRUE(jni::loadLibrary(JNI_TEST_APP_PATH));
    EXPECT_EQ(recording::callNativeOnJavaThread(kWrapper, "onAppResumed"), "");
    EXPECT_EQ(jnitest::testAppCount("Java_com_revivuzurez_wrapper_CreativeWrapper_onAppResumed"), 1);

    // The name holds U+00C4 (two bytes) and U+1F600 (four bytes). JNI's modified UTF-8 would spell
    // the second as two three-byte surrogates, so the path only compares equal if it is converted
    // as real UTF-8.
    const std::string path = "/tmp/shots/Brenquidaval-\xC3\x84\xF0\x9F\x98\x80.png";
    EXPECT_EQ(recording::callNativeOnJavaThread(kWrapper, "onCopyFileToSDSuccess", path), "");
    EXPECT_EQ(jnitest::testAppLastPath(), path);

    // The pause native sees the host thread's own env and calls the host back from it.
    EXPECT_EQ(recording::callNativeOnJavaThread(kWrapper, "onAppPaused"), "");
    // The native counts itself only when its env equals jni::env(), so a count of 1 proves that as
    // well as the call.
    EXPECT_EQ(jnitest::testAppCount("Java_com_revivuzurez_wrapper_CreativeWrapper_onAppPaused"), 1);
    const auto calls = recording::takeCalls();
    // Three natives have run, but the one recorded call is the showToast made from inside the
    // pause native.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "showToast");
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"paused", "1"}));
}

TEST_F(NativesTest, AdWrapperNativesBindByTheirExportedNames) {
    ASSERT_TRUE(jni::loadLibrary(JNI_TEST_APP_PATH));
    struct Case {
        const char* className;
        const char* method;
    };
    // Each class and method pair appears once, which is why every count below is expected to be 1.
    const Case cases[] = {
        {"AmazonInterstitialAdsWrapper", "onAmazonInterstitialShown"},
        {"AdMobInterstitialAdsWrapper", "onInterstitialShown"},
        {"VmaxInterstitialWrapper", "onInterstitialShown"},
        {"ChartboostWrapper", "onInterstitialShown"},
        {"InmobiInterstitialAdsWrapper", "onInterstitialShown"},
        {"KidozInterstitialAdsWrapper", "onInterstitialShown"},
        {"AmazonInterstitialAdsWrapper", "onAmazonInterstitialDismissed"},
        {"AdMobInterstitialAdsWrapper", "onInterstitialDismissed"},
        {"VmaxInterstitialWrapper", "onInterstitialDismissed"},
        {"ChartboostWrapper", "onInterstitialDismissed"},
        {"InmobiInterstitialAdsWrapper", "onInterstitialDismissed"},
        {"KidozInterstitialAdsWrapper", "onInterstitialDismissed"},
        {"AdMobBannerWrapper", "onBannerLoaded"},
        {"InmobiBannerAdsWrapper", "onBannerLoaded"},
        {"KidozBannerWrapper", "onBannerLoaded"},
        {"AdMobBannerWrapper", "onBannerNotLoaded"},
        {"InmobiBannerAdsWrapper", "onBannerNotLoaded"},
        {"KidozBannerWrapper", "onBannerNotLoaded"},
    };
    for (const auto& c : cases) {
        const std::string classPath = std::string("com/revivuzurez/library/") + c.className;
        // JNI's export rule: "Java_", the class path with slashes turned into underscores, "_" and
        // the method. None of these names contains an underscore itself, which would need the
        // escape "_1".
        const std::string symbol = std::string("Java_com_revivuzurez_library_") + c.className + "_" + c.method;
        EXPECT_EQ(recording::callNativeOnJavaThread(classPath, c.method), "") << symbol;
        EXPECT_EQ(jnitest::testAppCount(symbol.c_str()), 1) << symbol;
    }
}

}  // namespace
