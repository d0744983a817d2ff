// The one-by-one lesson as a child uses it: the first name arriving and speaking, Next and Previous with
// their wrap, the picture tap, the taps that come too early, the two ways out and the language.
#include "activities/SceneBelajarNextPrev.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "activities/SceneBelajarTable.h"
#include "engine/base/Image.h"
#include "engine/scene/SpriteFrameCache.h"
#include "screens/ScenePilihBelajar.h"
#include "toolkit/CustomVar.h"
#include "toolkit/GlobalVar.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// One step of the clock. Tests stop at until(x - kFrame) to see the state just before an event and
// at until(x) to see the event itself: 1.5 s is frame 90, so the check before it runs on frame 89.
constexpr double kFrame = 1.0 / 60;
constexpr const char* kNext = "SceneBelajar/ButtonNext.png";
constexpr const char* kPrev = "SceneBelajar/ButtonPrevious.png";
constexpr const char* kBack = "ButtonBack.png";
constexpr const char* kTabel = "SceneBelajar/ButtonTabel.png";
constexpr const char* kTouch = "sfx/touch.ogg";

// What the four panels show.
struct Shown {
    // An empty string stands for a panel without content.
    std::string number, latin, meaning, picture;
    // Compares all four members, so a single EXPECT_EQ catches a panel that was left behind on
    // another name.
    bool operator==(const Shown&) const = default;
};

// Lets GoogleTest print the four values when a comparison fails.
void PrintTo(const Shown& s, std::ostream* out) {
    *out << "{" << s.number << ", " << s.latin << ", " << s.meaning << ", " << s.picture << "}";
}

// A time on the virtual clock, which steps in frames of a sixtieth of a second.
::testing::Matcher<double> At(double seconds) { return ::testing::DoubleNear(seconds, 1e-6); }

// Voice files are numbered like the names: 85 gives "sfx/ah85.ogg".
std::string voiceOf(int number) { return "sfx/ah" + std::to_string(number) + ".ogg"; }

// Opens the lesson on the virtual clock and reads back what its panels show. A test calls open()
// first, since the times it checks are counted from the opening and lesson() needs the screen to
// be there. The helpers that the case tables call are public because their lambdas stand outside
// the class.
class LessonTest : public harness::AppScreenTest {
public:
    // Parameterised cases act through these.
    void open(int language = GlobalVar::INDONESIAN) {
        // Must be set before the screen is built, as the lesson keeps the language it was built
        // with.
        GlobalVar::language = language;
        openScreen(SceneBelajarNextPrev::scene);
        // A failed ASSERT leaves only open(), not the test that called it.
        ASSERT_NE(lesson(), nullptr);
    }
    // Seconds since the opening, the same scale that until() and the expected start times use.
    double since() const { return now() - openedAt(); }

    SceneBelajarNextPrev* lesson() const { return screenAs<SceneBelajarNextPrev>(); }
    static std::string contentOf(const engine::Node* panel, bool picture) {
        // A panel's content is its child with tag 1. Before the first name arrives there is none,
        // which reads as an empty string.
        const engine::Node* content = panel->getChildByTag(1);
        if (content == nullptr) return "";
        return picture ? harness::imageNameOf(*content) : harness::textOf(*content);
    }
    Shown shown() const {
        const AsmaDisplay& d = lesson()->display;
        return {contentOf(d.panelNomor, false), contentOf(d.panelLatin, false), contentOf(d.panelArti, false),
                contentOf(d.panelArab, true)};
    }
    // Aims at the panel and not at the picture inside it, so it can also be called before a
    // picture is there.
    void tapPicture() { tapAt(centreOf(*lesson()->display.panelArab)); }

    // Replacements since the screen was opened.
    std::vector<harness::SceneRecord> replacements() const { return replacementsAfter(openedAt() + kFrame / 2); }
    // Name voices (sfx/ahN) that play at the same moment as another one.
    bool nameVoicesOverlap() const { return playsOverlap("sfx/ah"); }


protected:
    // The language is a global that outlives the test, so it is put back before the base class
    // tears down. Otherwise the next test could start in English.
    void TearDown() override {
        GlobalVar::language = GlobalVar::INDONESIAN;
        harness::AppScreenTest::TearDown();
    }
};

// The meanings are the Indonesian ones, so these values fit only a screen built with open()'s
// default language.
const Shown kName1 = {"1", "Ar Rahman", "Yang Maha Pengasih", "1.png"};
const Shown kName2 = {"2", "Ar Rahiim", "Yang Maha Penyayang", "2.png"};
const Shown kName99 = {"99", "As Shabuur", "Yang Maha Penyabar", "99.png"};
const Shown kNothing = {"", "", "", ""};

TEST_F(LessonTest, BuildingLogsTheScreenAndAsksForTheBanner) {
    // Empties the record first, so both calls found below were made by building this screen.
    takeHostCalls();
    open();
    const auto calls = describe(takeHostCalls());
    EXPECT_THAT(calls, Contains(::testing::HasSubstr("scene_belajar_1_satu_persatu")));
    EXPECT_THAT(calls, Contains(::testing::HasSubstr("showBanner")));
    // No ad server here: the native-ad client is offline and puts up no ribbon (the ribbon on a
    // carrying screen is tested with the ad client, in promotion/NativeAdsRibbon_hosttest.cpp).
    EXPECT_EQ(findByName(screen(), "nativeadsribbon"), nullptr);
}

// Follows the opening timetable: title voice at 0 s, name enters at 1.5 s, voice speaks at 2 s. By
// the time the voice starts, the panels have reached their resting place and full opacity.
TEST_F(LessonTest, FirstNameComesInAtOneAndAHalfSecondsAndSpeaksAtTwo) {
    open();
    EXPECT_THAT(startsSinceOpening("sfx/voices_id/title_belajar1.ogg"), ElementsAre(At(0.0)));
    until(1.5 - kFrame);
    EXPECT_EQ(shown(), kNothing);
    // The panel is transparent as well as empty until its name comes in.
    EXPECT_EQ(lesson()->display.panelArab->getOpacity(), 0);
    until(1.5);
    EXPECT_EQ(shown(), kName1);
    const float rx = GlobalVar::relativeSize.width;
    EXPECT_GT(lesson()->display.panelArab->getPositionX(), rx + 512) << "coming in from the right";
    until(2.0 - kFrame);
    EXPECT_TRUE(startsSinceOpening(voiceOf(1)).empty());
    until(2.0);
    EXPECT_THAT(startsSinceOpening(voiceOf(1)), ElementsAre(At(2.0)));
    // The casts give the braced list one element type, which the range-for needs to deduce it.
    for (const engine::Node* panel : {static_cast<engine::Node*>(lesson()->display.panelArab),
                                      static_cast<engine::Node*>(lesson()->display.panelArti),
                                      static_cast<engine::Node*>(lesson()->display.panelLatin),
                                      static_cast<engine::Node*>(lesson()->display.panelNomor)}) {
        EXPECT_FLOAT_EQ(panel->getPositionX(), rx + 512);
        EXPECT_EQ(panel->getOpacity(), 255);
    }
}

// Traces one step forward: tap at 2.5 s, half a second for the old name to leave, the new one in
// at 3.0 s and its voice at 3.5 s.
TEST_F(LessonTest, NextPlaysTheTouchAtOnceAndTheNextVoiceASecondLater) {
    open();
    until(2.5);
    ASSERT_TRUE(tap(kNext));
    EXPECT_THAT(startsSinceOpening(kTouch), ElementsAre(At(2.5)));
    until(3.0 - kFrame);
    EXPECT_EQ(shown(), kName1) << "the old name is still leaving";
    until(3.0);
    EXPECT_EQ(shown(), kName2);
    // The resting place is 512 from the left offset, so 1512 is 1000 units to its right. Going
    // back starts at 512 - 1000 = -488 instead.
    EXPECT_FLOAT_EQ(lesson()->display.panelArab->getPositionX(), GlobalVar::relativeSize.width + 1512)
        << "the next name comes in from the right";
    until(3.5);
    EXPECT_THAT(startsSinceOpening(voiceOf(2)), ElementsAre(At(3.5)));
    EXPECT_FALSE(nameVoicesOverlap());
}

TEST_F(LessonTest, ANewNameVoiceStopsTheOneStillPlaying) {
    open();
    // Back to name 85, whose voice lasts longer than a step.
    until(2.0);
    // The first step wraps from 1 to 99 and the other fourteen go down to 85. One second per step
    // is enough, because a tap counts again on the frame in which the new voice starts.
    for (int step = 0; step < 15; ++step) {
        ASSERT_TRUE(tap(kPrev));
        advance(1.0);
    }
    ASSERT_EQ(shown().number, "85");
    const double t = since();
    ASSERT_TRUE(tap(kNext));
    until(t + 1.0);
    const harness::SoundRecord* old = lastOf(voiceOf(85));
    ASSERT_NE(old, nullptr);
    // Not finished, yet with an end time: the voice was cut off and did not run out. Its end falls
    // on the same frame as the start of voice 86, so there is neither a gap nor an overlap.
    EXPECT_FALSE(old->finished);
    EXPECT_THAT(old->endedAt - openedAt(), At(t + 1.0));
    EXPECT_THAT(lastOf(voiceOf(86))->startedAt - openedAt(), At(t + 1.0));
    // The shared voice id must follow the newest voice.
    EXPECT_EQ(CustomVar::S_VOICE, lastOf(voiceOf(86))->id);
    EXPECT_FALSE(nameVoicesOverlap());
}

// Checks the wrap in both directions, 1 to 99 and back to 1. The second tap comes at 3.0 s,
// exactly when voice 99 starts, and voice 1 is heard again one second later.
TEST_F(LessonTest, PreviousOnTheFirstNameShowsTheLastAndNextWrapsBack) {
    open();
    until(2.0);
    ASSERT_TRUE(tap(kPrev));
    until(2.5);
    EXPECT_EQ(shown(), kName99);
    EXPECT_FLOAT_EQ(lesson()->display.panelArab->getPositionX(), GlobalVar::relativeSize.width - 488)
        << "going back, the name comes in from the left";
    until(3.0);
    EXPECT_THAT(startsSinceOpening(voiceOf(99)), ElementsAre(At(3.0)));
    ASSERT_TRUE(tap(kNext));
    until(4.0);
    EXPECT_EQ(shown(), kName1);
    EXPECT_THAT(startsSinceOpening(voiceOf(1)), ElementsAre(At(2.0), At(4.0)));
}

// A replay is quicker than a change of name: the voice follows the tap by 0.15 s, with the picture
// grown to 1.2, and 0.55 s after the tap the picture is back at its size and taps count again.
TEST_F(LessonTest, TappingThePictureSaysTheNameAgain) {
    open();
    until(2.5);
    tapPicture();
    EXPECT_THAT(startsSinceOpening(kTouch), ElementsAre(At(2.5)));
    until(2.65);
    EXPECT_THAT(startsSinceOpening(voiceOf(1)), ElementsAre(At(2.0), At(2.65)));
    EXPECT_FALSE(nameVoicesOverlap());
    EXPECT_FLOAT_EQ(lesson()->display.picture()->getScaleX(), 1.2f);
    until(3.05);
    EXPECT_FLOAT_EQ(lesson()->display.picture()->getScaleX(), 1.f);
    EXPECT_TRUE(lesson()->isReady);
    // A tap beside the picture panel is swallowed and does nothing.
    tapAt(GlobalVar::relativeSize.width + 512, 20);
    // Still the one touch sound from 2.5 s, so the tap low on the screen was not taken for the
    // picture.
    EXPECT_THAT(startsSinceOpening(kTouch), ElementsAre(At(2.5)));
}

// A case is a set of early taps and what may remain of them. A tap that is accepted plays the
// touch sound, so the count of sounds tells how many got through.
struct IgnoredTap {
    const char* when;
    std::function<void(LessonTest&)> act;  // the taps, from the screen's building on
    int touches;                           // touch sounds heard
    // Shows whether an ignored tap moved the lesson after all, even if it made no sound.
    Shown at5;                             // what shows at 5 s
};

// Without this a failing case would be printed as raw bytes.
void PrintTo(const IgnoredTap& c, std::ostream* out) { *out << c.when; }

class LessonIgnoredTapTest : public LessonTest, public ::testing::WithParamInterface<IgnoredTap> {};

// The latest tap in the table comes at 2.8 s and a change takes one second, so by 5 s a wrongly
// accepted tap would have changed the name and started its voice.
TEST_P(LessonIgnoredTapTest, IsIgnored) {
    open();
    GetParam().act(*this);
    until(5.0);
    EXPECT_EQ(static_cast<int>(startsSinceOpening(kTouch).size()), GetParam().touches);
    EXPECT_EQ(shown(), GetParam().at5);
    EXPECT_FALSE(nameVoicesOverlap());
}

INSTANTIATE_TEST_SUITE_P(
    LessonTest, LessonIgnoredTapTest,
    ::testing::Values(
        IgnoredTap{"NextWhileOpening",
                   [](LessonTest& t) {
                       // Both moments lie before 1.0 s, the time from which even the back button
                       // starts to work.
                       t.until(0.5);
                       t.tap(kNext);
                       t.until(0.95);
                       t.tap(kNext);
                   },
                   0, kName1},
        IgnoredTap{"NextBeforeTheFirstName",
                   [](LessonTest& t) {
                       // The back button would already work at this time, but there is no name yet
                       // to step from or to replay.
                       t.until(1.2);
                       t.tap(kNext);
                       t.tapPicture();
                   },
                   0, kName1},
        IgnoredTap{"NextWhileTheFirstNameArrives",
                   [](LessonTest& t) {
                       // The name is visible from 1.5 s but still moving. Taps stay blocked until
                       // its voice starts at 2.0 s, a tenth of a second later.
                       t.until(1.9);
                       t.tap(kPrev);
                       t.tapPicture();
                   },
                   0, kName1},
        IgnoredTap{"NextAndPreviousWhileTheNameChanges",
                   [](LessonTest& t) {
                       // Only this first tap counts, hence one touch sound. The change runs until
                       // 3.0 s: at 2.3 s the old name is leaving, at 2.8 s the new one is
                       // arriving, and both phases must refuse taps.
                       t.until(2.0);
                       t.tap(kNext);
                       t.until(2.3);
                       t.tap(kNext);
                       t.until(2.8);
                       t.tap(kPrev);
                       t.tapPicture();
                   },
                   1, kName2},
        IgnoredTap{"NextWhileTheVoiceIsReplayed",
                   [](LessonTest& t) {
                       // This tap starts the replay and makes the one touch sound. At 2.3 s the
                       // voice is speaking again but the picture has not settled, so neither Next
                       // nor a second replay may start.
                       t.until(2.0);
                       t.tapPicture();
                       t.until(2.3);
                       t.tap(kNext);
                       t.tapPicture();
                   },
                   1, kName1}),
    [](const ::testing::TestParamInfo<IgnoredTap>& info) { return std::string(info.param.when); });

// Pins the boundary to one frame. The tap just before 3.0 s is lost, the one at 3.0 s counts, so
// the lesson reaches 3 and the touch is heard twice. The result of the early tap() is not checked;
// the list of touch sounds is the proof.
TEST_F(LessonTest, TapsCountAgainFromTheMomentTheVoiceStarts) {
    open();
    until(2.0);
    ASSERT_TRUE(tap(kNext));
    until(3.0 - kFrame);
    tap(kNext);
    until(3.0);
    ASSERT_TRUE(tap(kNext));
    until(5.0);
    EXPECT_EQ(shown().number, "3");
    EXPECT_THAT(startsSinceOpening(kTouch), ElementsAre(At(2.0), At(3.0)));
}

// The action that leaves the lesson and the class of the screen it must lead to.
struct WayOut {
    const char* name;
    std::function<void(LessonTest&)> leave;
    std::string screen;
};

// Names the case in failure messages, as std::function has no readable form.
void PrintTo(const WayOut& c, std::ostream* out) { *out << c.name; }

class LessonWayOutTest : public LessonTest, public ::testing::WithParamInterface<WayOut> {};

// Leaving at 2.1 s must replace the scene at 2.6 s. Until then the name's voice goes on, and a
// second press changes nothing.
TEST_P(LessonWayOutTest, ReplacesTheSceneOnceAfterHalfASecondWithAShortFade) {
    open();
    until(2.1);
    GetParam().leave(*this);
    EXPECT_THAT(startsSinceOpening(kTouch), ElementsAre(At(2.1)));
    advance(0.2);
    // At 2.3 s the first press is still waiting out its half second. A press that counted again
    // would add a second replacement or a second touch sound, and both are ruled out below.
    GetParam().leave(*this);  // a second press while closing
    until(2.6 - kFrame);
    EXPECT_TRUE(replacements().empty());
    EXPECT_TRUE(lastOf(voiceOf(1))->playing());
    // One frame past the due time, so that the replacement has been recorded by then. The time
    // check below allows the same one frame.
    until(2.6 + kFrame);
    const auto replaced = replacements();
    // Has to be an ASSERT, since the lines below read the first element.
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0].transition, "TransitionFade");
    // The cast brings the recorded duration to float precision, the type in which EXPECT_FLOAT_EQ
    // compares.
    EXPECT_FLOAT_EQ(static_cast<float>(replaced[0].duration), 0.15f);
    EXPECT_EQ(replaced[0].screen, GetParam().screen);
    EXPECT_NEAR(replaced[0].time - openedAt(), 2.6, kFrame + 1e-9);
    const harness::SoundRecord* voice = lastOf(voiceOf(1));
    EXPECT_FALSE(voice->finished) << "closing stops every sound";
    EXPECT_THAT(voice->endedAt - openedAt(), At(2.6));
    // The fade of 0.15 s that began at 2.6 s is over, so the current screen is the new one.
    until(3.0);
    EXPECT_EQ(harness::shortTypeName(*screen()), GetParam().screen);
    EXPECT_EQ(startsSinceOpening(kTouch).size(), 1u);
}

// The button and the key for going back must lead to the same screen; the table button leads to
// the other lesson.
INSTANTIATE_TEST_SUITE_P(
    LessonTest, LessonWayOutTest,
    ::testing::Values(WayOut{"Back", [](LessonTest& t) { t.tap(kBack); }, "ScenePilihBelajar"},
                      WayOut{"BackKey", [](LessonTest& t) { t.pressBack(); }, "ScenePilihBelajar"},
                      WayOut{"Tabel", [](LessonTest& t) { t.tap(kTabel); }, "SceneBelajarTable"}),
    [](const ::testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

// The back button and the key are both dead at 0.9 s and the button works at 1.0 s. The scene is
// then replaced about 1.5 s after the opening, before the first voice is due at 2.0 s.
TEST_F(LessonTest, BackWorksFromOneSecondOnEvenBeforeTheFirstName) {
    open();
    until(0.9);
    tap(kBack);
    pressBack();
    until(1.0);
    EXPECT_TRUE(startsSinceOpening(kTouch).empty());
    ASSERT_TRUE(tap(kBack));
    until(2.5);
    ASSERT_EQ(replacements().size(), 1u);
    EXPECT_EQ(replacements()[0].screen, "ScenePilihBelajar");
    EXPECT_TRUE(startsSinceOpening(voiceOf(1)).empty()) << "the screen closed before the first name spoke";
}

// The key is held for a full second, twice the closing delay, so a screen that acted on the press
// would have been replaced before the release. Counted from the release at 3.0 s, the replacement
// is due at 3.5 s.
TEST_F(LessonTest, TheBackKeyActsOnReleaseOnly) {
    open();
    until(2.0);
    keyDown(engine::KeyCode::Back);
    until(3.0);
    EXPECT_TRUE(replacements().empty());
    EXPECT_TRUE(startsSinceOpening(kTouch).empty());
    keyUp(engine::KeyCode::Back);
    until(3.6);
    ASSERT_EQ(replacements().size(), 1u);
    EXPECT_EQ(replacements()[0].screen, "ScenePilihBelajar");
}

// Back is accepted in the middle of a change, when Next would be refused. The timetable is: Next
// at 2.0 s, Back at 2.2 s, name 2 in at 2.5 s, scene replaced at 2.7 s.
TEST_F(LessonTest, ANameChangingWhileClosingStillArrivesUntilTheSceneGoes) {
    open();
    until(2.0);
    ASSERT_TRUE(tap(kNext));
    until(2.2);
    ASSERT_TRUE(tap(kBack));
    until(2.5);
    EXPECT_EQ(shown(), kName2) << "the pending name still comes in";
    until(2.8);
    EXPECT_EQ(replacements().size(), 1u);
    EXPECT_TRUE(startsSinceOpening(voiceOf(2)).empty()) << "its voice was due after the close";
}

// The language before and after building, with the meaning that must show. Each row changes to a
// value that would give the other language, so a screen that read the global late would show the
// wrong text.
struct Language {
    const char* name;
    int builtWith;
    int changedTo;
    const char* meaning;
};

// Prints the row by its name in failure messages.
void PrintTo(const Language& c, std::ostream* out) { *out << c.name; }

class LessonLanguageTest : public LessonTest, public ::testing::WithParamInterface<Language> {};

TEST_P(LessonLanguageTest, IsTheOneInForceWhenTheScreenWasBuilt) {
    open(GetParam().builtWith);
    // Changed after building but before the first name comes in at 1.5 s, which is the moment a
    // late reading would show.
    GlobalVar::language = GetParam().changedTo;
    until(1.5);
    EXPECT_EQ(shown().meaning, GetParam().meaning);
    // The Latin name is the same in every row; only the meaning depends on the language.
    EXPECT_EQ(shown().latin, "Ar Rahman");
}

// 0 is Indonesian, and 3 shows that a value other than 0 and 1 falls back to English.
INSTANTIATE_TEST_SUITE_P(
    LessonTest, LessonLanguageTest,
    ::testing::Values(Language{"Indonesian", 0, 1, "Yang Maha Pengasih"},
                      Language{"English", 1, 0, "The Exceedingly \nCompassionate"},
                      Language{"AnyOtherValueIsEnglish", 3, 0, "The Exceedingly \nCompassionate"}),
    [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

TEST_F(LessonTest, ANameWithoutItsPictureStillReplacesTheLabels) {
    open();
    // Taken out after the lesson is built, so that opening cannot load the frame again.
    engine::SpriteFrameCache::instance().removeSpriteFrameByName("2.png");
    // Announces the missing frame as expected, so the error it logs does not count against the
    // test.
    log().allowAssetError("2.png");
    until(2.0);
    ASSERT_TRUE(tap(kNext));
    until(2.5);
    const Shown now = shown();
    EXPECT_EQ(now.number, "2");
    EXPECT_EQ(now.latin, "Ar Rahiim");
    EXPECT_EQ(now.meaning, "Yang Maha Penyayang");
    EXPECT_NE(now.picture, "1.png");
    // The panel still holds a single child, so the previous picture was replaced and nothing piled
    // up over it.
    EXPECT_EQ(lesson()->display.panelArab->getChildrenCount(), 1u);
    until(3.0);
    // The missing picture does not delay the voice, which comes one second after the tap as usual.
    EXPECT_THAT(startsSinceOpening(voiceOf(2)), ElementsAre(At(3.0)));
}

// Decodes a saved shot. The check is an EXPECT because an ASSERT cannot be used in a function that
// returns a value.
engine::Image readPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep the line from being parsed as the declaration of a function.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::Image image;
    EXPECT_TRUE(image.initWithMemory(bytes.data(), bytes.size())) << path;
    return image;
}

// The parameter is the language the lesson is built with, 0 or 1.
class LessonShotTest : public LessonTest, public ::testing::WithParamInterface<int> {};

// The frame a person sees once the first name rests: its picture in the middle, its meaning below. The
// shots stay in the build tree for review.
TEST_P(LessonShotTest, ShowsTheNameItsPictureAndItsMeaning) {
    open(GetParam());
    until(2.5);
    // One file per language, so the second case does not overwrite the shot of the first.
    const std::string path =
        std::string(AH_SHOT_DIR) + (GetParam() == 0 ? "/lesson.png" : "/lesson_en.png");
    ASSERT_TRUE(shot(path));
    const engine::Image image = readPng(path);
    // The pixel offsets below are worked out from 1366 by 768, so another size has to stop the
    // test here.
    ASSERT_EQ(image.width(), 1366);
    ASSERT_EQ(image.height(), 768);
    // Dark ink and light text within a box of the window, design units.
    auto count = [&](float x0, float y0, float x1, float y1, auto keep) {
        int n = 0;
        for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
                // Design units count y upwards while the image's rows run from the top, so y = 0
                // is row 767. Each pixel takes four bytes, of which the first three are used.
                const uint8_t* p = image.pixels().data() + ((static_cast<size_t>(768 - 1 - y) * 1366 + x) * 4);
                // A match adds 1, since the bool converts to int.
                n += keep(p[0], p[1], p[2]);
            }
        return n;
    };
    const float cx = GlobalVar::relativeSize.width + 512;
    // Dark is judged by the sum of the channels: (60, 60, 60) gives 180 and counts, (70, 70, 70)
    // gives 210 and does not. White needs each channel above 230, so a strong single colour is not
    // taken for text.
    auto dark = [](int r, int g, int b) { return r + g + b < 200; };
    auto white = [](int r, int g, int b) { return r > 230 && g > 230 && b > 230; };
    // The minimums are far below the size of the boxes, here 2000 of 400 x 200 = 80000 pixels.
    // They prove that something is drawn in the right place without depending on the exact shape
    // of the glyphs.
    EXPECT_GT(count(cx - 200, 292, cx + 200, 492, dark), 2000) << "the name in Arabic script";
    EXPECT_GT(count(cx - 273, 135, cx + 273, 221, white), 500) << "the meaning";
    EXPECT_GT(count(cx - 273, 563, cx + 273, 649, dark), 500) << "the Latin name";
}

// The names must match the parameter that open() receives: 0 is Indonesian.
INSTANTIATE_TEST_SUITE_P(LessonTest, LessonShotTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 0 ? "Indonesian" : "English");
                         });

TEST_F(LessonTest, AMeaningWiderThanItsPanelIsScaledDownToFitIt) {
    open();
    until(2.0);
    // Nine steps forward from name 1, each tapped on the frame in which the voice before it
    // starts.
    for (int step = 0; step < 9; ++step) {
        ASSERT_TRUE(tap(kNext));
        advance(1.0);
    }
    ASSERT_EQ(shown().meaning, "Yang Maha Mempunyai Keagungan dan Kebesaran");
    const engine::Node* panel = lesson()->display.panelArti;
    // The box has the label's scale applied and is measured in the panel's own coordinates, so it
    // can be compared with 0 and the panel's width.
    const engine::Rect text = panel->getChildByTag(1)->getBoundingBox();
    EXPECT_GE(text.minX(), 0);
    EXPECT_LE(text.maxX(), panel->getContentSize().width);
    // Scaling applies only to text that is too wide; the shorter Latin name beside it must stay at
    // 1.
    EXPECT_FLOAT_EQ(lesson()->display.panelLatin->getChildByTag(1)->getScale(), 1.f) << "a name that fits keeps its size";
    advance(0.5);
    EXPECT_TRUE(shot(std::string(AH_SHOT_DIR) + "/lesson_longest.png"));
}

}  // namespace
