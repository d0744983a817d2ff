// Quiz game 4 as a child plays it: dealing, swapping meaning cards by dragging (onto a card, a name
// card, empty space; one finger per drag), Check and the judging of every order, what Check shuts out,
// a drag held across the next deal, and Back.
#include "activities/SceneBermain4PasangArti.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "TimedScreen.h"
#include "engine/scene/Label.h"
#include "toolkit/GlobalVar.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using harness::Near;

using Order = std::array<int, 3>;  // the row of meaning card 0, 1, 2

// The play area starts 171 units into a 1366-unit window.
const engine::Vec2 kName[3] = {{443, 578}, {443, 400}, {443, 222}};
const engine::Vec2 kSlot[3] = {{923, 578}, {923, 400}, {923, 222}};
// Halfway between the columns at 443 and 923 and between the rows at 578 and 400, so a card
// dropped here is centred on no other card.
const engine::Vec2 kEmpty(683, 489);

// Reads the running screen through its child tags and members. The helpers look the nodes up again
// on every call, so a test keeps no pointer to a card across the change to the next deal.
class Game4Test : public harness::TimedScreenTest {
protected:
    void open() { openTimed(&SceneBermain4PasangArti::scene); }
    SceneBermain4PasangArti* game() const { return screenAs<SceneBermain4PasangArti>(); }
    // i is the number of the meaning card, not its row; the row is cardSlot()[i]. The result is
    // null when the screen has no child of that tag, and the helpers below use it unchecked.
    engine::Node* card(int i) const { return game()->getChildByTag(SceneBermain4PasangArti::kMeaningTag + i); }
    engine::Node* hint() const { return game()->getChildByTag(SceneBermain4PasangArti::kHintTag); }
    std::string score() const { return game()->quiz.labelScore->getString(); }
    Order cardSlot() const { return game()->cardSlot; }
    bool isPlain(int i) const { return !card(i)->getChildByTag(SceneBermain4PasangArti::kFaceTag)->isVisible(); }
    engine::Color4B labelColour(int i) const {
        return dynamic_cast<engine::Label*>(card(i)->getChildByTag(SceneBermain4PasangArti::kLabelTag))->getTextColor();
    }
    engine::Vec2 check() const { return centreOf(*findButton(checkFrame())); }
    static std::string checkFrame() {
        return GlobalVar::byLanguage("SceneBermain4/EN_ButtonCek.png", "SceneBermain4/ButtonCek.png");
    }
    void pressCheck() { tapAt(check()); }
};

// The draws of a deal of names a, b, c with meaning card j in row order[j]: the names, then for rows
// 0, 1, 2 in turn the card that goes there.
void scriptDeal(harness::ScreenTest& test, std::array<int, 3> names, Order order) {
    test.scriptRand({names[0], names[1], names[2]});
    // order lists rows by card while the draws list cards by row, so the loop inverts it: for {2,
    // 0, 1} row 0 is found at index 1, row 1 at 2 and row 2 at 0, which scripts the draws 1, 2, 0.
    // order must hold 0, 1 and 2 once each; a row not found would script a 3.
    for (int row = 0; row < 3; ++row)
        test.scriptRand({static_cast<int>(std::find(order.begin(), order.end(), row) - order.begin())});
}

// Rows 1, 2 and 3: three different meanings in both languages.
const std::array<int, 3> kNames = {0, 1, 2};

// --- dealing ---

TEST_F(Game4Test, ADealShowsNamesBesideShuffledMeaningsAndTakesInputHalfASecondLater) {
    scriptDeal(*this, {3, 10, 20}, {2, 0, 1});
    open();
    until(1.3);
    EXPECT_FALSE(game()->quiz.isAnswerReady);
    until(1.55);
    EXPECT_TRUE(game()->quiz.isAnswerReady);
    EXPECT_EQ(scriptedDrawsLeft(), 0u);
    EXPECT_EQ(cardSlot(), (Order{2, 0, 1}));
    // The draws count from 0 and the pictures from 1, so draw 3 shows 4.png.
    const char* pictures[] = {"4.png", "11.png", "21.png"};
    for (int j = 0; j < 3; ++j) {
        engine::Node* name = game()->getChildByTag(j);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getPosition(), kName[j]);
        EXPECT_FLOAT_EQ(name->getScale(), 0.35f);
        EXPECT_NE(findByFrame(name, pictures[j]), nullptr);
        EXPECT_EQ(card(j)->getPosition(), kSlot[cardSlot()[static_cast<size_t>(j)]]);
        EXPECT_FLOAT_EQ(card(j)->getScale(), 0.35f);
        EXPECT_FALSE(isPlain(j));
        EXPECT_EQ(labelColour(j), engine::Color4B(255, 255, 255, 255));
    }
    EXPECT_EQ(harness::textOf(*card(0)->getChildByTag(SceneBermain4PasangArti::kLabelTag)), "Yang Maha\nSuci");
    expectNoAssetErrors();
}

TEST_F(Game4Test, TheThreeMeaningsOfADealAlwaysReadDifferently) {
    // Rows 23, 36 and 78 all mean "Yang Maha Tinggi"; rows 8 and 15 "Yang Maha Perkasa".
    scriptRand({22, 35, 77, 35, 7, 77, 14, 22, 4});
    // The names take all nine draws above: 22 is kept, 35, 77 and 35 repeat its meaning, 7 is
    // kept, 77, 14 and 22 repeat one of the two, and 4 is kept. These three then put cards 0, 1
    // and 2 in rows 0, 1 and 2.
    scriptRand({0, 1, 2});
    open();
    until(1.6);
    EXPECT_EQ(scriptedDrawsLeft(), 0u);
    std::vector<std::string> meanings;
    for (int j = 0; j < 3; ++j) meanings.push_back(harness::textOf(*card(j)->getChildByTag(SceneBermain4PasangArti::kLabelTag)));
    EXPECT_THAT(meanings, ElementsAre("Yang Maha\nTinggi", "Yang Maha\nPerkasa", "Yang Maha\nPemberi Keselamatan"));
    expectNoAssetErrors();
}

// --- the swap table ---

enum class Onto { Card, NameCard, Empty };

struct SwapCase {
    Onto onto;
    Order after;
    double restsAt;  // seconds after the drop when a new drag may start
    bool hintGoes;
};

void PrintTo(const SwapCase& c, std::ostream* os) { *os << "onto " << static_cast<int>(c.onto); }

// The array follows the order of the Onto values, so a new value needs its name at the same place.
// GoogleTest wants these names unique in the suite and made of letters, digits and underscores.
std::string swapName(const ::testing::TestParamInfo<SwapCase>& info) {
    const char* names[] = {"Card", "NameCard", "Empty"};
    return names[static_cast<int>(info.param.onto)];
}

class Swaps : public Game4Test, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(Swaps, MoveTheCardsAndFreeTheNextDragWhenTheyRest) {
    const SwapCase& c = GetParam();
    scriptDeal(*this, kNames, {1, 0, 2});
    open();
    until(2.0);
    const engine::Vec2 to = c.onto == Onto::Card ? kSlot[0] : c.onto == Onto::NameCard ? kName[0] : kEmpty;
    drag(kSlot[1], to);  // card 0, from row 1
    // Taken after the drag because the gesture itself may take time; the waits below count from
    // the release.
    const double dropped = now() - t0;
    EXPECT_THAT(startsOf("sfx/touch"), ElementsAre(Near(2.0)));
    EXPECT_EQ(cardSlot(), c.after);
    // isTouchReady must turn within 0.05 s either side of restsAt; testing both sides catches a
    // lock that ends too early as well as one that ends too late.
    until(dropped + c.restsAt - 0.05);
    EXPECT_FALSE(game()->isTouchReady);
    until(dropped + c.restsAt + 0.05);
    EXPECT_TRUE(game()->isTouchReady);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(card(j)->getPosition(), kSlot[c.after[static_cast<size_t>(j)]]) << "card " << j;
    // Late enough for a hint on its way out to have gone; where no swap took place it must still
    // be fully opaque.
    until(dropped + 1.1);
    if (c.hintGoes) {
        EXPECT_EQ(hint(), nullptr);
    } else {
        ASSERT_NE(hint(), nullptr);
        EXPECT_EQ(hint()->getOpacity(), 255);
    }
    // A drop neither scores nor costs.
    EXPECT_EQ(score(), "0");
    EXPECT_THAT(startsOf("sfx/benar"), IsEmpty());
    EXPECT_THAT(startsOf("sfx/voices_id/salah"), IsEmpty());
    expectNoAssetErrors();
}

// All three start from {1, 0, 2}. Only the drop on a card exchanges two entries, giving {0, 1, 2}
// and a rest after 0.3 s; the other two send the card home in 0.2 s and leave the hint standing.
INSTANTIATE_TEST_SUITE_P(Drops, Swaps,
                         ::testing::Values(SwapCase{Onto::Card, {0, 1, 2}, 0.3, true},
                                           SwapCase{Onto::NameCard, {1, 0, 2}, 0.2, false},
                                           SwapCase{Onto::Empty, {1, 0, 2}, 0.2, false}),
                         swapName);

TEST_F(Game4Test, ADraggedCardKeepsItsOffsetUnderTheFingerAndNameCardsStayPut) {
    scriptDeal(*this, kNames, {1, 0, 2});
    open();
    until(2.0);
    touchBegan(0, kName[0]);
    touchMoved(0, kEmpty);
    EXPECT_EQ(game()->getChildByTag(0)->getPosition(), kName[0]);
    touchEnded(0, kEmpty);
    // The finger lands 20 right of and 15 above the card's centre. Moving it by (-200, 50) must
    // take the card from (923, 222) to (723, 272), while the finger is at (743, 287); a card that
    // jumped to the finger would fail here.
    const engine::Vec2 grip = kSlot[2] + engine::Vec2(20, 15);
    touchBegan(0, grip);
    touchMoved(0, grip + engine::Vec2(-200, 50));
    EXPECT_EQ(card(2)->getPosition(), kSlot[2] + engine::Vec2(-200, 50));
    touchEnded(0, grip + engine::Vec2(-200, 50));
    until(2.5);
    EXPECT_EQ(card(2)->getPosition(), kSlot[2]);
    EXPECT_THAT(startsOf("sfx/touch"), ElementsAre(Near(2.0)));
    expectNoAssetErrors();
}

TEST_F(Game4Test, ASecondFingerNeitherStartsADragNorDropsTheFirst) {
    scriptDeal(*this, kNames, {1, 0, 2});
    open();
    until(2.0);
    touchBegan(0, kSlot[1]);  // card 0
    touchMoved(0, kSlot[1] + engine::Vec2(0, 60));
    // Finger 0 still holds card 0. If this finger were given a drag of its own, its release over
    // row 0 would exchange cards 2 and 1.
    touchBegan(1, kSlot[2]);  // card 2
    touchMoved(1, kSlot[0]);
    touchEnded(1, kSlot[0]);
    until(2.5);
    EXPECT_EQ(cardSlot(), (Order{1, 0, 2}));
    EXPECT_EQ(card(2)->getPosition(), kSlot[2]);
    EXPECT_EQ(card(0)->getPosition(), kSlot[1] + engine::Vec2(0, 60));
    touchMoved(0, kSlot[0]);
    touchEnded(0, kSlot[0]);
    EXPECT_EQ(cardSlot(), (Order{0, 1, 2}));
    EXPECT_THAT(startsOf("sfx/touch"), ElementsAre(Near(2.0)));
    expectNoAssetErrors();
}

// --- the judging table ---

struct JudgeCase {
    Order order;
    int start;  // the score before Check
    std::array<bool, 3> right;
    int final;
};

void PrintTo(const JudgeCase& c, std::ostream* os) {
    *os << "order " << c.order[0] << c.order[1] << c.order[2] << " from " << c.start;
}

std::string judgeName(const ::testing::TestParamInfo<JudgeCase>& info) {
    const JudgeCase& c = info.param;
    return "Order" + std::to_string(c.order[0]) + std::to_string(c.order[1]) + std::to_string(c.order[2]) + "From" +
           std::to_string(c.start);
}

class Judging : public Game4Test, public ::testing::WithParamInterface<JudgeCase> {};

TEST_P(Judging, JudgesCardByCardFromTheTopWithTheFloorAtZero) {
    const JudgeCase& c = GetParam();
    // Deals played first to reach the start: 0 -> 10 -> 4 and 0 -> 8 -> 14 -> 20.
    std::vector<Order> before;
    // A right card adds 10 and a wrong one takes 2, with no score below 0. From 0, {1, 0, 2} gives
    // 0, 0, 10, and {1, 2, 0} then gives 8, 6, 4.
    if (c.start == 4) before = {{1, 0, 2}, {1, 2, 0}};
    if (c.start == 20) before = {{2, 1, 0}, {0, 2, 1}, {0, 2, 1}};
    // The draws are used up in the order they were scripted, so the deals go in as they will be
    // played, the judged one last.
    for (const Order& o : before) scriptDeal(*this, kNames, o);
    scriptDeal(*this, kNames, c.order);
    open();
    double checkAt = 2.0;
    // Checks are 4 s apart: the next deal comes 3.1 s after a Check, and the rest leaves its cards
    // time to be dealt. With three deals before it, the judged Check falls at 14 s.
    for (size_t k = 0; k < before.size(); ++k, checkAt += 4.0) {
        until(checkAt);
        pressCheck();
    }
    until(checkAt);
    ASSERT_EQ(score(), std::to_string(c.start));
    ASSERT_EQ(cardSlot(), c.order);
    // The deals before have left sounds in the log; these counts let the comparison at the end
    // skip them.
    const size_t benar = startsOf("sfx/benar").size();
    const size_t salah = startsOf("sfx/voices_id/salah").size();
    pressCheck();
    EXPECT_FALSE(game()->quiz.isAnswerReady);
    // Card i is judged i seconds after Check, so it must look untouched 0.05 s before that moment
    // and show its result 0.05 s after.
    for (int i = 0; i < 3; ++i) {
        until(checkAt + i - 0.05);
        EXPECT_FALSE(isPlain(i)) << "card " << i;
        until(checkAt + i + 0.05);
        EXPECT_EQ(isPlain(i), c.right[static_cast<size_t>(i)]) << "card " << i;
        EXPECT_EQ(labelColour(i), c.right[static_cast<size_t>(i)] ? engine::Color4B(0, 0, 0, 255)
                                                                   : engine::Color4B(255, 255, 255, 255));
        // The mark stands in the row of name i.
        const engine::Node* mark = findByFrame(c.right[static_cast<size_t>(i)] ? "Benar.png" : "Salah.png");
        // When two cards running get the same mark, as in order 120, the lookup must give the one
        // in row i and not the one before it.
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->getPosition(), kSlot[i]);
    }
    // The last card is judged at 2 s and the next deal comes at 3.1 s, so the score is read
    // between the two.
    until(checkAt + 3.0);
    EXPECT_EQ(score(), std::to_string(c.final));
    std::vector<::testing::Matcher<double>> rights, wrongs;
    // Each sound is expected 0.1 s after its card is judged and goes into one list or the other.
    // If a list stays empty, ElementsAreArray demands that no such sound was played.
    for (int i = 0; i < 3; ++i) (c.right[static_cast<size_t>(i)] ? rights : wrongs).push_back(Near(checkAt + i + 0.1));
    const auto benars = startsOf("sfx/benar");
    const auto salahs = startsOf("sfx/voices_id/salah");
    EXPECT_THAT(std::vector<double>(benars.begin() + static_cast<long>(benar), benars.end()), ElementsAreArray(rights));
    EXPECT_THAT(std::vector<double>(salahs.begin() + static_cast<long>(salah), salahs.end()), ElementsAreArray(wrongs));
    expectNoAssetErrors();
}

// A card is right when it sits in the row of its name.
#define ORDERS_FROM(start, f012, f021, f102, f120, f201, f210)                          \
    JudgeCase{{0, 1, 2}, start, {true, true, true}, f012},                               \
        JudgeCase{{0, 2, 1}, start, {true, false, false}, f021},                         \
        JudgeCase{{1, 0, 2}, start, {false, false, true}, f102},                         \
        JudgeCase{{1, 2, 0}, start, {false, false, false}, f120},                        \
        JudgeCase{{2, 0, 1}, start, {false, false, false}, f201},                        \
        JudgeCase{{2, 1, 0}, start, {false, true, false}, f210}

// Eighteen cases, six orders from three starts. From 0 the floor works card by card: 210 goes 0,
// 10, 8, where a floor applied to the total alone would give 6. From 4, order 120 goes 2, 0, 0;
// from 20 the floor is never reached, so 120 ends at 14.
INSTANTIATE_TEST_SUITE_P(Orders, Judging,
                         ::testing::Values(ORDERS_FROM(0, 30, 6, 10, 0, 0, 8), ORDERS_FROM(4, 34, 10, 10, 0, 0, 10),
                                           ORDERS_FROM(20, 50, 26, 26, 14, 14, 26)),
                         judgeName);

// --- what Check shuts out ---

TEST_F(Game4Test, CheckBeforeTheCardsAreReadyAndASecondCheckAndADragAfterCheckAreIgnored) {
    scriptDeal(*this, kNames, {1, 0, 2});
    scriptDeal(*this, kNames, {0, 1, 2});
    open();
    until(1.2);
    pressCheck();  // still dealing
    until(1.8);
    EXPECT_THAT(startsOf("sfx/touch"), IsEmpty());
    EXPECT_EQ(findByFrame("Salah.png"), nullptr);
    EXPECT_TRUE(game()->quiz.isAnswerReady);
    until(2.0);
    pressCheck();
    until(2.5);
    pressCheck();
    // Judging is under way, so this drag of card 0 onto card 1 must change nothing; taken, it
    // would make the order {0, 1, 2}.
    drag(kSlot[1], kSlot[0]);
    until(3.5);
    EXPECT_THAT(startsOf("sfx/touch"), ElementsAre(Near(2.0)));
    EXPECT_EQ(cardSlot(), (Order{1, 0, 2}));
    EXPECT_EQ(card(0)->getPosition(), kSlot[1]);
    until(5.0);
    EXPECT_EQ(score(), "10");
    EXPECT_EQ(startsOf("sfx/benar").size() + startsOf("sfx/voices_id/salah").size(), 3u);
    // The next deal comes 3.1 s after the one Check taken.
    until(5.3);
    EXPECT_EQ(cardSlot(), (Order{0, 1, 2}));
    EXPECT_FALSE(isPlain(0));
    expectNoAssetErrors();
}

TEST_F(Game4Test, ADragHeldAcrossTheNextDealIsCancelledAtCheckAndMovesNoNewCard) {
    scriptDeal(*this, kNames, {1, 0, 2});
    scriptDeal(*this, {3, 4, 5}, {2, 0, 1});
    open();
    until(2.0);
    touchBegan(0, kSlot[1]);  // card 0
    touchMoved(0, kEmpty);
    until(2.2);
    // Another finger presses Check: the held card goes home and is judged there.
    touchBegan(1, check());
    touchEnded(1, check());
    until(2.45);
    EXPECT_EQ(card(0)->getPosition(), kSlot[1]);
    // Finger 0 is still down, but its drag has ended, so moving it must leave the card where it
    // is.
    touchMoved(0, kSlot[0]);
    EXPECT_EQ(card(0)->getPosition(), kSlot[1]);
    // The cards are judged at 2.2, 3.2 and 4.2 s and the next deal follows 3.1 s after Check, at
    // 5.3 s, so 5.0 falls between.
    until(5.0);
    EXPECT_EQ(score(), "10");
    until(5.5);  // the next deal came at 5.1
    // The finger that went down in the first deal now moves and lifts over row 2, where the new
    // card 0 belongs; it must neither move nor swap a card.
    touchMoved(0, kSlot[2]);
    touchEnded(0, kSlot[2]);
    until(6.0);
    Order dealt = cardSlot();
    EXPECT_EQ(dealt, (Order{2, 0, 1}));
    std::sort(dealt.begin(), dealt.end());
    EXPECT_EQ(dealt, (Order{0, 1, 2}));
    for (int j = 0; j < 3; ++j) EXPECT_EQ(card(j)->getPosition(), kSlot[cardSlot()[static_cast<size_t>(j)]]);
    EXPECT_NE(hint(), nullptr);
    // The new deal takes drags as usual.
    EXPECT_TRUE(game()->isTouchReady);
    // In {2, 0, 1} row 2 holds card 0 and row 0 holds card 1; exchanging them gives {0, 2, 1}.
    drag(kSlot[2], kSlot[0]);  // card 0 onto card 1
    EXPECT_EQ(cardSlot(), (Order{0, 2, 1}));
    expectNoAssetErrors();
}

// --- Back ---

TEST_F(Game4Test, BackTakesTheRibbonDownAndShowsTheChoiceScreenAfterAThirdOfASecond) {
    scriptDeal(*this, kNames, {1, 0, 2});
    open();
    until(10);
    log().clear();
    pressBack();
    until(12);
    const auto changes = scenesSinceOpening();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].screen, "ScenePilihBermain");
    EXPECT_THAT(changes[0].time - t0, Near(10.4));
    EXPECT_EQ(findByName("nativeadsribbon"), nullptr);
    expectNoAssetErrors();
}

TEST_F(Game4Test, CarriesNoRibbonAndNoMascots) {
    scriptDeal(*this, kNames, {1, 0, 2});
    open();
    until(2.0);
    EXPECT_FALSE(log().contains("createTextAds"));
    EXPECT_EQ(findByFrame("SpriteKarakterCowok1.png"), nullptr);
    EXPECT_EQ(findByFrame("SpriteKarakterCewek1.png"), nullptr);
    expectNoAssetErrors();
}

// --- what a person sees ---

class Game4Shot : public Game4Test, public ::testing::WithParamInterface<int> {};

TEST_P(Game4Shot, MidQuestion) {
    // Set before the screen opens, so that it is built in this language.
    GlobalVar::language = GetParam();
    scriptDeal(*this, {0, 42, 64}, {2, 0, 1});
    open();
    until(2.0);
    // Card 1 on its way to the top row.
    touchBegan(0, kSlot[0]);
    touchMoved(0, kSlot[0] + engine::Vec2(-60, -90));
    until(2.1);
    const std::string name = std::string("game4-mid-question-") + (GetParam() != 0 ? "en" : "id") + ".png";
    EXPECT_TRUE(shot(std::string(AH_SHOT_DIR) + "/" + name));
    touchEnded(0, kSlot[0] + engine::Vec2(-60, -90));
    expectNoAssetErrors();
}

INSTANTIATE_TEST_SUITE_P(Languages, Game4Shot, ::testing::Values(0, 1));

}  // namespace
