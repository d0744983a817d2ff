// ZolebAnalytics against the recording host: what the analytics wrapper receives, and the once flags.
#include "toolkit/ZolebAnalytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "AppHarness.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "support/TempFolder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

const std::string F = "com/revivuzurez/library/FirebaseWrapper";

class ZolebAnalyticsTest : public harness::AppHostTest {
protected:
    // GoogleTest builds a new fixture for each test, so each one starts with its own temporary
    // folder as the writable path.
    void beforeHost() override { engine::FileUtils::instance().setWritablePath(folder.path()); }
    testutil::TempFolder folder;
};

TEST_F(ZolebAnalyticsTest, PrimitivesReachTheAnalyticsWrapper) {
    EXPECT_THAT(callsOf([] { ZolebAnalytics::addParameter("action_trigger", "dialog_exit"); }),
                ElementsAre("FirebaseWrapper.addParameter(Ljava/lang/String;Ljava/lang/String;)V action_trigger "
                            "dialog_exit"));
    EXPECT_THAT(callsOf([] { ZolebAnalytics::addParameter("xp_count", 3); }),
                ElementsAre("FirebaseWrapper.addParameter(Ljava/lang/String;I)V xp_count 3"));
    EXPECT_THAT(callsOf([] { ZolebAnalytics::logEvent("review"); }),
                ElementsAre("FirebaseWrapper.logEvent(Ljava/lang/String;)V review"));
}

TEST_F(ZolebAnalyticsTest, ScreenViewSendsTheScreenCategoryThenTheEvent) {
    ZolebAnalytics::logScreen("scene_menu");
    // Taking the calls also empties the record, so a later take sees only what was sent in
    // between.
    const auto calls = recording::takeCalls();
    EXPECT_THAT(harness::AppScreenTest::describe(calls),
                ElementsAre("FirebaseWrapper.addParameter(Ljava/lang/String;Ljava/lang/String;)V item_category screen",
                            "FirebaseWrapper.logEvent(Ljava/lang/String;)V scene_menu"));
    ASSERT_EQ(calls.size(), 2u);
    // The event's record carries the parameters added before it, which shows that they were
    // attached to this event and not merely sent.
    EXPECT_THAT(calls[1].parameters, ElementsAre(Pair("item_category", "screen")));
}

TEST_F(ZolebAnalyticsTest, MilestoneWithOnceIsSentOnlyTheFirstTime) {
    const std::string event = "scene_bermain_2_pasang_nama";
    ZolebAnalytics::logGame(event, "first_done", true);
    const auto calls = recording::takeCalls();
    EXPECT_THAT(harness::AppScreenTest::describe(calls),
                ElementsAre("FirebaseWrapper.addParameter(Ljava/lang/String;Ljava/lang/String;)V item_category game",
                            "FirebaseWrapper.addParameter(Ljava/lang/String;Ljava/lang/String;)V item_name first_done",
                            "FirebaseWrapper.logEvent(Ljava/lang/String;)V " + event));
    // The flag's key is the event, an underscore and the item, here
    // "scene_bermain_2_pasang_nama_first_done".
    EXPECT_TRUE(engine::UserDefault::instance().getBoolForKey(event + "_first_done", false));

    ZolebAnalytics::logGame(event, "first_done", true);
    EXPECT_THAT(recording::takeCalls(), IsEmpty());
    // Another item of the same event has a flag of its own.
    ZolebAnalytics::logGame(event, "first_play", true);
    // Three calls make one milestone: the category, the item name and the event itself.
    EXPECT_EQ(recording::takeCalls().size(), 3u);
}

TEST_F(ZolebAnalyticsTest, MilestoneWithoutOnceIsSentEveryTimeAndTouchesNoFlag) {
    for (int i = 0; i < 2; ++i) {
        ZolebAnalytics::logGame("scene_bermain_1_tebak_nama", "first_play", false);
        EXPECT_EQ(recording::takeCalls().size(), 3u);
    }
    // Asking for the key rather than its value tells a flag that was never written from one stored
    // as false.
    EXPECT_FALSE(engine::UserDefault::instance().hasKey("scene_bermain_1_tebak_nama_first_play"));
}

// Samples the flag from inside a log sink while the host call is failing. Reading it after logGame
// returns could not show the order, because the flag would be set by then either way.
TEST_F(ZolebAnalyticsTest, TheOnceFlagIsStoredBeforeTheHostIsCalled) {
    const std::string flag = "scene_bermain_3_tebak_arti_first_done";
    // The host fails on the first call; the layer's error line is written while that call is made.
    recording::throwOn(F, "addParameter", "(Ljava/lang/String;Ljava/lang/String;)V", "host down");
    // Log lines may arrive from engine threads, so the samples are guarded.
    std::mutex mutex;
    std::vector<bool> flagDuringCall;
    const int sink = engine::addLogSink([&](const engine::LogRecord& r) {
        // Other log lines are ignored, so a sample is taken only for the scripted failure.
        if (r.level != engine::LogLevel::Error || r.message.find("host down") == std::string::npos) return;
        std::lock_guard<std::mutex> lock(mutex);
        flagDuringCall.push_back(engine::UserDefault::instance().getBoolForKey(flag, false));
    });
    ZolebAnalytics::logGame("scene_bermain_3_tebak_arti", "first_done", true);
    // The sink holds references to this test's locals, so it has to go before they do. Removing it
    // ahead of the assertions also covers the early return of a failed ASSERT.
    engine::removeLogSink(sink);
    // Without a sample the order was never observed, and front() on an empty vector is undefined.
    ASSERT_FALSE(flagDuringCall.empty());
    // The first sample counts: had the flag been stored only after the sending, it would be false
    // here.
    EXPECT_TRUE(flagDuringCall.front());
}

// The end of a quiz game: milestone (first time only), the stars, then the result screen's view.
void endOfGame(int stars) {
    ZolebAnalytics::logGame("scene_bermain_2_pasang_nama", "first_done", true);
    ZolebAnalytics::addParameter("xp_count", stars);
    ZolebAnalytics::logScreen("scene_result_2_pasang_nama");
}

TEST_F(ZolebAnalyticsTest, EndOfGameSequenceForAFirstAndASecondCompletion) {
    endOfGame(4);
    const auto first = recording::takeCalls();
    EXPECT_THAT(harness::AppScreenTest::describe(first),
                ElementsAre("FirebaseWrapper.addParameter(Ljava/lang/String;Ljava/lang/String;)V item_category game",
                            "FirebaseWrapper.addParameter(Ljava/lang/String;Ljava/lang/String;)V item_name first_done",
                            "FirebaseWrapper.logEvent(Ljava/lang/String;)V scene_bermain_2_pasang_nama",
                            "FirebaseWrapper.addParameter(Ljava/lang/String;I)V xp_count 4",
                            "FirebaseWrapper.addParameter(Ljava/lang/String;Ljava/lang/String;)V item_category screen",
                            "FirebaseWrapper.logEvent(Ljava/lang/String;)V scene_result_2_pasang_nama"));
    ASSERT_EQ(first.size(), 6u);
    // The star count is added after this event, so it must not appear among its parameters.
    EXPECT_THAT(first[2].parameters, ElementsAre(Pair("item_category", "game"), Pair("item_name", "first_done")));
    // The milestone's item_name is gone and its category replaced, so parameters do not outlive
    // the event they were sent with. The star count was added with no event of its own, so it
    // travels with the next one, the screen view.
    EXPECT_THAT(first[5].parameters, ElementsAre(Pair("xp_count", "4"), Pair("item_category", "screen")));

    endOfGame(2);
    const auto second = recording::takeCalls();
    // The flag from the first round suppresses the milestone's three calls, leaving three of the
    // six. The stars and the screen view have no once flag and are sent again.
    EXPECT_THAT(harness::AppScreenTest::describe(second),
                ElementsAre("FirebaseWrapper.addParameter(Ljava/lang/String;I)V xp_count 2",
                            "FirebaseWrapper.addParameter(Ljava/lang/String;Ljava/lang/String;)V item_category screen",
                            "FirebaseWrapper.logEvent(Ljava/lang/String;)V scene_result_2_pasang_nama"));
}

}  // namespace
