#pragma once
// The app boot for screen tests, on top of ScreenTest: the VM with the recording host, the app's
// library loaded into it (its start hook makes the AppShell), then launch finished in a window of
// launchFrame() pixels. The test binary links the same libasmaulhusna.so the VM loads, so there is
// one copy of every static. One process per test: the VM starts once per process.

#include <functional>
#include <string>
#include <vector>

#include "Harness.h"
#include "engine/scene/Scene.h"
#include "RecordingHost.h"

namespace harness {

class AppScreenTest : public ScreenTest {
public:
    // Host calls received since the last take, oldest first.
    static std::vector<recording::HostCall> takeHostCalls() { return recording::takeCalls(); }
    // "CreativeWrapper.getPackageName()Ljava/lang/String;" style lines, arguments after spaces.
    static std::vector<std::string> describe(const std::vector<recording::HostCall>& calls);

    // Loads the six texture packs as the splash does, builds a scene with the factory (a screen's
    // scene()) and puts it up in place of the running one without a transition; returns once it runs,
    // one frame later. For tests of a screen on its own.
    void openScreen(const std::function<engine::ScenePtr()>& makeScene);

protected:
    // The window the launch makes; override for other windows.
    virtual engine::Size launchFrame() const { return {1366, 768}; }
    // Runs after the host is up and before launch: script answers, store settings.
    virtual void beforeLaunch() {}
    void bootApp() override;
};

}  // namespace harness
