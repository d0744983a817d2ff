// The learn-mode choice as a child meets it: its pictures in both languages, and where each button
// leads.
#include "screens/ScenePilihBelajar.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "activities/SceneBelajarNextPrev.h"
#include "screens/SceneMenu.h"
#include "toolkit/GlobalVar.h"

namespace {

// The window is 1366 wide: the play area starts 171 in.
constexpr float kRx = 171;

class LearnChoiceTest : public harness::AppScreenTest {
protected:
    void open(int language) {
        // Set before the screen is built, since the pictures are chosen by language. The 0.6 s
        // afterwards let the opening finish, so tests see the buttons at rest.
        GlobalVar::language = language;
        openScreen(&ScenePilihBelajar::scene);
        advance(0.6);
    }
};

// A picture's frame name and the window position of its centre, not of its anchor point.
struct Picture {
    const char* frame;
    engine::Vec2 at;
};

struct LayoutCase {
    int language;
    const char* title;
    const char* tableButton;
};

// GoogleTest finds this by the type's namespace and prints the language when a case fails, instead
// of the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << (c.language != 0 ? "English" : "Indonesian"); }

class LearnLayout : public LearnChoiceTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LearnLayout, ShowsItsPicturesInTheInterfaceLanguageAtTheirPlaces) {
    const LayoutCase& c = GetParam();
    open(c.language);
    // Positions are written as the play area's left edge plus an offset: the title is at 171 + 512
    // = 683, the middle of the window. Back hangs on the window's corner instead, at (1312, 714).
    const Picture pictures[] = {
        {"Background.png", {kRx + 512, 384}},
        {c.title, {kRx + 512, 631}},
        {"ScenePilihBelajar/ButtonBelajarOnebyOne.png", {kRx + 255, 323}},
        {"ScenePilihBelajar/ButtonBelajarAuto.png", {kRx + 512, 323}},
        {c.tableButton, {kRx + 769, 323}},
        // 54 from the window's right edge and its top.
        {"ButtonBack.png", {1366 - 54, 768 - 54}},
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.frame);
        engine::Node* node = findByFrame(p.frame);
        // Stops the case before the node is dereferenced, so a missing picture is reported by its
        // name from the trace.
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(isShown(*node));
        EXPECT_FLOAT_EQ(centreOf(*node).x, p.at.x);
        EXPECT_FLOAT_EQ(centreOf(*node).y, p.at.y);
    }
    // Goes through both languages' pictures and skips the two this case expects, so the remaining
    // two must be absent. In English those are TextPilihBelajar_IN and the table button without a
    // suffix. The std::string makes it a comparison of text, not of pointers.
    for (const char* other : {"ScenePilihBelajar/TextPilihBelajar_EN.png", "ScenePilihBelajar/TextPilihBelajar_IN.png",
                              "ScenePilihBelajar/ButtonBelajarTabel_EN.png", "ScenePilihBelajar/ButtonBelajarTabel.png"})
        if (std::string(other) != c.title && std::string(other) != c.tableButton) {
            EXPECT_EQ(findByFrame(other), nullptr) << other;
        }
    // The shared decoration stands still here.
    ASSERT_NE(findByFrame("Forground.png"), nullptr);
    EXPECT_FLOAT_EQ(findByFrame("Forground.png")->getPositionX(), kRx + 512);
    expectNoAssetErrors();
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LearnLayout,
    ::testing::Values(LayoutCase{0, "ScenePilihBelajar/TextPilihBelajar_IN.png", "ScenePilihBelajar/ButtonBelajarTabel.png"},
                      LayoutCase{1, "ScenePilihBelajar/TextPilihBelajar_EN.png",
                                 "ScenePilihBelajar/ButtonBelajarTabel_EN.png"}));

struct ButtonCase {
    const char* button;
    const char* screen;
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.button; }

class LearnButtons : public LearnChoiceTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(LearnButtons, EachButtonOpensItsScreenWithATransitionOfFifteenHundredths) {
    const ButtonCase& c = GetParam();
    // Indonesian only, because the table button's frame name in the cases is the Indonesian one.
    open(0);
    const size_t changes = scenes().size();
    ASSERT_TRUE(tap(c.button));
    frame();
    ASSERT_EQ(scenes().size(), changes + 1);
    EXPECT_EQ(scenes().back().screen, c.screen);
    EXPECT_EQ(scenes().back().transition, "TransitionFade");
    // The cast matters: 0.15 as a double and 0.15f are different values, so both sides are
    // compared as floats.
    EXPECT_FLOAT_EQ(static_cast<float>(scenes().back().duration), 0.15f);
    // A second tap on the way out does nothing.
    tapAt(500, 323);
    // Twice the 0.15 s transition, so a change set off late by the second tap would still be
    // counted.
    advance(0.3);
    EXPECT_EQ(scenes().size(), changes + 1);
    expectNoAssetErrors();
}

INSTANTIATE_TEST_SUITE_P(Buttons, LearnButtons,
                         ::testing::Values(ButtonCase{"ScenePilihBelajar/ButtonBelajarOnebyOne.png", "SceneBelajarNextPrev"},
                                           ButtonCase{"ScenePilihBelajar/ButtonBelajarAuto.png", "SceneBelajarOtomatis"},
                                           ButtonCase{"ScenePilihBelajar/ButtonBelajarTabel.png", "SceneBelajarTable"},
                                           ButtonCase{"ButtonBack.png", "SceneMenu"}));

// --- the menu theme on the road of a lesson ---

TEST_F(LearnChoiceTest, BackFromALessonStartsTheThemeAgainAndBackToTheMenuKeepsIt) {
    // Returns the theme's records in the order they started, so [0] is the menu's first start and
    // [1] the one after the lesson. A sound that has ended keeps its record, which is why size()
    // counts starts.
    auto themes = [this] {
        std::vector<harness::SoundRecord> out;
        for (const auto& s : sounds())
            if (s.name.find("sfx/theme") != std::string::npos) out.push_back(s);
        return out;
    };
    openScreen(&SceneMenu::scene);
    advance(4.5);  // the menu starts the theme once its title has landed
    ASSERT_TRUE(tap("SceneMenu/ButtonBelajar.png"));
    advance(0.85);
    ASSERT_TRUE(tap("ScenePilihBelajar/ButtonBelajarOnebyOne.png"));
    advance(1.5);
    ASSERT_NE(screenAs<SceneBelajarNextPrev>(), nullptr);
    // Still a single start: the learn choice let the menu's theme run on, and only the lesson
    // ended it.
    ASSERT_EQ(themes().size(), 1u);
    EXPECT_FALSE(themes()[0].playing()) << "the lesson runs without music";

    pressBack();
    advance(1.35);  // the lesson's 0.5 s way out, the fade, the opening
    ASSERT_NE(screenAs<ScenePilihBelajar>(), nullptr);
    ASSERT_EQ(themes().size(), 2u);
    EXPECT_TRUE(themes()[1].playing());
    // Searches from the newest sound backwards, because the title's voice may also have been
    // spoken on the first visit. If it was never spoken the result is -1, a time before the test
    // began.
    const double voice = [this] {
        for (auto it = sounds().rbegin(); it != sounds().rend(); ++it)
            if (it->name.find("sfx/voices_id/title_belajar.") != std::string::npos) return it->startedAt;
        return -1.0;
    }();
    // Checked 0.3 s after the voice began, so a stop sent late by the lesson's way out would show
    // as a cut.
    EXPECT_TRUE(wasPlayingAt("sfx/voices_id/title_belajar.ogg", voice + 0.3)) << "the lesson's way out does not cut it";

    ASSERT_TRUE(tap("ButtonBack.png"));
    advance(0.5);
    ASSERT_NE(screenAs<SceneMenu>(), nullptr);
    // Still two starts and the second still playing: half a second after going back, the menu has
    // neither stopped the theme nor begun it again.
    ASSERT_EQ(themes().size(), 2u);
    EXPECT_TRUE(themes()[1].playing());
    expectNoAssetErrors();
}

// --- what a person sees ---

class LearnShot : public LearnChoiceTest, public ::testing::WithParamInterface<int> {};

TEST_P(LearnShot, Opened) {
    open(GetParam());
    // The parameter is the language number, so the two pictures are choice-learn-id.png for 0 and
    // choice-learn-en.png for 1.
    const std::string name = std::string("choice-learn-") + (GetParam() != 0 ? "en" : "id") + ".png";
    EXPECT_TRUE(shot(std::string(AH_SHOT_DIR) + "/" + name));
    expectNoAssetErrors();
}

INSTANTIATE_TEST_SUITE_P(Languages, LearnShot, ::testing::Values(0, 1));

}  // namespace
