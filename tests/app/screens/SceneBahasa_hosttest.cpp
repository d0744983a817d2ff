// The first-run language choice as a person meets it after the splash: what each button stores and
// reports, the title card that follows, and the taps it refuses.
#include "screens/SceneBahasa.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "AppHarness.h"
#include "engine/storage/UserDefault.h"
#include "toolkit/GlobalVar.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

const std::string W = "com/revivuzurez/wrapper/CreativeWrapper";
const std::string kIndonesian = "SceneBahasa/ButtonBahasa.png";
const std::string kEnglish = "SceneBahasa/ButtonEnglish.png";

// The tests build the screen directly with openChoice and judge a tap by three traces: the stored
// preferences, the recorded host calls and the harness's list of scene changes.
class LanguageChoiceTest : public harness::AppScreenTest {
protected:
    // A fresh language choice, as on a first run; returns now() at its building.
    double openChoice() {
        // Read before the screen opens, so delays counted from it include the time the opening
        // itself takes.
        const double builtAt = now();
        openScreen([] { return SceneBahasa::scene(); });
        return builtAt;
    }

    // The set_language events sent since the last take, with their parameters.
    static std::vector<recording::HostCall> languageEvents() {
        std::vector<recording::HostCall> out;
        // Taking the calls empties the record, so calls of other kinds are dropped here as well; a
        // test that wants those must look first. The emptiness check keeps args[0] from being read
        // on a call without arguments.
        for (auto& call : takeHostCalls())
            if (call.method == "logEvent" && !call.args.empty() && call.args[0] == "set_language") out.push_back(call);
        return out;
    }
};

// A button with the number its tap must leave under USER_LANG and the code it must report, such as
// 0 and "ID" for ButtonBahasa.
struct ChoiceCase {
    const char* button;
    int language;
    const char* code;
};

TEST_F(LanguageChoiceTest, EachButtonStoresItsLanguageReportsItAndOpensTheTitleCard) {
    const ChoiceCase cases[] = {{"SceneBahasa/ButtonBahasa.png", 0, "ID"}, {"SceneBahasa/ButtonEnglish.png", 1, "EN"}};
    auto& store = engine::UserDefault::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The store starts out opposite to what the tap must leave, so a tap that stored nothing
        // would fail: for ButtonEnglish USER_LANG starts at 1 - 1 = 0 and must end at 1.
        store.setBoolForKey("bLang", true);
        store.setBoolForKey("SET_LANG", false);
        store.setIntegerForKey("USER_LANG", 1 - c.language);
        // A device in English: were the device asked before the choice is stored, it would say "EN".
        recording::answerOnce(W, "isEqualLanguageCode", "(Ljava/lang/String;)Z", "false");
        recording::answerOnce(W, "isEqualLanguageCode", "(Ljava/lang/String;)Z", "true");
        openChoice();
        (void)takeHostCalls();
        // Past the first 0.5 s, in which taps are ignored.
        advance(0.7);
        ASSERT_TRUE(tap(c.button));

        // The fallbacks passed to the getters are the wrong answers, so a key that was never
        // written fails just like a wrong value.
        EXPECT_FALSE(store.getBoolForKey("bLang", true));
        EXPECT_TRUE(store.getBoolForKey("SET_LANG", false));
        EXPECT_EQ(store.getIntegerForKey("USER_LANG", -1), c.language);
        EXPECT_EQ(GlobalVar::language, c.language);
        const auto events = languageEvents();
        // One tap, one report; the assertion also stops the test before events[0] is read from an
        // empty list.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_THAT(events[0].parameters,
                    ElementsAre(Pair("action_trigger", "scene_bahasa"), Pair("language", c.code)));
        EXPECT_TRUE(screenAs<SceneBahasa>() != nullptr) << "the choice leaves after its 0.5 s closing";

        const double tappedAt = now();
        // Reaches just past the closing; the recorded time of the change then shows when within
        // this span it came.
        advance(0.55);
        ASSERT_FALSE(scenes().empty());
        const auto& last = scenes().back();
        EXPECT_EQ(last.screen, "SceneLoading");
        EXPECT_EQ(last.transition, "") << "no transition to the title card";
        EXPECT_NEAR(last.time - tappedAt, 0.5, 0.02);
    }
    expectNoAssetErrors();
}

TEST_F(LanguageChoiceTest, ChoosingIndonesianOnAnEnglishDeviceReportsId) {
    recording::answer(W, "isEqualLanguageCode", "(Ljava/lang/String;)Z", "true");
    recording::answerOnce(W, "isEqualLanguageCode", "(Ljava/lang/String;)Z", "false");
    openChoice();
    (void)takeHostCalls();
    advance(0.6);
    ASSERT_TRUE(tap(kIndonesian));
    const auto events = languageEvents();
    ASSERT_EQ(events.size(), 1u);
    // The reported code has to follow the button, not the language of the device.
    EXPECT_THAT(events[0].parameters, ElementsAre(Pair("action_trigger", "scene_bahasa"), Pair("language", "ID")));
}

TEST_F(LanguageChoiceTest, ATapBeforeHalfASecondIsIgnored) {
    openChoice();
    advance(0.45);
    // The tap succeeds although the screen ignores it, so its result says nothing about the
    // choice; the checks below do.
    ASSERT_TRUE(tap(kIndonesian));
    EXPECT_TRUE(engine::UserDefault::instance().getBoolForKey("bLang", true));
    EXPECT_TRUE(languageEvents().empty());
    // Well beyond the 0.5 s closing, so a tap kept back until the screen unfreezes would show as a
    // changed screen.
    advance(2.0);
    EXPECT_TRUE(screenAs<SceneBahasa>() != nullptr);
}

TEST_F(LanguageChoiceTest, TheEnglishButtonTakesATapWhileStillInvisible) {
    openChoice();
    advance(0.58);  // unfrozen at 0.5 s; the English button starts its entrance at 0.65 s
    auto* english = findButton(kEnglish);
    ASSERT_NE(english, nullptr);
    // At 0.58 s the test sits in the 0.15 s gap between unfreezing and the entrance; a time
    // outside 0.5 to 0.65 s would no longer check a tap on an invisible button.
    EXPECT_EQ(english->getNormalImage()->getDisplayedOpacity(), 0);
    ASSERT_TRUE(tap(kEnglish));
    EXPECT_EQ(engine::UserDefault::instance().getIntegerForKey("USER_LANG", -1), 1);
}

TEST_F(LanguageChoiceTest, AfterAChoiceTheOtherButtonDoesNothing) {
    openChoice();
    advance(1.5);
    ASSERT_TRUE(tap(kEnglish));
    (void)languageEvents();
    // Still inside the 0.5 s closing, so the other button is there to be touched.
    advance(0.05);
    tapAt(centreOf(*findButton(kIndonesian)));
    // A second choice would have overwritten the 1 with 0.
    EXPECT_EQ(engine::UserDefault::instance().getIntegerForKey("USER_LANG", -1), 1);
    EXPECT_TRUE(languageEvents().empty());
    advance(0.6);
    EXPECT_EQ(scenes().back().screen, "SceneLoading");
}

TEST_F(LanguageChoiceTest, OpensWithTheChimeAndTheBackKeyDoesNothing) {
    const double builtAt = openChoice();
    advance(1.5);
    const auto& log = sounds();
    // The last chime: the splash's own road to a first run's choice played one too.
    auto chime = std::find_if(log.rbegin(), log.rend(), [](const harness::SoundRecord& s) {
        return s.name.find("sfx/cring2") != std::string::npos;
    });
    // Must hold before chime is dereferenced, since rend() points at no record.
    ASSERT_NE(chime, log.rend());
    EXPECT_NEAR(chime->startedAt - builtAt, 0.25, 0.02);
    // Counted after the opening, so that only a change caused by the back key could alter it.
    const size_t changes = scenes().size();
    pressBack();
    advance(1.0);
    EXPECT_EQ(scenes().size(), changes);
    EXPECT_TRUE(engine::UserDefault::instance().getBoolForKey("bLang", true)) << "quitting here keeps the choice due";
    expectNoAssetErrors();
}

}  // namespace
