#include "AppHarness.h"

#include <cstdio>

#include "engine/app/Application.h"
#include "engine/director/Director.h"
#include "engine/storage/UserDefault.h"
#include "shell/ServerSettings.h"
#include "support/AppReset.h"
#include "support/HostTestSupport.h"
#include "toolkit/ZolebRes.h"

namespace harness {

namespace {
constexpr const char* kNoServer = "http://127.0.0.1:9";
// The splash loads "YomkapAsmaulHusna-0" to "-5".
constexpr int kTexturePackCount = 6;
}  // namespace

std::vector<std::string> AppScreenTest::describe(const std::vector<recording::HostCall>& calls) {
    std::vector<std::string> out;
    for (const auto& c : calls) {
        std::string line = c.classPath.substr(c.classPath.rfind('/') + 1) + "." + c.method + c.signature;
        for (const auto& a : c.args) line += " " + a;
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> AppScreenTest::takeHostCallsTo(const std::string& className) {
    std::vector<std::string> out;
    for (std::string& line : describe(takeHostCalls()))
        if (line.rfind(className + ".", 0) == 0) out.push_back(std::move(line));
    return out;
}

void AppHostTest::SetUp() {
    AppTest::SetUp();
    beforeHost();
    ASSERT_TRUE(apptest::startHostWithApp());
    recording::reset();
}

std::vector<std::string> AppHostTest::callsOf(const std::function<void()>& operation) {
    (void)recording::takeCalls();
    operation();
    return AppScreenTest::describe(recording::takeCalls());
}

void AppScreenTest::openScreen(const std::function<engine::ScenePtr()>& factory) {
    for (int i = 0; i < kTexturePackCount; ++i) {
        char pack[64];
        std::snprintf(pack, sizeof pack, "YomkapAsmaulHusna-%d", i);
        ZolebRes::loadTexturePack(pack);
    }
    openedAt_ = now();
    engine::Director::instance().replaceScene(factory());
    frame();
}

void AppScreenTest::bootApp() {
    // The app's statics as a fresh process has them (ScreenTest::SetUp reset the engine).
    testutil::resetAppStatics();
    // The load runs the start hook once per process, which makes the AppShell.
    ASSERT_TRUE(apptest::startHostWithApp()) << "no VM with the recording host and the app library";
    ASSERT_NE(engine::Application::getInstance(), nullptr) << "the start hook made no application";
    recording::reset();
    // Settings come from this test's fresh writable folder.
    engine::UserDefault::instance().reload();
    // Every host is a closed port on this machine unless the test serves it itself.
    server::setContentHost(kNoServer);
    server::setNativeAdHost(kNoServer);
    server::setIpLookupHost(kNoServer);
    server::setAppsHost(kNoServer);
    server::setStoreHost(kNoServer);
    server::setCrossAdsHost(kNoServer);
    beforeLaunch();
    engine::Application::setLaunchFrameSize(launchFrame());
    ASSERT_TRUE(engine::Application::launch());
    // The first scene is run on the next frame.
    frame();
}

void AppScreenTest::TearDown() {
    ScreenTest::TearDown();
    testutil::resetAppStatics();
}

}  // namespace harness
