// AppShell without a host VM: the design frame and play area a window gets, the start-up order, the
// GL attributes and the two pause paths against the audio manager.
#include "shell/AppShell.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/util/MessageBox.h"
#include "promotion/NativeAds.h"
#include "screens/SceneSplash.h"
#include "shell/CreativeWrapperListener.h"
#include "support/AppReset.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebUserData.h"

namespace {

class AppShellTest : public testutil::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        engine::FileUtils::instance().setWritablePath(folder.path());
    }
    // Index of the first log line containing text, or -1.
    int lineOf(const std::string& text) {
        const auto lines = log.taggedLines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
    void launchIn(engine::Size framePixels) {
        engine::Application::setLaunchFrameSize(framePixels);
        ASSERT_TRUE(engine::Application::launch());
        engine::Director::instance().mainLoop(0, true);
    }

    testutil::LogCapture log;
    testutil::TempFolder folder;
    AppShell shell;
};

// --- design frame and play area ---

struct WindowCase {
    engine::Size frame;  // pixels
    engine::ResolutionPolicy policy;
    engine::Size winSize;
    float relativeX;
};

TEST_F(AppShellTest, WindowWidthPicksThePolicyAndThePlayAreaOffset) {
    using engine::ResolutionPolicy;
    const std::vector<WindowCase> cases = {
        {{1024, 768}, ResolutionPolicy::FixedHeight, {1024, 768}, 0},
        {{1366, 768}, ResolutionPolicy::FixedHeight, {1366, 768}, 171},
        {{1367, 768}, ResolutionPolicy::ShowAll, {1366, 768}, 171},
        {{2400, 768}, ResolutionPolicy::ShowAll, {1366, 768}, 171},
        {{960, 768}, ResolutionPolicy::FixedHeight, {960, 768}, -32},
        // 1080 pixels high: 1.40625 pixels per design unit, so 1920 pixels are 1365.33 design units.
        {{1920, 1080}, ResolutionPolicy::FixedHeight, {1920.f / 1.40625f, 768}, (1920.f / 1.40625f - 1024) / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame.width) + " x " + std::to_string(c.frame.height));
        engine::Director::instance().restart();
        launchIn(c.frame);
        engine::GLView* view = engine::Director::instance().getOpenGLView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getResolutionPolicy(), c.policy);
        EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(1366, 768));
        EXPECT_NEAR(GlobalVar::winSize.width, c.winSize.width, 0.01);
        EXPECT_NEAR(GlobalVar::winSize.height, c.winSize.height, 0.01);
        EXPECT_NEAR(GlobalVar::relativeSize.width, c.relativeX, 0.01);
        EXPECT_FLOAT_EQ(GlobalVar::relativeSize.height, 0);
    }
    // The 1080p case, to the digits a screen would use.
    EXPECT_NEAR(GlobalVar::relativeSize.width, 170.67, 0.005);
}

TEST_F(AppShellTest, LaunchSetsTheEngineUp) {
    engine::Director::instance().setDisplayStats(true);
    engine::Director::instance().setAnimationInterval(0.5);
    launchIn({1366, 768});
    auto& director = engine::Director::instance();
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), static_cast<double>(1.0f / 60.0f));
    EXPECT_NEAR(director.getAnimationInterval(), 0.016666668, 1e-9);
}

TEST_F(AppShellTest, AMissingViewIsMadeWithTheAppTitle) {
    ASSERT_EQ(engine::Director::instance().getOpenGLView(), nullptr);
    ASSERT_TRUE(shell.applicationDidFinishLaunching());
    engine::GLView* view = engine::Director::instance().getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->title(), "YomkapAsmaulHusna");
}

TEST_F(AppShellTest, GLAttributesAre8888With24Depth8Stencil) {
    engine::GLView::setGLContextAttrs({1, 1, 1, 1, 1, 1});
    shell.initGLContextAttrs();
    const engine::GLContextAttrs a = engine::GLView::getGLContextAttrs();
    EXPECT_EQ((std::vector<int>{a.redBits, a.greenBits, a.blueBits, a.alphaBits, a.depthBits, a.stencilBits}),
              (std::vector<int>{8, 8, 8, 8, 24, 8}));
}

// --- start-up order ---

TEST_F(AppShellTest, TheSplashIsBuiltAfterEveryStartUpStepAndSeesTheirResults) {
    engine::UserDefault::instance().setIntegerForKey("USER_LANG", 1);
    launchIn({1366, 768});

    // Steps 6 and 8 leave their lines in this order. The splash's first host call, its screen view's
    // parameter, finds no host here and leaves the lookup's error line, which must come after.
    const std::vector<std::string> steps = {
        "ZolebCrossAds: initWithPackageName",
        "FeedbackSystem: init",
        "addParameter",
    };
    int previous = -1;
    for (const auto& step : steps) {
        const int at = lineOf(step);
        EXPECT_GT(at, previous) << step;
        previous = at;
    }

    auto* scene = engine::Director::instance().getRunningScene();
    ASSERT_NE(scene, nullptr);
    auto* splash = dynamic_cast<SceneSplash*>(scene->getChildByTag(1));
    ASSERT_NE(splash, nullptr);
    // The play area is 171 in on a 1366-wide window: the bar and its text sit at its middle, 171 + 512.
    EXPECT_FLOAT_EQ(splash->statusLabel->getPositionX(), 683);
    EXPECT_FLOAT_EQ(splash->loadingPanel->getPositionX(), 683);
    // The white ground covers the window.
    bool ground = false;
    for (const auto& child : splash->getChildren()) {
        auto* colour = dynamic_cast<engine::LayerColor*>(child.get());
        if (colour && child->getLocalZOrder() == -1 && colour->getColor() == engine::Color3B(255, 255, 255))
            ground = ground || child->getContentSize() == engine::Size(1366, 768);
    }
    EXPECT_TRUE(ground);
    EXPECT_EQ(GlobalVar::language, 1);
    // The scrambled store was usable while the splash was built: its bookkeeping is stored.
    EXPECT_EQ(ZolebUserData::LoadIntData("FORCE_UNZIP", 0), 13);
    EXPECT_LT(lineOf("the scrambled store is not ready"), 0);
    // Step 13: the native-ad client, offline until an ad arrives, answers with the house ad.
    EXPECT_TRUE(NativeAds::isOfflineMode());
    EXPECT_EQ(NativeAds::getAdvertiserName(), "Yomkap Wudhu");
    EXPECT_EQ(NativeAds::getTitle(), "Bersama Yomkap Belajar Wudhu");
    EXPECT_EQ(NativeAds::getUrl(), "http://play.google.com/store/apps/details?id=dod.izivavoduda.rerovevorar");
}

// --- the host's file-copied notice (the pause paths are in AppStart_hosttest.cpp, with real sounds) ---

TEST_F(AppShellTest, FileCopiedShowsThePathAsItIs) {
    std::vector<std::pair<std::string, std::string>> boxes;
    engine::setMessageBoxHandler([&](const std::string& m, const std::string& t) { boxes.emplace_back(m, t); });
    for (const std::string path : {"a%sb", "", "/sdcard/Brenquidaval-202415-345.png"}) {
        boxes.clear();
        CreativeWrapperListener::onCopyFileToSDSuccess(path);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].first, path);
        EXPECT_EQ(boxes[0].second, "Screenshot Captured");
    }
    engine::setMessageBoxHandler(nullptr);
}

TEST_F(AppShellTest, TheShellIsTheSharedApplication) {
    EXPECT_NE(engine::Application::getInstance(), nullptr);
}

}  // namespace
