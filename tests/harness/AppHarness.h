#pragma once
// The app boot for screen tests, on top of ScreenTest: the VM with the recording host, the app's
// library loaded into it (its start hook makes the AppShell), then launch finished in a window of
// launchFrame() pixels. The test binary links the same libasmaulhusna.so the VM loads, so there is
// one copy of every static. One process per test: the VM starts once per process. AppHostTest is the
// same host without a launch, for tests of the app's own classes.

#include <functional>
#include <string>
#include <vector>

#include "Harness.h"
#include "engine/scene/Scene.h"
#include "RecordingHost.h"
#include "support/AppReset.h"

namespace harness {

class AppScreenTest : public ScreenTest {
public:
    // Host calls received since the last take, oldest first.
    static std::vector<recording::HostCall> takeHostCalls() { return recording::takeCalls(); }
    // "CreativeWrapper.getPackageName()Ljava/lang/String;" style lines, arguments after spaces.
    static std::vector<std::string> describe(const std::vector<recording::HostCall>& calls);
    // describe() of the calls since the last take.
    static std::vector<std::string> takeDescribedCalls() { return describe(takeHostCalls()); }
    // The described calls to one host class ("FirebaseWrapper") since the last take; the others go too.
    static std::vector<std::string> takeHostCallsTo(const std::string& className);

    // Puts a screen up as if the road to it had been walked: the texture packs the splash loads, then
    // the scene the factory builds (SceneMenu::scene) replaces the running one without a transition
    // and one frame runs, so it is on screen.
    void openScreen(const std::function<engine::ScenePtr()>& factory);
    // now() when the last openScreen built its screen: the screen's own t = 0.
    double openedAt() const { return openedAt_; }
    // Advances until t seconds after openedAt().
    void until(double t) { advanceTo(openedAt_ + t); }
    // When the sound's plays started, measured from openedAt().
    std::vector<double> startsSinceOpening(const std::string& name) const { return startsOf(name, openedAt_); }

protected:
    // The window the launch makes; override for other windows.
    virtual engine::Size launchFrame() const { return {1366, 768}; }
    // Runs after the host is up and before launch: script answers, store settings.
    virtual void beforeLaunch() {}
    void bootApp() override;
    // The engine's reset, then the app's statics back to their start values.
    void TearDown() override;

private:
    double openedAt_ = 0;
};

// A test of the app's own classes against the recording host, with no launch and no screen: the
// app's statics reset around it, the VM with the app library up, the recording emptied.
class AppHostTest : public testutil::AppTest {
protected:
    void SetUp() override;
    // Runs before the host starts (and after the reset): the settings folder and the like.
    virtual void beforeHost() {}
    // The host calls that operation makes, as AppScreenTest::describe writes them.
    static std::vector<std::string> callsOf(const std::function<void()>& operation);
};

}  // namespace harness
