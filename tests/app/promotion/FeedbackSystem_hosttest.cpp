// The prompt rules: which prompt a launch count and the stored answers call for, the launch count and
// orientation taken at start-up, the own prompt, and the remote test configuration against a local
// server.
#include "promotion/FeedbackSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/storage/UserDefault.h"
#include "support/LocalServer.h"
#include "screens/SceneMenu.h"
#include "toolkit/GlobalVar.h"

namespace {

// The class the recording host is told to answer for; the configuration tests use it to supply the
// package name.
const std::string kWrapper = "com/revivuzurez/wrapper/CreativeWrapper";
// Serves both as the host's getPackageName answer and as ACTIVE_PACKAGE in the served files, so
// the two match unless a case makes them differ on purpose.
const std::string kPackage = "com.revivuzurez.asmaulhusna";

// Tests arrange and check through the same instance the app code uses, so a value written here is
// what the next call into FeedbackSystem reads.
engine::UserDefault& store() { return engine::UserDefault::instance(); }

// --- the rules ---

class FeedbackRulesTest : public harness::AppScreenTest {};

// Each row sets all four inputs and asks once. Together the rows pin the order of the checks: a
// prompt shown in this run silences everything, then the count must be a multiple of five, then a
// missing rating wins over a missing share.
TEST_F(FeedbackRulesTest, TheLaunchCountTheRunsFlagAndTheAnswersNameThePrompt) {
    using F = FeedbackSystem;
    struct Case {
        int usage;
        bool shownThisRun;
        bool review;
        bool share;
        F::FeedbackType type;
    };
    // At count 10, no answers give the rating, a stored rating gives the share prompt, and both
    // stored give none. At 15 a stored share doesn't hold back the rating. Count 0 is a multiple
    // of five too, so it prompts, while 9 and 11 pin the neighbours of 10.
    const Case cases[] = {
        {1, false, false, false, F::FEEDBACK_NONE},    {2, false, false, false, F::FEEDBACK_NONE},
        {3, false, false, false, F::FEEDBACK_NONE},    {4, false, false, false, F::FEEDBACK_NONE},
        {5, false, false, false, F::FEEDBACK_REVIEW},  {5, true, false, false, F::FEEDBACK_NONE},
        {6, false, false, false, F::FEEDBACK_NONE},    {9, false, true, false, F::FEEDBACK_NONE},
        {10, false, false, false, F::FEEDBACK_REVIEW}, {10, false, true, false, F::FEEDBACK_SHARE},
        {10, true, true, false, F::FEEDBACK_NONE},     {10, false, true, true, F::FEEDBACK_NONE},
        {15, false, false, true, F::FEEDBACK_REVIEW},  {20, false, true, true, F::FEEDBACK_NONE},
        {0, false, false, false, F::FEEDBACK_REVIEW},  {11, false, true, false, F::FEEDBACK_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "USAGE " << c.usage << ", shown " << c.shownThisRun << ", review "
                                        << c.review << ", share " << c.share);
        // All keys are written for every row, false ones included, because the store keeps its
        // values from row to row and a skipped key would carry over the previous row's answer.
        store().setIntegerForKey("USAGE", c.usage);
        store().setBoolForKey("review", c.review);
        store().setBoolForKey("share", c.share);
        F::INFO_SHOWED = c.shownThisRun;
        EXPECT_EQ(F::getCurrentFeedbackType(), c.type);
        // The default of -1 is no row's count, so a removed key fails here as surely as a changed
        // one.
        EXPECT_EQ(store().getIntegerForKey("USAGE", -1), c.usage) << "asking changes nothing";
    }
}

// The hasKey check proves the key is really absent, which the table above can't cover because it
// stores an explicit false.
TEST_F(FeedbackRulesTest, WithoutStoredAnswersTheRatingIsAskedFirst) {
    store().setIntegerForKey("USAGE", 5);
    EXPECT_FALSE(store().hasKey("review"));
    EXPECT_EQ(FeedbackSystem::getCurrentFeedbackType(), FeedbackSystem::FEEDBACK_REVIEW);
}

// --- start-up ---

struct LaunchCase {
    engine::Size window;  // pixels
    int storedUsage;      // -1: no "USAGE" stored yet
    int orientation;      // after the launch, from 1 before it
    int usage;            // after the launch
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the parameter in its
// output, in place of a dump of the struct's bytes.
void PrintTo(const LaunchCase& c, std::ostream* out) { *out << c.window.width << "x" << c.window.height; }

class FeedbackLaunchTest : public harness::AppScreenTest, public ::testing::WithParamInterface<LaunchCase> {
protected:
    engine::Size launchFrame() const override { return GetParam().window; }
    // The stored count and the orientation have to be in place before the app boots, since the
    // launch itself is what the test observes.
    void beforeLaunch() override {
        // A negative value leaves the key absent, which makes that case a first launch.
        if (GetParam().storedUsage >= 0) store().setIntegerForKey("USAGE", GetParam().storedUsage);
        // Portrait before the launch, so a square window shows that it keeps what it finds.
        FeedbackSystem::orientation = 1;
    }
};

// The launch has already happened in the fixture by the time this body runs, so only its results
// are checked.
TEST_P(FeedbackLaunchTest, CountsTheLaunchAndTakesTheOrientationFromTheWindow) {
    EXPECT_EQ(store().getIntegerForKey("USAGE", -1), GetParam().usage);
    EXPECT_EQ(FeedbackSystem::orientation, GetParam().orientation);
}

// A wide window turns the orientation from 1 to 0, a tall one gives 1, and the square one keeps
// the 1 set before launch. The count goes from absent to 1, from 4 to 5 and from 9 to 10.
INSTANTIATE_TEST_SUITE_P(Windows, FeedbackLaunchTest,
                         ::testing::Values(LaunchCase{{1366, 768}, -1, 0, 1}, LaunchCase{{768, 1366}, 4, 1, 5},
                                           LaunchCase{{900, 900}, 9, 1, 10}));

// --- the own prompt (no caller in the app) ---

class OwnPromptTest : public harness::AppScreenTest {
protected:
    // The host calls made while the menu opens are dropped at the end, so that later checks see
    // only what the prompt causes.
    void SetUp() override {
        harness::AppScreenTest::SetUp();
        openScreen([] { return SceneMenu::scene(); });
        advance(1.0);
        (void)takeHostCalls();
    }
    engine::Layer* layer() const { return dynamic_cast<engine::Layer*>(screen()); }
    // Null when no panel is in the scene, which the tests use as the sign that the prompt is
    // absent or has been removed.
    engine::Node* panel() const { return findByFrame("PanelDialog.png"); }
    // Counts every touch sound recorded so far, so a test has to compare it with a count taken
    // before the tap.
    size_t touches() const {
        return std::count_if(sounds().begin(), sounds().end(),
                             [](const harness::SoundRecord& s) { return s.name.find("sfx/touch.ogg") != std::string::npos; });
    }
    // Takes the recorded calls as it reads them, so a second use returns only what came after the
    // first. Order is kept, and a logged event appears under its event name: an event "review"
    // followed by showRate reads as {"review", "showRate"}. The menu's own "scene_menu" event is
    // left out.
    std::vector<std::string> wrapperCalls() {
        std::vector<std::string> out;
        for (const auto& c : takeHostCalls())
            if (c.method == "showRate" || c.method == "shareText" || (c.method == "logEvent" && c.args.at(0) != "scene_menu"))
                out.push_back(c.method == "logEvent" ? c.args.at(0) : c.method);
        return out;
    }
};

// Plain integers are cast so that values such as -1 can be passed too. Each must be refused
// without leaving the shown flag set or a panel behind.
TEST_F(OwnPromptTest, ShowsNothingForTypesOtherThanRatingAndSharing) {
    for (const int type : {0, 1, 4, -1}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(FeedbackSystem::showFeedbackByType(layer(), static_cast<FeedbackSystem::FeedbackType>(type)));
        EXPECT_FALSE(FeedbackSystem::isFeedbackShown());
        EXPECT_EQ(panel(), nullptr);
    }
    // The current type at launch 1 is none.
    FeedbackSystem::showCurrentFeedback(layer());
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(OwnPromptTest, TheRatingPromptDropsInAndItsActionRatesCountsAndStores) {
    GlobalVar::setLanguage(GlobalVar::ENGLISH);
    int closed = 0;
    engine::Node* closedWith = nullptr;
    // The callback writes to locals by reference, so it may only run while this test's body is
    // still active.
    FeedbackSystem::setCloseCallback([&](engine::Node* sender) {
        ++closed;
        closedWith = sender;
    });
    ASSERT_TRUE(FeedbackSystem::showFeedbackByType(layer(), FeedbackSystem::FEEDBACK_REVIEW));
    EXPECT_TRUE(FeedbackSystem::isFeedbackShown());
    ASSERT_NE(panel(), nullptr);
    const engine::Size window = GlobalVar::winSize;
    EXPECT_NEAR(centreOf(*panel()).y, window.height * 1.5f, 0.5f) << "one window height above its place";
    // Long enough for the drop to end; the positions below hold only for the panel at rest.
    advance(0.7);
    EXPECT_NEAR(centreOf(*panel()).x, window.width / 2, 0.5f);
    EXPECT_NEAR(centreOf(*panel()).y, window.height / 2, 0.5f);
    for (const char* frame : {"DialogReview/KarakterReview.png", "DialogReview/EN_TitleReview.png",
                              "DialogReview/EN_TeksReview.png"})
        EXPECT_NE(findByFrame(panel(), frame), nullptr) << frame;
    // Landscape: the title 35 higher and the text 35 further right than their places on the panel.
    EXPECT_NEAR(centreOf(*findByFrame(panel(), "DialogReview/EN_TitleReview.png")).y, window.height / 2 + 180 + 35, 0.5f);
    EXPECT_NEAR(centreOf(*findByFrame(panel(), "DialogReview/EN_TeksReview.png")).x, window.width / 2 + 130 + 35, 0.5f);
    // These pointers don't keep the buttons alive. They stay usable after the tap only because the
    // panel lingers while it leaves, and must not be used once it is gone.
    auto* yes = findButton("ButtonReview.png");
    auto* no = findButton("DialogReview/EN_ButtonTidak.png");
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(no, nullptr);
    EXPECT_NEAR(centreOf(*yes).x, window.width / 2 + 125, 0.5f);
    EXPECT_NEAR(centreOf(*no).y, window.height / 2 - 180, 0.5f);
    EXPECT_FLOAT_EQ(yes->getScale(), 0.9f);
    expectNoAssetErrors();

    // The launch has already counted itself, so the test checks a rise of one and not a fixed
    // number.
    const int usage = store().getIntegerForKey("USAGE", 0);
    const size_t touchesBefore = touches();
    // One tap has to clear the shown flag, raise the count, store the rating, log the event, ask
    // the host for the rating page, play one sound and call back once.
    ASSERT_TRUE(tap("ButtonReview.png"));
    EXPECT_FALSE(FeedbackSystem::isFeedbackShown());
    EXPECT_EQ(store().getIntegerForKey("USAGE", 0), usage + 1);
    EXPECT_TRUE(store().getBoolForKey("review", false));
    EXPECT_THAT(wrapperCalls(), ::testing::ElementsAre("review", "showRate"));
    EXPECT_EQ(touches(), touchesBefore + 1);
    EXPECT_EQ(closed, 1);
    // The callback receives the running scene, not the button that was tapped.
    EXPECT_EQ(closedWith, engine::Director::instance().getRunningScene());

    // Answered: another tap or closeFeedback() adds nothing, and it is gone after its 0.75 s.
    tapAt(centreOf(*yes));
    // Closing has to be harmless when repeated: here while the panel is still leaving, and again
    // below after it has been removed. Without that, the count would rise twice for one answer.
    FeedbackSystem::closeFeedback();
    EXPECT_EQ(store().getIntegerForKey("USAGE", 0), usage + 1);
    EXPECT_TRUE(wrapperCalls().empty());
    EXPECT_EQ(closed, 1);
    advance(0.8);
    EXPECT_EQ(panel(), nullptr);
    FeedbackSystem::closeFeedback();
    EXPECT_EQ(closed, 1);
}

TEST_F(OwnPromptTest, TheSharePromptsNoCountsTheLaunchAndStoresNothing) {
    // Set before the prompt is built, because the prompt picks its scales from it: 0.8 here,
    // against the 0.9 of the rating button in landscape.
    FeedbackSystem::orientation = 1;
    ASSERT_TRUE(FeedbackSystem::showFeedbackByType(layer(), FeedbackSystem::FEEDBACK_SHARE));
    advance(0.7);
    ASSERT_NE(panel(), nullptr);
    for (const auto& child : panel()->getChildren()) EXPECT_FLOAT_EQ(child->getScale(), 0.8f) << "portrait";
    EXPECT_NE(findByFrame(panel(), "DialogReview/TitleBagikan.png"), nullptr);
    ASSERT_NE(findButton("DialogReview/ButtonBagikan.png"), nullptr);
    EXPECT_FLOAT_EQ(findButton("DialogReview/ButtonBagikan.png")->getScale(), 0.8f);

    const int usage = store().getIntegerForKey("USAGE", 0);
    FeedbackSystem::closeFeedback();  // the no button, as a tap
    EXPECT_FALSE(FeedbackSystem::isFeedbackShown());
    // Refusing still moves the count on. A refusal at 10 leaves 11, where the rules call for no
    // prompt, so the same question isn't due again at once.
    EXPECT_EQ(store().getIntegerForKey("USAGE", 0), usage + 1);
    // hasKey tells a key that was never written from a stored false, which reading the value could
    // not.
    EXPECT_FALSE(store().hasKey("share"));
    EXPECT_TRUE(wrapperCalls().empty());
    advance(0.8);
    EXPECT_EQ(panel(), nullptr);
    expectNoAssetErrors();
}

// --- the remote test configuration (no caller in the app) ---

class TestConfigTest : public harness::AppScreenTest {
protected:
    void SetUp() override {
        harness::AppScreenTest::SetUp();
        recording::answer(kWrapper, "getPackageName", "()Ljava/lang/String;", kPackage);
        // The handler runs on the server's thread while the test changes body and status on its
        // own, so both sides take the mutex.
        server.routes().Get("/config.json", [this](const httplib::Request& req, httplib::Response& res) {
            server.record(req);
            std::lock_guard<std::mutex> lock(mutex);
            res.status = status;
            res.set_content(body, "application/json");
        });
        // Two files apart, for a check that replaces another.
        for (const auto& [path, usage] : {std::pair<std::string, int>{"/first.json", 11}, {"/second.json", 22}})
            server.routes().Get(path, [usage](const httplib::Request&, httplib::Response& res) {
                // The handler runs long after the loop, so it holds its own copy of usage. The
                // values 11 and 22 show which of the two files was applied.
                res.set_content(R"({"ACTIVE_PACKAGE":")" + kPackage + R"(","TEST_MODE":true,"SET_USAGE":true,"USAGE":)" +
                                    std::to_string(usage) + "}",
                                "application/json");
            });
        server.start();
    }
    // Body and status change under one lock, so a request can't pair a new body with an old
    // status.
    void serve(std::string text, int code = 200) {
        std::lock_guard<std::mutex> lock(mutex);
        body = std::move(text);
        status = code;
    }
    // The keys a configuration may change, as a line.
    static std::string keys() {
        // Missing booleans read as false here, so the line is only meaningful after reset() has
        // written all three keys.
        return "USAGE " + std::to_string(store().getIntegerForKey("USAGE", -1)) + ", review " +
               (store().getBoolForKey("review", false) ? "true" : "false") + ", share " +
               (store().getBoolForKey("share", false) ? "true" : "false");
    }
    // The starting values differ from what the cases try to write (4, false, false), so any key
    // that gets applied shows up in keys().
    void reset() {
        store().setIntegerForKey("USAGE", 7);
        store().setBoolForKey("review", true);
        store().setBoolForKey("share", true);
    }
    testutil::LocalServer server;
    std::mutex mutex;
    std::string body;
    int status = 200;
};

TEST_F(TestConfigTest, AConfigurationForThisPackageInTestModeSetsTheKeysItNames) {
    const std::string unchanged = "USAGE 7, review true, share true";
    // Left open on purpose: each case appends its own fields and the closing brace.
    const std::string head = R"({"ACTIVE_PACKAGE":")" + kPackage + R"(","TEST_MODE":true,)";
    struct Case {
        const char* what;
        std::string file;
        std::string keys;
        int status = 200;
    };
    // Balanced and therefore valid JSON, 100 levels deep, so it is the nesting and not the syntax
    // that gets it refused.
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    // The switches and TEST_MODE must be the literal true, so "true" and 1 change nothing. Once a
    // switch is on, its answer is stored as true only for the literal true, and a missing one
    // becomes false. A bad count is skipped alone: with "USAGE":"4" the count stays 7 while the
    // review key in the same file is still applied. 99999999999 is refused because a 32-bit int
    // ends at 2147483647.
    const std::vector<Case> cases = {
        {"all three", head + R"("SET_USAGE":true,"USAGE":4,"SET_REVIEW":true,"REVIEW":false,"SET_SHARE":true,"SHARE":false})",
         "USAGE 4, review false, share false"},
        {"only what is set", head + R"("SET_USAGE":false,"USAGE":4,"SET_REVIEW":true,"REVIEW":false})",
         "USAGE 7, review false, share true"},
        {"an answer that is not the literal true", head + R"("SET_REVIEW":true,"REVIEW":"true","SET_SHARE":true,"SHARE":1})",
         "USAGE 7, review false, share false"},
        {"a missing answer", head + R"("SET_SHARE":true})", "USAGE 7, review true, share false"},
        {"a switch that is text", head + R"("SET_USAGE":"true","USAGE":4,"SET_SHARE":1,"SHARE":false})", unchanged},
        {"a count that is text", head + R"("SET_USAGE":true,"USAGE":"4","SET_REVIEW":true,"REVIEW":false})",
         "USAGE 7, review false, share true"},
        {"a count with a fraction", head + R"("SET_USAGE":true,"USAGE":4.5})", unchanged},
        {"a count beyond an int", head + R"("SET_USAGE":true,"USAGE":99999999999})", unchanged},
        {"a missing count", head + R"("SET_USAGE":true})", unchanged},
        {"another package", R"({"ACTIVE_PACKAGE":"com.other.app","TEST_MODE":true,"SET_USAGE":true,"USAGE":4})",
         unchanged},
        {"a package that is not text", R"({"ACTIVE_PACKAGE":1,"TEST_MODE":true,"SET_USAGE":true,"USAGE":4})", unchanged},
        {"no package", R"({"TEST_MODE":true,"SET_USAGE":true,"USAGE":4})", unchanged},
        {"test mode as text", R"({"ACTIVE_PACKAGE":")" + kPackage + R"(","TEST_MODE":"true","SET_USAGE":true,"USAGE":4})",
         unchanged},
        {"test mode as a number", R"({"ACTIVE_PACKAGE":")" + kPackage + R"(","TEST_MODE":1,"SET_USAGE":true,"USAGE":4})",
         unchanged},
        {"test mode off", R"({"ACTIVE_PACKAGE":")" + kPackage + R"(","TEST_MODE":false,"SET_USAGE":true,"USAGE":4})",
         unchanged},
        {"not JSON", R"({"ACTIVE_PACKAGE":)", unchanged},
        {"an array", R"([{"ACTIVE_PACKAGE":"x"}])", unchanged},
        {"nesting too deep", deep, unchanged},
        {"too large", head + R"("SET_USAGE":true,"USAGE":4,"pad":")" + std::string(20000, 'x') + R"("})", unchanged},
        {"a failed download", head + R"("SET_USAGE":true,"USAGE":4})", unchanged, 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier rows may have changed the keys, so each starts again from 7, true, true.
        reset();
        serve(c.file, c.status);
        FeedbackSystem::checkTestMode(server.url("/config.json"), "feedback", "config.json", false);
        // The check only starts the download; the keys may be read once the network is idle.
        ASSERT_TRUE(waitForNetwork());
        EXPECT_EQ(keys(), c.keys);
    }
}

// The file names another package, so its presence on disk shows that saving doesn't depend on the
// content being accepted.
TEST_F(TestConfigTest, TheFileLandsInItsFolderUnderTheWritableOne) {
    serve(R"({"ACTIVE_PACKAGE":"com.other.app"})");
    FeedbackSystem::checkTestMode(server.url("/config.json"), "feedback", "config.json", true);
    ASSERT_TRUE(waitForNetwork());
    EXPECT_TRUE(std::filesystem::is_regular_file(writablePath() + "feedback/config.json"));
    EXPECT_THAT(server.targets(), ::testing::ElementsAre("/config.json"));
}

// The second check starts before the first has been waited for, so both transfers are under way
// when the replacement happens.
TEST_F(TestConfigTest, ANewCheckReplacesTheOldOneWhoseFileIsThenNotApplied) {
    reset();
    FeedbackSystem::checkTestMode(server.url("/first.json"), "feedback", "first.json", false);
    FeedbackSystem::checkTestMode(server.url("/second.json"), "feedback", "second.json", false);
    ASSERT_TRUE(waitForNetwork());
    // 22 rules out both the first file's 11 and the 7 from reset().
    EXPECT_EQ(store().getIntegerForKey("USAGE", -1), 22);
    // The first file on disk shows that its download did finish, so its count was ignored and not
    // merely never received.
    EXPECT_TRUE(std::filesystem::is_regular_file(writablePath() + "feedback/first.json")) << "its transfer still ran";
}

}  // namespace
