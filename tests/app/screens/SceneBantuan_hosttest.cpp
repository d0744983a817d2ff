// The help card as a child meets it: the help pictures of its game in the interface language, the
// screen name it reports, the start button that opens the game, and the input it ignores.
#include "screens/SceneBantuan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "toolkit/CustomVar.h"
#include "toolkit/GlobalVar.h"

namespace {

using ::testing::ElementsAre;

// The window is 1366 wide: the play area starts 171 in.
constexpr float kRx = 171;

// The tests open the card through this one helper and then follow it by the harness's records of
// scene changes, sounds and host calls.
class HelpCardTest : public harness::AppScreenTest {
protected:
    void open(int game, int language) {
        // The card takes its game and language from these globals, so both are set before the
        // screen is built.
        CustomVar::GAME_ID = game;
        GlobalVar::language = language;
        openScreen(&SceneBantuan::scene);
    }
};

// The first two fields are the input, the rest what must come of it. Language changes pictures
// only: the reported name and the game opened depend on the game alone.
struct HelpCase {
    int game;
    int language;
    const char* panel;
    const char* text;
    const char* startButton;
    const char* screenName;
    const char* gameScreen;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name a failing row; it has to
// stay in the namespace of HelpCase, or the row is printed as raw bytes. The row {3, 1} reads
// "game 3, English".
void PrintTo(const HelpCase& c, std::ostream* os) {
    *os << "game " << c.game << (c.language != 0 ? ", English" : ", Indonesian");
}

// Four games in two languages, eight rows. A new game needs a row for each language, and a picture
// without an English version repeats its Indonesian name in the second one.
constexpr HelpCase kHelpCases[] = {
    {1, 0, "SceneBantuan/PanelBantuan1.png", "SceneBantuan/TextBantuan1.png", "SceneBantuan/ButtonMulai.png",
     "scene_bantuan_1_tebak_nama", "SceneBermain1TebakNama"},
    {2, 0, "SceneBantuan/PanelBantuan2.png", "SceneBantuan/TextBantuan2.png", "SceneBantuan/ButtonMulai.png",
     "scene_bantuan_2_pasang_nama", "SceneBermain2PasangNama"},
    {3, 0, "SceneBantuan/PanelBantuan3.png", "SceneBantuan/TextBantuan3.png", "SceneBantuan/ButtonMulai.png",
     "scene_bantuan_3_tebak_arti", "SceneBermain3TebakArti"},
    {4, 0, "SceneBantuan/PanelBantuan4.png", "SceneBantuan/TextBantuan4.png", "SceneBantuan/ButtonMulai.png",
     "scene_bantuan_4_pasang_arti", "SceneBermain4PasangArti"},
    {1, 1, "SceneBantuan/PanelBantuan1_EN.png", "SceneBantuan/TextBantuan1_EN.png", "SceneBantuan/ButtonMulai_EN.png",
     "scene_bantuan_1_tebak_nama", "SceneBermain1TebakNama"},
    // Game 2's help has no English pictures.
    {2, 1, "SceneBantuan/PanelBantuan2.png", "SceneBantuan/TextBantuan2.png", "SceneBantuan/ButtonMulai_EN.png",
     "scene_bantuan_2_pasang_nama", "SceneBermain2PasangNama"},
    {3, 1, "SceneBantuan/PanelBantuan3_EN.png", "SceneBantuan/TextBantuan3_EN.png", "SceneBantuan/ButtonMulai_EN.png",
     "scene_bantuan_3_tebak_arti", "SceneBermain3TebakArti"},
    {4, 1, "SceneBantuan/PanelBantuan4_EN.png", "SceneBantuan/TextBantuan4_EN.png", "SceneBantuan/ButtonMulai_EN.png",
     "scene_bantuan_4_pasang_arti", "SceneBermain4PasangArti"},
};

// Both TEST_P bodies below run once per row, so the eight rows make sixteen tests.
class HelpCards : public HelpCardTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpCards, ShowsItsGamesHelpInTheInterfaceLanguageAndReportsItsName) {
    const HelpCase& c = GetParam();
    (void)takeHostCalls();
    // The record was emptied just before, so the calls checked further down come from this opening
    // and not from the launch.
    open(c.game, c.language);
    // Long enough for the entrances to end, so positions, scale and opacity are read at rest.
    advance(0.6);
    struct Picture {
        const char* frame;
        engine::Vec2 at;
    };
    // Centres in window coordinates: the x of the play area plus kRx, y unchanged. PanelPilih at
    // 512 lands on 512 + 171 = 683, the middle of a 1366-wide window.
    const Picture pictures[] = {
        {"Background.png", {kRx + 512, 384}},       {"OrnamenSemakTengah.png", {kRx + 536, 82}},
        {"SceneBantuan/PanelPilih.png", {kRx + 512, 384}}, {c.panel, {kRx + 366, 385}},
        {c.text, {kRx + 857, 425}},                 {c.startButton, {kRx + 855, 288}},
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.frame);
        engine::Node* node = findByFrame(p.frame);
        // Stops the test before the null node would be dereferenced; the trace above names the
        // picture that was not found.
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(isShown(*node));
        EXPECT_FLOAT_EQ(centreOf(*node).x, p.at.x);
        EXPECT_FLOAT_EQ(centreOf(*node).y, p.at.y);
    }
    // These two values are animated, so they show that the entrances have finished and not merely
    // that the pictures exist.
    EXPECT_FLOAT_EQ(findByFrame(c.panel)->getScale(), 1.f);
    EXPECT_EQ(findByFrame(c.text)->getOpacity(), 255);

    std::vector<std::string> seen;
    // Keeps event lines and whatever mentions a banner or an interstitial, and drops the rest. The
    // event must begin the line, the advert words may stand anywhere in it, so a call that showed
    // a banner would appear as an extra element and fail the exact match below.
    for (const std::string& line : describe(takeHostCalls()))
        if (line.find("FirebaseWrapper.logEvent") == 0 || line.find("Banner") != std::string::npos ||
            line.find("Interstitial") != std::string::npos)
            seen.push_back(line);
    EXPECT_THAT(seen, ElementsAre("FirebaseWrapper.logEvent(Ljava/lang/String;)V " + std::string(c.screenName),
                                  "AdMobBannerWrapper.hideBanner()V"))
        << "no banner, no interstitial";
    expectNoAssetErrors();
}

TEST_P(HelpCards, StartOpensItsGameWithoutATransition) {
    const HelpCase& c = GetParam();
    open(c.game, c.language);
    advance(0.6);
    const size_t changes = scenes().size();
    ASSERT_TRUE(tap(c.startButton));
    // A single frame is enough, because the start button has no closing animation to wait for.
    frame();
    ASSERT_EQ(scenes().size(), changes + 1);
    EXPECT_EQ(scenes().back().screen, c.gameScreen);
    EXPECT_EQ(scenes().back().transition, "");
    // The list runs in order of starting, so the last entry is the sound of this tap.
    EXPECT_EQ(soundsStarted().back(), "sfx/touch.ogg");
}

INSTANTIATE_TEST_SUITE_P(GamesAndLanguages, HelpCards, ::testing::ValuesIn(kHelpCases));

TEST_F(HelpCardTest, ATapDuringTheOpeningAndTheBackKeyDoNothing) {
    open(3, 0);
    // Taken after the opening, whose own scene change must not count.
    const size_t changes = scenes().size();
    // Just short of the 0.5 s freeze. The next 0.2 s go past its end, to show that the early touch
    // is dropped and not carried out later.
    advance(0.45);
    tapAt(centreOf(*findButton("SceneBantuan/ButtonMulai.png")));
    advance(0.2);
    EXPECT_EQ(scenes().size(), changes) << "frozen for 0.5 s";
    pressBack();
    advance(1.0);
    EXPECT_EQ(scenes().size(), changes);
    // The emptiness test comes first because back() on an empty list is undefined.
    EXPECT_TRUE(soundsStarted().empty() || soundsStarted().back() != "sfx/touch.ogg");
    // The same button works now, so the earlier silence came from the freeze and not from a touch
    // that missed.
    ASSERT_TRUE(tap("SceneBantuan/ButtonMulai.png"));
    frame();
    EXPECT_EQ(scenes().back().screen, "SceneBermain3TebakArti");
}

TEST_F(HelpCardTest, TheCardUnfoldsAndThePicturesComeInAfterTheirDelays) {
    open(1, 0);
    const double t0 = scenes().back().time;
    auto* card = screenAs<SceneBantuan>();
    ASSERT_NE(card, nullptr);
    // The state the entrances start from, read before time moves on: panel flat, button shrunk to
    // nothing, picture transparent, text enlarged.
    EXPECT_FLOAT_EQ(card->panelPilih->getScaleY(), 0.f);
    EXPECT_FLOAT_EQ(card->buttonMulai->getScale(), 0.f);
    EXPECT_EQ(card->panelBantuan->getOpacity(), 0);
    EXPECT_FLOAT_EQ(card->textBantuan->getScale(), 1.3f);
    // Advancing by the difference to now() lands on t0 + 0.15 however long the opening took: were
    // now() already t0 + 0.05, this would advance 0.1.
    advance(t0 + 0.15 - now());
    EXPECT_FLOAT_EQ(card->panelPilih->getScaleY(), 0.f) << "still flat";
    // The extra sixtieth of a second leaves one frame for the actions to reach their end values.
    advance(t0 + 0.5 + 1.0 / 60 - now());
    EXPECT_FLOAT_EQ(card->panelPilih->getScaleY(), 1.f);
    EXPECT_FLOAT_EQ(card->panelBantuan->getScale(), 1.f);
    EXPECT_FLOAT_EQ(card->buttonMulai->getScale(), 1.f);
    // The text is checked later than the others, about 0.62 s after t0.
    advance(0.1);
    EXPECT_EQ(card->textBantuan->getOpacity(), 255);
    EXPECT_FLOAT_EQ(card->textBantuan->getScale(), 1.f);
}

// --- what a person sees ---

class HelpCardShot : public HelpCardTest, public ::testing::WithParamInterface<int> {};

TEST_P(HelpCardShot, Opened) {
    open(3, GetParam());
    advance(1.0);
    // The language goes into the file name so that the second picture does not overwrite the
    // first.
    const std::string name = std::string("help-card-") + (GetParam() != 0 ? "en" : "id") + ".png";
    EXPECT_TRUE(shot(std::string(AH_SHOT_DIR) + "/" + name));
    expectNoAssetErrors();
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpCardShot, ::testing::Values(0, 1));

}  // namespace
