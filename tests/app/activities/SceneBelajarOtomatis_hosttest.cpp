// The automatic slideshow as a child watches it: a name every four seconds without end, the wrap from
// 99 to 1, the picture squash with each voice, taps that change nothing, and Back.
#include "activities/SceneBelajarOtomatis.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "screens/ScenePilihBelajar.h"
#include "toolkit/CustomVar.h"
#include "toolkit/GlobalVar.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr double kFrame = 1.0 / 60;
constexpr const char* kBack = "ButtonBack.png";
constexpr const char* kTouch = "sfx/touch.ogg";

// A time on the virtual clock, which steps in frames of a sixtieth of a second.
// The clock sums frames, so its rounding grows with the run (about 1e-8 per second): the tolerance
// stays far under a frame.
::testing::Matcher<double> At(double seconds) { return ::testing::DoubleNear(seconds, 1e-4); }

std::string voiceOf(int number) { return "sfx/ah" + std::to_string(number) + ".ogg"; }

class SlideshowTest : public harness::AppScreenTest {
public:
    void open(int language = GlobalVar::INDONESIAN) {
        GlobalVar::language = language;
        openScreen(SceneBelajarOtomatis::scene);
        ASSERT_NE(slideshow(), nullptr);
    }
    SceneBelajarOtomatis* slideshow() const { return screenAs<SceneBelajarOtomatis>(); }
    // The name voices started, with their start times since building.
    std::vector<std::pair<std::string, double>> voices() const {
        std::vector<std::pair<std::string, double>> out;
        for (const auto& s : sounds())
            if (s.name.rfind("sfx/ah", 0) == 0) out.emplace_back(s.name, s.startedAt - openedAt());
        return out;
    }
    std::string shownText(const engine::Node* panel) const {
        const engine::Node* content = panel->getChildByTag(1);
        return content != nullptr ? harness::textOf(*content) : "";
    }

protected:
    void TearDown() override {
        GlobalVar::language = GlobalVar::INDONESIAN;
        harness::AppScreenTest::TearDown();
    }
};

TEST_F(SlideshowTest, BuildingLogsTheScreenAsksForTheBannerAndPutsUpTheRibbon) {
    takeHostCalls();
    open();
    const auto calls = describe(takeHostCalls());
    EXPECT_THAT(calls, Contains(HasSubstr("scene_belajar_2_mode_otomatis")));
    EXPECT_THAT(calls, Contains(HasSubstr("showBanner")));
    // The real native-ad client is offline without its server: the ribbon stays away.
    EXPECT_EQ(findByName("nativeadsribbon"), nullptr);
    EXPECT_THAT(startsSinceOpening("sfx/voices_id/title_belajar2.ogg"), ElementsAre(At(0.0)));
    // Back is the only button; the lesson's Next and Previous have no place here.
    EXPECT_NE(findButton(kBack), nullptr);
    EXPECT_EQ(findButton("SceneBelajar/ButtonNext.png"), nullptr);
    EXPECT_EQ(findButton("SceneBelajar/ButtonPrevious.png"), nullptr);
    EXPECT_EQ(findButton("SceneBelajar/ButtonTabel.png"), nullptr);
}

TEST_F(SlideshowTest, SpeaksOneNameEveryFourSecondsAndWrapsFromTheLastToTheFirst) {
    open();
    until(400);
    const auto heard = voices();
    // Name k at 2.0 + 4(k - 1) s, then name 1 again at 398 s.
    ASSERT_EQ(heard.size(), 100u);
    for (int j = 0; j < 100; ++j) {
        SCOPED_TRACE("voice " + std::to_string(j));
        EXPECT_EQ(heard[static_cast<size_t>(j)].first, voiceOf(j % 99 + 1));
        EXPECT_THAT(heard[static_cast<size_t>(j)].second, At(2.0 + 4.0 * j));
    }
    EXPECT_FALSE(playsOverlap("sfx/ah")) << "each voice stops the one before";
    // Each change plays the touch first: 3.0 s after a voice, 0.5 s before the next name comes in.
    const auto touches = startsSinceOpening(kTouch);
    ASSERT_EQ(touches.size(), 99u);
    for (size_t j = 0; j < touches.size(); ++j) EXPECT_THAT(touches[j], At(5.0 + 4.0 * static_cast<double>(j)));
    EXPECT_EQ(CustomVar::S_VOICE, lastOf(voiceOf(1))->id);
}

TEST_F(SlideshowTest, NameOneFollowsNameNinetyNineFromTheRight) {
    open();
    until(394.0);
    EXPECT_EQ(shownText(slideshow()->display.panelNomor), "99");
    EXPECT_EQ(shownText(slideshow()->display.panelLatin), "As Shabuur");
    until(397.5 - kFrame);
    EXPECT_EQ(shownText(slideshow()->display.panelNomor), "99") << "still leaving";
    until(397.5 + kFrame);
    EXPECT_EQ(shownText(slideshow()->display.panelNomor), "1");
    EXPECT_EQ(shownText(slideshow()->display.panelLatin), "Ar Rahman");
    EXPECT_EQ(shownText(slideshow()->display.panelArti), "Yang Maha Pengasih");
    EXPECT_GT(slideshow()->display.panelArab->getPositionX(), GlobalVar::relativeSize.width + 1000)
        << "coming in from the right";
    until(398.0);
    EXPECT_FLOAT_EQ(slideshow()->display.panelArab->getPositionX(), GlobalVar::relativeSize.width + 512);
}

TEST_F(SlideshowTest, ThePictureSquashesAsItsNameIsSpoken) {
    open();
    until(2.0);
    const engine::Node* picture = slideshow()->display.picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_THAT(startsSinceOpening(voiceOf(1)), ElementsAre(At(2.0)));
    until(2.15);
    EXPECT_FLOAT_EQ(picture->getScaleX(), 1.2f);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 0.8f);
    until(2.3);
    EXPECT_FLOAT_EQ(picture->getScaleX(), 0.9f);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 1.1f);
    until(2.55);
    EXPECT_FLOAT_EQ(picture->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 1.f);
}

TEST_F(SlideshowTest, TapsOnThePictureOrBesideItChangeNothing) {
    open();
    for (double t : {1.0, 2.6, 3.5, 4.9}) {
        until(t);
        tapAt(centreOf(*slideshow()->display.panelArab));
        tapAt(GlobalVar::relativeSize.width + 512, 20);
    }
    until(6.5);
    EXPECT_THAT(startsSinceOpening(voiceOf(1)), ElementsAre(At(2.0)));
    EXPECT_THAT(startsSinceOpening(voiceOf(2)), ElementsAre(At(6.0)));
    EXPECT_THAT(startsSinceOpening(kTouch), ElementsAre(At(5.0)));
}

struct BackPress {
    const char* name;
    std::function<void(SlideshowTest&)> press;
};

void PrintTo(const BackPress& c, std::ostream* out) { *out << c.name; }

class SlideshowBackTest : public SlideshowTest, public ::testing::WithParamInterface<BackPress> {};

TEST_P(SlideshowBackTest, IsIgnoredWhileOpening) {
    open();
    until(0.9);
    GetParam().press(*this);
    until(3.0);
    EXPECT_TRUE(startsSinceOpening(kTouch).empty());
    EXPECT_TRUE(replacementsAfter(openedAt() + kFrame / 2).empty());
    EXPECT_THAT(startsSinceOpening(voiceOf(1)), ElementsAre(At(2.0)));
}

TEST_P(SlideshowBackTest, EndsTheCycleWithNothingAfterTheClose) {
    open();
    until(4.8);
    GetParam().press(*this);
    EXPECT_THAT(startsSinceOpening(kTouch), ElementsAre(At(4.8)));
    until(5.3 - kFrame);
    EXPECT_TRUE(replacementsAfter(openedAt()).empty());
    // The change due at 5.0 s still runs while the screen closes.
    EXPECT_THAT(startsSinceOpening(kTouch), ElementsAre(At(4.8), At(5.0)));
    until(5.3 + kFrame);
    const auto replaced = replacementsAfter(openedAt() + kFrame / 2);
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0].screen, "ScenePilihBelajar");
    EXPECT_EQ(replaced[0].transition, "TransitionFade");
    EXPECT_FLOAT_EQ(static_cast<float>(replaced[0].duration), 0.15f);
    EXPECT_NEAR(replaced[0].time - openedAt(), 5.3, kFrame + 1e-9);
    until(20.0);
    // What the choice screen starts from 5.3 s on (its theme, its title voice) is its own.
    for (const auto& s : sounds()) {
        if (s.startedAt >= replaced[0].time - 1e-9) {
            EXPECT_EQ(s.name.rfind("sfx/ah", 0), std::string::npos) << s.name << " started after the close";
            continue;
        }
        EXPECT_FALSE(s.playing()) << s.name << " still plays";
    }
    EXPECT_EQ(harness::shortTypeName(*screen()), "ScenePilihBelajar");
}

INSTANTIATE_TEST_SUITE_P(SlideshowTest, SlideshowBackTest,
                         ::testing::Values(BackPress{"Button", [](SlideshowTest& t) { t.tap(kBack); }},
                                           BackPress{"Key", [](SlideshowTest& t) { t.pressBack(); }}),
                         [](const ::testing::TestParamInfo<BackPress>& info) { return std::string(info.param.name); });

TEST_F(SlideshowTest, TheBackKeyActsOnReleaseOnly) {
    open();
    until(2.0);
    keyDown(engine::KeyCode::Back);
    until(2.5);
    EXPECT_TRUE(startsSinceOpening(kTouch).empty());
    keyUp(engine::KeyCode::Back);
    until(3.1);
    ASSERT_EQ(replacementsAfter(openedAt() + kFrame / 2).size(), 1u);
}

TEST_F(SlideshowTest, TheChoiceScreenItReturnsToSpeaksItsTitleUncut) {
    open();
    until(2.0);
    ASSERT_TRUE(tap(kBack));
    until(3.5);  // the 0.5 s way out, the fade, the choice screen's opening
    ASSERT_EQ(harness::shortTypeName(*screen()), "ScenePilihBelajar");
    const auto* title = lastOf("sfx/voices_id/title_belajar.ogg");
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->startedAt - openedAt(), 2.5, kFrame + 1e-9) << "spoken as the choice screen is built";
    EXPECT_TRUE(wasPlayingAt(title->name, title->startedAt + 0.3)) << "the slideshow's way out does not cut it";
}

struct Language {
    const char* name;
    int language;
    const char* meaning;
    const char* shot;
};

void PrintTo(const Language& c, std::ostream* out) { *out << c.name; }

class SlideshowLanguageTest : public SlideshowTest, public ::testing::WithParamInterface<Language> {};

// The first name at rest, in the language the screen was built with; the shots stay in the build tree
// for review.
TEST_P(SlideshowLanguageTest, ShowsTheMeaningsOfTheLanguageItWasBuiltWith) {
    open(GetParam().language);
    GlobalVar::language = GetParam().language == 0 ? 1 : 0;
    until(2.6);
    EXPECT_EQ(shownText(slideshow()->display.panelArti), GetParam().meaning);
    EXPECT_EQ(shownText(slideshow()->display.panelLatin), "Ar Rahman");
    EXPECT_TRUE(shot(std::string(AH_SHOT_DIR) + "/" + GetParam().shot));
}

INSTANTIATE_TEST_SUITE_P(
    SlideshowTest, SlideshowLanguageTest,
    ::testing::Values(Language{"Indonesian", 0, "Yang Maha Pengasih", "slideshow-id.png"},
                      Language{"English", 1, "The Exceedingly \nCompassionate", "slideshow-en.png"}),
    [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

}  // namespace
