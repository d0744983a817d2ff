#include "AppHarness.h"

#include <cstdio>

#include "engine/app/Application.h"
#include "engine/director/Director.h"
#include "engine/storage/UserDefault.h"
#include "jni/VirtualMachine.h"
#include "screens/ServerSettings.h"
#include "toolkit/ZolebRes.h"

namespace harness {

namespace {
// A closed port on this machine.
constexpr const char* kNoServer = "http://127.0.0.1:9";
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

void AppScreenTest::bootApp() {
    ASSERT_TRUE(recording::startRecordingHost()) << "no VM with the recording host";
    static bool loaded = false;
    // The load runs the start hook once per process, which makes the AppShell.
    if (!loaded) loaded = jni::loadLibrary(AH_APP_LIBRARY);
    ASSERT_TRUE(loaded) << "the VM could not load " << AH_APP_LIBRARY;
    ASSERT_NE(engine::Application::getInstance(), nullptr) << "the start hook made no application";
    recording::reset();
    // Settings come from this test's fresh writable folder.
    engine::UserDefault::instance().reloadForTests();
    // Every host is a closed port on this machine unless the test serves it itself.
    server::setContentHost(kNoServer);
    server::setNativeAdHost(kNoServer);
    server::setIpLookupHost(kNoServer);
    server::setAppsHost(kNoServer);
    server::setStoreHost(kNoServer);
    beforeLaunch();
    engine::Application::setLaunchFrameSize(launchFrame());
    ASSERT_TRUE(engine::Application::launch());
    // The first scene is run on the next frame.
    frame();
}

void AppScreenTest::loadTexturePacks() {
    for (int i = 0; i < 6; ++i) {
        char pack[32];
        std::snprintf(pack, sizeof pack, "YomkapAsmaulHusna-%d", i);
        ZolebRes::loadTexturePack(pack);
    }
}

void AppScreenTest::openScreen(engine::ScenePtr scene) {
    engine::Director::instance().replaceScene(std::move(scene));
    frame();
}

}  // namespace harness
