// The game choice as a child meets it: the four games' pictures in both languages, the game number each
// button stores and the help card it opens, Back, and the whole road of a game from the main menu
// back to this screen.
#include "screens/ScenePilihBermain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "AppHarness.h"
#include "activities/SceneResult.h"
#include "screens/SceneBantuan.h"
#include "screens/SceneMenu.h"
#include "toolkit/CustomVar.h"
#include "toolkit/GlobalVar.h"

namespace {

// The window is 1366 wide: the play area starts 171 in.
constexpr float kRx = 171;

class GameChoiceTest : public harness::AppScreenTest {
protected:
    void open(int language) {
        GlobalVar::language = language;
        openScreen(&ScenePilihBermain::scene);
        advance(0.6);
    }
};

// One row for each game: its picture in both languages, its centre measured from the play area's
// left edge, and the number that its tap stores.
struct GameButton {
    const char* indonesian;
    const char* english;
    float x;
    int game;
    const char* helpPanel;  // the help card's panel in Indonesian
};

// Names a failing case by its Indonesian picture, which is different in every row.
void PrintTo(const GameButton& c, std::ostream* os) { *os << c.indonesian; }

// From left to right the numbers run from 1 to 4, and each help panel ends in the same number. The
// first button's centre is at 171 + 135 = 306 in the window.
constexpr GameButton kGameButtons[] = {
    {"internal/ButtonBermainTebakNama_IN.png", "internal/ButtonBermainTebakNama_EN.png", 135, 1,
     "SceneBantuan/PanelBantuan1.png"},
    {"internal/ButtonBermainPasangNama_IN.png", "internal/ButtonBermainPasangNama_EN.png", 385, 2,
     "SceneBantuan/PanelBantuan2.png"},
    {"internal/ButtonBermainTebakArti_IN.png", "internal/ButtonBermainTebakArti_EN.png", 638, 3,
     "SceneBantuan/PanelBantuan3.png"},
    {"internal/ButtonBermainPasangArti_IN.png", "internal/ButtonBermainPasangArti_EN.png", 890, 4,
     "SceneBantuan/PanelBantuan4.png"},
};

class GameButtons : public GameChoiceTest, public ::testing::WithParamInterface<GameButton> {};

TEST_P(GameButtons, StoresItsGameNumberAndOpensThatHelpCardWithAQuarterSecondFade) {
    const GameButton& c = GetParam();
    // No row uses 0, so the number found after the tap cannot be left over from the case before.
    CustomVar::GAME_ID = 0;
    open(0);
    const size_t changes = scenes().size();
    ASSERT_TRUE(tap(c.indonesian));
    // Checked before the frame that changes the screen: the number has to be stored by the time
    // the help card is built from it.
    EXPECT_EQ(CustomVar::GAME_ID, c.game);
    frame();
    ASSERT_EQ(scenes().size(), changes + 1);
    EXPECT_EQ(scenes().back().screen, "SceneBantuan");
    EXPECT_EQ(scenes().back().transition, "TransitionFade");
    EXPECT_FLOAT_EQ(static_cast<float>(scenes().back().duration), 0.25f);
    // The search starts at the new screen, so nothing outside it can satisfy the check.
    EXPECT_NE(findByFrame(screen(), c.helpPanel), nullptr) << "the card was built for this game";
    expectNoAssetErrors();
}

TEST_P(GameButtons, StandsAtItsPlaceInBothLanguages) {
    const GameButton& c = GetParam();
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        open(language);
        // Asks for the other language's picture first, so a screen that showed both at once would
        // fail.
        EXPECT_EQ(findButton(language != 0 ? c.indonesian : c.english), nullptr);
        engine::Node* button = findButton(language != 0 ? c.english : c.indonesian);
        ASSERT_NE(button, nullptr);
        EXPECT_FLOAT_EQ(centreOf(*button).x, kRx + c.x);
        EXPECT_FLOAT_EQ(centreOf(*button).y, 384);
        // After the 0.6 s in open() the button has its full size, so its centre and scale are
        // those at rest.
        EXPECT_FLOAT_EQ(button->getScale(), 1.f);
    }
    expectNoAssetErrors();
}

INSTANTIATE_TEST_SUITE_P(Games, GameButtons, ::testing::ValuesIn(kGameButtons));

TEST_F(GameChoiceTest, BackLeavesTheGameNumberAndGoesToTheMenuWithAFadeOfFifteenHundredths) {
    // A number other than 0, so both a reset and an overwrite by the Back button would show.
    CustomVar::GAME_ID = 3;
    open(0);
    ASSERT_TRUE(tap("ButtonBack.png"));
    EXPECT_EQ(CustomVar::GAME_ID, 3);
    frame();
    EXPECT_EQ(scenes().back().screen, "SceneMenu");
    EXPECT_EQ(scenes().back().transition, "TransitionFade");
    EXPECT_FLOAT_EQ(static_cast<float>(scenes().back().duration), 0.15f);
}

TEST_F(GameChoiceTest, TheTitleAndBackStandAtTheirPlacesInBothLanguages) {
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        open(language);
        // The two picks mirror each other: in English the _EN title must be there and the _IN one
        // missing, in Indonesian the other way round.
        const char* title = language != 0 ? "ScenePilihBermain/TextPilihBermain_EN.png"
                                          : "ScenePilihBermain/TextPilihBermain_IN.png";
        const char* other = language != 0 ? "ScenePilihBermain/TextPilihBermain_IN.png"
                                           : "ScenePilihBermain/TextPilihBermain_EN.png";
        ASSERT_NE(findByFrame(title), nullptr);
        EXPECT_EQ(findByFrame(other), nullptr);
        EXPECT_FLOAT_EQ(centreOf(*findByFrame(title)).x, kRx + 512);
        EXPECT_FLOAT_EQ(centreOf(*findByFrame(title)).y, 631);
        EXPECT_FLOAT_EQ(centreOf(*findByFrame("Background.png")).x, kRx + 512);
        ASSERT_NE(findButton("ButtonBack.png"), nullptr);
        // Measured from the window's edges and not from the play area, so kRx is not added: 1366 -
        // 54 = 1312 across and 768 - 54 = 714 up.
        EXPECT_FLOAT_EQ(centreOf(*findButton("ButtonBack.png")).x, 1366 - 54);
        EXPECT_FLOAT_EQ(centreOf(*findButton("ButtonBack.png")).y, 768 - 54);
    }
    expectNoAssetErrors();
}

// --- the road of a game ---

TEST_F(GameChoiceTest, TheRoadFromTheMenuThroughAGameAndItsResultBackToTheGameChoice) {
    openScreen(&SceneMenu::scene);
    advance(0.6);
    ASSERT_TRUE(tap("SceneMenu/ButtonBermain.png"));
    // Covers the 0.25 s fade and the 0.6 s that open() gives a new screen, so the next tap meets a
    // button at rest.
    advance(0.85);
    ASSERT_NE(screenAs<ScenePilihBermain>(), nullptr);

    ASSERT_TRUE(tap("internal/ButtonBermainTebakNama_IN.png"));
    advance(0.85);
    ASSERT_NE(screenAs<SceneBantuan>(), nullptr);
    EXPECT_NE(findByFrame("SceneBantuan/TextBantuan1.png"), nullptr);

    ASSERT_TRUE(tap("SceneBantuan/ButtonMulai.png"));
    frame();
    EXPECT_EQ(scenes().back().screen, "SceneBermain1TebakNama");
    // An empty name means that the game replaces the help card directly, without a fade.
    EXPECT_EQ(scenes().back().transition, "");
    // No answer: the game ends at 150 s on the result screen with no star; its buttons come at once.
    advance(151.5);
    ASSERT_NE(screenAs<SceneResult>(), nullptr);
    // The result screen belongs to game 1, the number stored by the button tapped at the start of
    // this road.
    EXPECT_EQ(GlobalVar::resultsGame, 1);

    ASSERT_TRUE(tap("SceneResult/ButtonMenu.png"));
    frame();
    EXPECT_EQ(scenes().back().screen, "ScenePilihBermain");
    advance(0.85);
    ASSERT_NE(screenAs<ScenePilihBermain>(), nullptr);
    EXPECT_TRUE(isShown(*findButton("internal/ButtonBermainTebakNama_IN.png")));

    std::vector<std::string> road;
    // Neighbouring repeats are joined, so a screen recorded twice in a row counts once: A, A, B, A
    // becomes A, B, A. A later return to the same screen stays in the list.
    for (const auto& s : scenes())
        if (road.empty() || road.back() != s.screen) road.push_back(s.screen);
    const std::vector<std::string> expected = {"SceneMenu",     "ScenePilihBermain",      "SceneBantuan",
                                               "SceneBermain1TebakNama", "SceneResult", "ScenePilihBermain"};
    // Must hold before the next line, which steps back from end() by the expected length and would
    // leave the list if it were shorter.
    ASSERT_GE(road.size(), expected.size());
    // Only the tail is compared, so screens recorded before the main menu was opened do not
    // matter.
    EXPECT_EQ(std::vector<std::string>(road.end() - static_cast<long>(expected.size()), road.end()), expected);
    expectNoAssetErrors();
}

// --- what a person sees ---

class GameChoiceShot : public GameChoiceTest, public ::testing::WithParamInterface<int> {};

TEST_P(GameChoiceShot, Opened) {
    open(GetParam());
    // Built from the language number: choice-game-id.png for 0 and choice-game-en.png for 1.
    const std::string name = std::string("choice-game-") + (GetParam() != 0 ? "en" : "id") + ".png";
    EXPECT_TRUE(shot(std::string(AH_SHOT_DIR) + "/" + name));
    expectNoAssetErrors();
}

INSTANTIATE_TEST_SUITE_P(Languages, GameChoiceShot, ::testing::Values(0, 1));

}  // namespace
