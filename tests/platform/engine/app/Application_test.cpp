// The engine's application frame: registration, the launch sequence, and the device facts it answers.
#include "engine/app/Application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "support/EngineReset.h"

namespace {

using ::testing::ElementsAre;

// Records the hooks that launch() calls, each with whether the director had a view at that moment,
// so a test can check their order as a list of strings. Constructing an app registers it as the
// current instance and destroying it clears that, so each test holds its own local one. The
// remaining tests set a value through the app or its static setters and read it back from the app
// or the director.
class RecordingApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        steps.push_back(engine::Director::instance().getOpenGLView() ? "launched with a view" : "launched bare");
        return result;
    }
    void initGLContextAttrs() override {
        steps.push_back(engine::Director::instance().getOpenGLView() ? "attrs with a view" : "attrs before the view");
    }
    std::vector<std::string> steps;
    bool result = true;
};

// Each test needs fresh engine state: the default frame size and version are expected here
// although other tests change both.
class ApplicationTest : public testutil::EngineTest {};

TEST_F(ApplicationTest, TheInstanceIsRegisteredForItsLifetime) {
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
    // With no app registered there is nothing to launch, and the answer is false.
    EXPECT_FALSE(engine::Application::launch());
    {
        RecordingApp app;
        EXPECT_EQ(engine::Application::getInstance(), &app);
    }
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
}

TEST_F(ApplicationTest, LaunchAsksTheAttributesThenMakesTheViewThenSignals) {
    RecordingApp app;
    // Must come before launch(), which makes the view at this size.
    engine::Application::setLaunchFrameSize({1024, 600});
    EXPECT_TRUE(engine::Application::launch());
    // Context attributes only count when the context is created, so they have to be asked for
    // before the view exists.
    EXPECT_THAT(app.steps, ElementsAre("attrs before the view", "launched with a view"));
    engine::GLView* view = engine::Director::instance().getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getFrameSize(), engine::Size(1024, 600));

    // The launch hands back what the app answered.
    app.result = false;
    EXPECT_FALSE(engine::Application::launch());
}

TEST_F(ApplicationTest, LaunchKeepsAViewThatExists) {
    RecordingApp app;
    auto view = engine::GLView::create("runner", {800, 600});
    engine::Director::instance().setOpenGLView(view);
    EXPECT_TRUE(engine::Application::launch());
    EXPECT_EQ(engine::Director::instance().getOpenGLView(), view.get());
    EXPECT_THAT(app.steps, ElementsAre("attrs with a view", "launched with a view"));
}

TEST_F(ApplicationTest, TheDefaultFrameIs1366By768) {
    RecordingApp app;
    EXPECT_TRUE(engine::Application::launch());
    EXPECT_EQ(engine::Director::instance().getOpenGLView()->getFrameSize(), engine::Size(1366, 768));
}

TEST_F(ApplicationTest, VersionIsSettable) {
    RecordingApp app;
    EXPECT_EQ(app.getVersion(), "1.0");
    engine::Application::setVersion("2.4.1");
    EXPECT_EQ(app.getVersion(), "2.4.1");
}

TEST_F(ApplicationTest, FrameIntervalIsTheDirectors) {
    RecordingApp app;
    app.setAnimationInterval(1.0f / 30.0f);
    // The float 1/30 widens to 0.033333335, not the double's 0.033333333, so the expected value
    // needs the same cast.
    EXPECT_DOUBLE_EQ(engine::Director::instance().getAnimationInterval(), static_cast<double>(1.0f / 30.0f));
}

TEST_F(ApplicationTest, OpenURLGoesToTheHookWhenOneIsSet) {
    RecordingApp app;
    std::vector<std::string> opened;
    engine::Application::setOpenURLHook([&](const std::string& url) {
        opened.push_back(url);
        // The hook's answer becomes openURL's result.
        return false;
    });
    // Characters a shell would act on reach the browser unchanged.
    EXPECT_FALSE(app.openURL("https://127.0.0.1/a?b=1&c=$(x);d"));
    EXPECT_THAT(opened, ElementsAre("https://127.0.0.1/a?b=1&c=$(x);d"));
}

// A null member means the variable is unset.
struct LocaleCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* code;
};

TEST_F(ApplicationTest, LanguageCodeComesFromTheLocale) {
    RecordingApp app;
    // LC_ALL wins over LC_MESSAGES, which wins over LANG; the code is the part before the
    // underscore. "C" or no variable at all gives "en".
    const std::vector<LocaleCase> cases = {
        {nullptr, nullptr, "id_ID.UTF-8", "id"},
        {nullptr, "fr_FR", "id_ID.UTF-8", "fr"},
        {"de_DE.UTF-8", "fr_FR", "id_ID", "de"},
        {nullptr, nullptr, "C", "en"},
        {nullptr, nullptr, nullptr, "en"},
        {"", nullptr, "pt_BR", "pt"},
    };
    auto put = [](const char* name, const char* value) {
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    };
    for (const auto& c : cases) {
        put("LC_ALL", c.lcAll);
        put("LC_MESSAGES", c.lcMessages);
        put("LANG", c.lang);
        EXPECT_EQ(app.getCurrentLanguageCode(), c.code) << (c.lang ? c.lang : "(no LANG)");
    }
    // LANG is still pt_BR from the last row, so "ja" shows that a set code beats the locale.
    engine::Application::setLanguageCode("ja");
    EXPECT_EQ(app.getCurrentLanguageCode(), "ja");
}

}  // namespace
