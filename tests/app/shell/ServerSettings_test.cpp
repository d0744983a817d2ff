// The content server's address and API key: a setting, else the environment, else the default.
#include "shell/ServerSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(ServerSettings, TheHostComesFromTheSettingThenTheEnvironment) {
    // Read once, at the first use (each test runs in a process of its own).
    ::setenv("AH_CONTENT_HOST", "http://127.0.0.1:9", 1);
    // This is the first use, so the variable has to be set before it; with no setting made yet,
    // the variable's value is the answer.
    EXPECT_EQ(server::contentHost(), "http://127.0.0.1:9");
    server::setContentHost("http://127.0.0.1:8080");
    // The setting wins over the variable. The key expected here is the default one, so
    // AH_CONTENT_API_KEY must not be set in the environment the tests run in.
    EXPECT_EQ(server::contentUrl("/api/app_open", "com.zoleb.asmaulhusna"),
              "http://127.0.0.1:8080/api/app_open?key=5ea533ea91c55f34e2706ec6f60226c2&platform=android"
              "&package=com.zoleb.asmaulhusna");
    // An empty setting means no setting: the host falls back to the variable instead of becoming
    // empty.
    server::setContentHost("");
    EXPECT_EQ(server::contentHost(), "http://127.0.0.1:9");
    // An empty package name keeps its parameter, with nothing after the equals sign.
    EXPECT_EQ(server::contentUrl("/api/app_install", ""),
              "http://127.0.0.1:9/api/app_install?key=5ea533ea91c55f34e2706ec6f60226c2&platform=android&package=");
}

TEST(ServerSettings, TheCrossPromotionHostComesFromTheSettingThenTheEnvironmentThenTheStudio) {
    ::unsetenv("AH_CROSS_ADS_HOST");
    // The variable is removed before this first use, so a value inherited from the developer's
    // shell cannot hide the built-in default.
    EXPECT_EQ(server::crossAdsHost(), "https://cross.zolebstudio.com");
    server::setCrossAdsHost("http://127.0.0.1:8081");
    EXPECT_EQ(server::crossAdsHost(), "http://127.0.0.1:8081");
}

TEST(ServerSettings, TheCrossPromotionHostIsReadFromItsVariable) {
    ::setenv("AH_CROSS_ADS_HOST", "http://127.0.0.1:9", 1);
    EXPECT_EQ(server::crossAdsHost(), "http://127.0.0.1:9");
    // Clearing the setting leads back to the variable, not on to the built-in host.
    server::setCrossAdsHost("");
    EXPECT_EQ(server::crossAdsHost(), "http://127.0.0.1:9");
}

TEST(ServerSettings, TheApiKeyComesFromTheSettingThenTheEnvironment) {
    ::setenv("AH_CONTENT_HOST", "http://127.0.0.1:9", 1);
    ::setenv("AH_CONTENT_API_KEY", "00112233445566778899aabbccddeeff", 1);
    // The variable's key takes the place of the default in the query. The host is set as well so
    // that the whole URL can be compared.
    EXPECT_EQ(server::contentUrl("/api/app_open", "p"),
              "http://127.0.0.1:9/api/app_open?key=00112233445566778899aabbccddeeff&platform=android&package=p");
    server::setContentApiKey("ffeeddccbbaa99887766554433221100");
    EXPECT_EQ(server::contentApiKey(), "ffeeddccbbaa99887766554433221100");
    // As with the hosts, an empty key removes the setting and uncovers the variable's value.
    server::setContentApiKey("");
    EXPECT_EQ(server::contentApiKey(), "00112233445566778899aabbccddeeff");
}

// The key goes into the pings' query: only 32 lowercase hexadecimal digits are taken.
TEST(ServerSettings, AKeyOfOtherTextIsRefused) {
    ::setenv("AH_CONTENT_API_KEY", "5ea533ea91c55f34e2706ec6f60226c2&package=x", 1);
    // The variable starts with 32 good digits but goes on with another parameter. The text after
    // them must not reach the query, and the key that comes back equals the default.
    EXPECT_EQ(server::contentApiKey(), "5ea533ea91c55f34e2706ec6f60226c2");
    // In order: uppercase digits, 31 digits, 33 digits, then 32 characters spoiled by a "g", by a
    // space and by an "&".
    for (const char* refused : {"5E2F90AB4C7D13E86F0A9B24D71C3E58", "5e2f90ab4c7d13e86f0a9b24d71c3e5",
                                "5ea533ea91c55f34e2706ec6f60226c20", "5e2f90ab4c7d13e86f0a9b24d71c3e5g",
                                "5e2f90ab4c7d13e8 f0a9b24d71c3e58", "5e2f90ab4c7d13e86f0a9b24d71c3e&x"}) {
        server::setContentApiKey(refused);
        // A refused setting counts as none, and the variable was refused too, so the default
        // answers each time.
        EXPECT_EQ(server::contentApiKey(), "5ea533ea91c55f34e2706ec6f60226c2") << refused;
    }
}

}  // namespace
