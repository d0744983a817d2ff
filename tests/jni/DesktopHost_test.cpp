// The runner's host behaviour: device facts from system properties and a real blocking GET.

#include <gtest/gtest.h>

#include "RecordingHost.h"
#include "jni/Jni.h"
#include "support/LocalServer.h"

namespace {

constexpr const char* kWrapper = "com/revivuzurez/wrapper/CreativeWrapper";
constexpr const char* kFetch = "(Ljava/lang/String;)Ljava/lang/String;";

class DesktopHost : public ::testing::Test {
protected:
    // A fatal assertion in SetUp keeps the test body from running, so no test makes host calls
    // without a VM.
    void SetUp() override {
        ASSERT_TRUE(jni::startVirtualMachine(recording::hostJarPath(),
                                             {"-Dasmaulhusna.host=desktop", "-Duser.language=en", "-Duser.country=GB",
                                              "-Dasmaulhusna.httpTimeoutMs=3000", "-Xcheck:jni"}));
    }
};

TEST_F(DesktopHost, AnswersTheDefaultDeviceFacts) {
    EXPECT_EQ(jni::callStatic<std::string>(kWrapper, "getPackageName", "()Ljava/lang/String;"),
              "com.revivuzurez.asmaulhusna");
    EXPECT_FALSE(jni::callStatic<bool>(kWrapper, "isTablet", "()Z"));
    EXPECT_EQ(jni::callStatic<int>(kWrapper, "getDeviceCapabilityCode", "()I"), 2);
    EXPECT_EQ(jni::callStatic<float>(kWrapper, "getSoundDuration", "(Ljava/lang/String;)F", "sfx/ah1.ogg"), 0.0f);
    EXPECT_EQ(jni::callStatic<std::string>(kWrapper, "getCountry", "()Ljava/lang/String;"), "GB");
    EXPECT_TRUE(jni::callStatic<bool>(kWrapper, "hasInternetAccess", "()Z"));
    // The recording behaviour is not in use: nothing is recorded.
    EXPECT_TRUE(recording::takeCalls().empty());
}

TEST_F(DesktopHost, LanguageCodeIsComparedWithTheVmLocale) {
    // The VM runs with user.language=en, so "EN" and "en" both match and letter case does not
    // count. The empty code has to be refused like a foreign one.
    const std::pair<const char*, bool> cases[] = {{"EN", true}, {"en", true}, {"ID", false}, {"AR", false}, {"", false}};
    for (const auto& [code, expected] : cases) {
        EXPECT_EQ(jni::callStatic<bool>(kWrapper, "isEqualLanguageCode", "(Ljava/lang/String;)Z", code), expected)
            << code;
    }
}

TEST_F(DesktopHost, FetchReturnsTheBodyOfASuccessfulGetAndEmptyTextOtherwise) {
    testutil::LocalServer server;
    server.routes().Get("/ads.json", [](const httplib::Request&, httplib::Response& res) {
        // The title holds a two-byte and a four-byte UTF-8 character. JNI's modified UTF-8 writes
        // the four-byte one as two three-byte surrogates, so the comparison below fails if those
        // bytes come back unconverted.
        res.set_content("{\"title\":\"\xC3\x84\xF0\x9F\x98\x80\"}", "application/json; charset=utf-8");
    });
    server.routes().Get("/gone", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("not here", "text/plain");
    });
    server.routes().set_keep_alive_max_count(1);  // so stop() need not wait out idle connections
    server.start();
    // Taken while the server runs, because the last fetch needs the same address after stop().
    const std::string base = server.url("");

    EXPECT_EQ(jni::callStatic<std::string>(kWrapper, "getStringFromURL", kFetch, base + "/ads.json"),
              "{\"title\":\"\xC3\x84\xF0\x9F\x98\x80\"}");
    // The 404 carries the body "not here", so an empty result shows that the status decides and
    // the body of a failed answer is dropped.
    EXPECT_EQ(jni::callStatic<std::string>(kWrapper, "getStringFromURL", kFetch, base + "/gone"), "");
    // Text that does not parse as a URL ends as empty text too, just like a refused connection.
    EXPECT_EQ(jni::callStatic<std::string>(kWrapper, "getStringFromURL", kFetch, "not a url"), "");

    server.stop();
    // Nobody listens any more.
    EXPECT_EQ(jni::callStatic<std::string>(kWrapper, "getStringFromURL", kFetch, base + "/ads.json"), "");
}

}  // namespace
