// A VM whose class path holds nothing of the host: every call is logged once and answers neutrally.
// The stand-in app library is linked into this executable (as the screen tests link the app), so
// the load handler finds its start hook in the global scope.

#include <gtest/gtest.h>

#include "JniTestSupport.h"
#include "jni/Jni.h"
#include "support/LogCapture.h"

// Called directly, so the linker keeps the stand-in as a dependency of this executable.
extern "C" int jni_test_app_hook_calls();
extern "C" bool jni_test_app_hook_env_ok();

namespace {

constexpr const char* kWrapper = "com/revivuzurez/wrapper/CreativeWrapper";

void expectNeutralResults(const char* classPath) {
    testutil::LogCapture log;
    EXPECT_FALSE(jni::callStatic<bool>(classPath, "isTablet", "()Z"));
    EXPECT_FALSE(jni::callStatic<bool>(classPath, "isAppInstalled", "(Ljava/lang/String;)Z", "dod.app"));
    EXPECT_EQ(jni::callStatic<int>(classPath, "getVersionSDK", "()I"), 0);
    EXPECT_EQ(jni::callStatic<float>(classPath, "getAvailableMemory", "()F"), 0.0f);
    EXPECT_EQ(jni::callStatic<std::string>(classPath, "getUUID", "()Ljava/lang/String;"), "");
    jni::callStatic(classPath, "showToast", "(Ljava/lang/String;I)V", "hi", 1);
    const auto errors = log.errors();
    ASSERT_EQ(errors.size(), 6u);
    EXPECT_EQ(errors[0], std::string("Failed to find static method id of isTablet, class ") + classPath +
                             ", signature ()Z");
    EXPECT_EQ(errors[5], std::string("Failed to find static method id of showToast, class ") + classPath +
                             ", signature (Ljava/lang/String;I)V");
}

TEST(EmptyHost, WithoutAVmEveryCallIsNeutral) {
    EXPECT_EQ(jni::env(), nullptr);
    expectNeutralResults(kWrapper);
}

TEST(EmptyHost, EveryCallIsNeutralAndLeavesNoPendingException) {
    ASSERT_TRUE(jni::startVirtualMachine("", {"-Xcheck:jni"}));
    expectNeutralResults(kWrapper);
    expectNeutralResults("com/revivuzurez/library/AdMobBannerWrapper");
    EXPECT_FALSE(jni::env()->ExceptionCheck());
}

TEST(EmptyHost, LoadingTheLinkedAppRunsItsStartHookOnce) {
    ASSERT_TRUE(jni::startVirtualMachine("", {}));
    EXPECT_EQ(jni_test_app_hook_calls(), 0);
    EXPECT_TRUE(jni::loadLibrary(JNI_TEST_APP_PATH));
    EXPECT_EQ(jni_test_app_hook_calls(), 1);
    EXPECT_TRUE(jni_test_app_hook_env_ok());
}

}  // namespace
