// The content server's address: a setting, else the environment, else the built-in host.
#include "shell/ServerSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(ServerSettings, TheHostComesFromTheSettingThenTheEnvironment) {
    // Read once, at the first use (each test runs in a process of its own).
    ::setenv("AH_CONTENT_HOST", "http://127.0.0.1:9", 1);
    EXPECT_EQ(server::contentHost(), "http://127.0.0.1:9");
    server::setContentHost("http://127.0.0.1:8080");
    EXPECT_EQ(server::contentUrl("/api/app_open", "com.zoleb.asmaulhusna"),
              "http://127.0.0.1:8080/api/app_open?key=5e2f90ab4c7d13e86f0a9b24d71c3e58&platform=android"
              "&package=com.zoleb.asmaulhusna");
    server::setContentHost("");
    EXPECT_EQ(server::contentHost(), "http://127.0.0.1:9");
    EXPECT_EQ(server::contentUrl("/api/app_install", ""),
              "http://127.0.0.1:9/api/app_install?key=5e2f90ab4c7d13e86f0a9b24d71c3e58&platform=android&package=");
}

TEST(ServerSettings, TheCrossPromotionHostComesFromTheSettingThenTheEnvironmentThenTheStudio) {
    ::unsetenv("AH_CROSS_ADS_HOST");
    EXPECT_EQ(server::crossAdsHost(), "https://cross.zolebstudio.com");
    server::setCrossAdsHost("http://127.0.0.1:8081");
    EXPECT_EQ(server::crossAdsHost(), "http://127.0.0.1:8081");
}

TEST(ServerSettings, TheCrossPromotionHostIsReadFromItsVariable) {
    ::setenv("AH_CROSS_ADS_HOST", "http://127.0.0.1:9", 1);
    EXPECT_EQ(server::crossAdsHost(), "http://127.0.0.1:9");
    server::setCrossAdsHost("");
    EXPECT_EQ(server::crossAdsHost(), "http://127.0.0.1:9");
}

}  // namespace
