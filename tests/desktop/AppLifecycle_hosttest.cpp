/*
 * Stops and restarts the desktop app by two routes, the host's pause and resume reports and the
 * direct background and foreground calls, and checks the effect on the Director. The stopped flag
 * alone does not count as proof: clockRuns() also steps a second of frames and compares the
 * animation time. A last test needs no running app and looks only at the paths found for the host
 * jar and the app library.
 */
#include "AppLifecycle.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "AppHarness.h"
#include "engine/director/Director.h"

namespace {

class RunnerLifecycle : public harness::AppScreenTest {
protected:
    static engine::Director& director() { return engine::Director::instance(); }

    // Whether the app's clock moves over one second of frames.
    bool clockRuns() {
        const double before = director().animationTime();
        advance(1.0);
        return director().animationTime() > before;
    }
};

TEST_F(RunnerLifecycle, FocusLossAndGainReachTheAppThroughTheWrapperNatives) {
    advance(0.5);
    ASSERT_TRUE(clockRuns());

    desktop::reportHostPaused();
    // The native posts its work to the main thread: the next frame runs it.
    frame();
    EXPECT_TRUE(director().isAnimationStopped());
    EXPECT_FALSE(clockRuns());

    desktop::reportHostResumed();
    frame();
    EXPECT_FALSE(director().isAnimationStopped());
    EXPECT_TRUE(clockRuns());
}

TEST_F(RunnerLifecycle, MinimiseAndRestoreAreTheApplicationsBackgroundAndForeground) {
    advance(0.5);
    // No frame() follows, unlike after the host's report: the flag is read at once, so this call
    // must take effect before it returns.
    desktop::enterBackground();
    EXPECT_TRUE(director().isAnimationStopped());
    EXPECT_FALSE(clockRuns());

    desktop::enterForeground();
    EXPECT_FALSE(director().isAnimationStopped());
    EXPECT_TRUE(clockRuns());
}

TEST(RunnerPaths, HostJarAndAppLibraryAreFilesThatExist) {
    const desktop::AppPaths paths = desktop::findAppPaths();
    EXPECT_TRUE(std::filesystem::is_regular_file(paths.hostJar)) << paths.hostJar;
    EXPECT_TRUE(std::filesystem::is_regular_file(paths.appLibrary)) << paths.appLibrary;
    EXPECT_EQ(std::filesystem::path(paths.appLibrary).filename(), "libasmaulhusna.so");
    EXPECT_EQ(std::filesystem::path(paths.hostJar).filename(), "asmaulhusna-host.jar");
}

}  // namespace
