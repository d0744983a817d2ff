// The table of names as a child uses it: the list and its thumb dragged and springing back at either
// end, taps on rows that say a name and blink the row, the strip the rows show in, and the two ways out.
#include "activities/SceneBelajarTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "activities/SceneBelajarNextPrev.h"
#include "toolkit/CustomVar.h"
#include "toolkit/GlobalVar.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// One frame of the virtual clock. Tests advance by it to let a touch take effect, and use half of
// it as a margin between two frame times.
constexpr double kFrame = 1.0 / 60;
constexpr const char* kOneByOne = "SceneBelajar/ButtonOnebyOne.png";
constexpr const char* kBack = "ButtonBack.png";
constexpr const char* kTouch = "sfx/touch.ogg";
// The list's largest offset and the thumb's two ends.
constexpr float kMaxScroll = 15874;
// The thumb travels 612 - 72 = 540 units while the list travels 15874, so one unit of thumb is
// 15874 / 540 = 29.396296 units of list. The tests below use that ratio, and the two ends have to
// change together with kMaxScroll.
constexpr float kThumbTop = 612;
constexpr float kThumbEnd = 72;

::testing::Matcher<double> At(double seconds) { return ::testing::DoubleNear(seconds, 1e-6); }

std::string voiceOf(int number) { return "sfx/ah" + std::to_string(number) + ".ogg"; }

// Opens the table on the harness's virtual clock and reads the scroll state back from node
// positions: the list from row 1, the thumb from its own node. Touches are built from where the
// nodes stand at that moment, so a point taken before a scroll no longer lies on the same row
// after it.
class TableTest : public harness::AppScreenTest {
public:
    void open(int language = GlobalVar::INDONESIAN) {
        // Set before the screen is opened, because the header and the meanings are chosen while it
        // is built.
        GlobalVar::language = language;
        openScreen(SceneBelajarTable::scene);
        // ASSERT_NE returns from the function it stands in, so open() has to return void.
        ASSERT_NE(table(), nullptr);
    }
    SceneBelajarTable* table() const { return screenAs<SceneBelajarTable>(); }
    // The horizontal offset that every x in these tests is counted from: rows rest at rx() + 512
    // and the thumb at rx() + 986.
    float rx() const { return GlobalVar::relativeSize.width; }

    // Row n (1 to 99).
    engine::Node* row(int n) const { return table()->rowsClip->getChildByTag(n - 1); }
    // Row 1's height above its rest.
    float offset() const { return row(1)->getPositionY() - 590; }
    float thumbY() const { return table()->scrollThumb->getPositionY(); }
    // A point on row n's picture column, where it stands now.
    engine::Vec2 onRow(int n) const { return {rx() + 400, row(n)->getPositionY()}; }
    engine::Vec2 onThumb() const { return centreOf(*table()->scrollThumb); }
    // The texts row n shows, in the order they were added.
    std::vector<std::string> textsOf(int n) const {
        // Nodes without text, such as the picture, are skipped, so the indexes count texts and not
        // children. Usually 0 is the Latin name, 1 the meaning and 2 the number; row 85 has two
        // Latin texts, which moves its meaning to index 2.
        std::vector<std::string> out;
        for (const engine::NodePtr& child : row(n)->getChildren())
            if (!harness::textOf(*child).empty()) out.push_back(harness::textOf(*child));
        return out;
    }

    // Moves of one touch by each dy in turn, a frame apart, from `from`; the finger stays down.
    engine::Vec2 moveBy(int id, engine::Vec2 from, const std::vector<float>& dys) {
        // Neither begins nor lifts the touch. The caller does both, and passes the returned point
        // to touchEnded or to a further moveBy so that the finger does not jump.
        engine::Vec2 at = from;
        for (float dy : dys) {
            frame();
            at.y += dy;
            touchMoved(id, at);
        }
        return at;
    }
    // A list swipe: down at y, up by `by` in steps of 50 (the last shorter), lifted.
    void swipe(float y, float by) {
        // Both y and y + by should lie in the strip, below 676: swipe(60, 600) runs from 60 to
        // 660. The steps are far above the 5 units a tap allows, so a swipe speaks no name.
        engine::Vec2 at(rx() + 400, y);
        touchBegan(0, at);
        std::vector<float> steps;
        for (float left = by; left != 0;) {
            // The last step equals what is left, so the subtraction gives exactly 0 and the loop
            // ends. For 90 the steps are 50 and 40; for 600 they are twelve of 50. A negative
            // value works the same way downwards.
            const float step = left > 0 ? std::min(50.f, left) : std::max(-50.f, left);
            steps.push_back(step);
            left -= step;
        }
        touchEnded(0, moveBy(0, at, steps));
    }
    // The name voices started, in order.
    std::vector<std::string> voices() const {
        // Matching the prefix at position 0 leaves out the title voice and the touch sound, which
        // the harness also records.
        std::vector<std::string> out;
        for (const auto& s : sounds())
            if (s.name.rfind("sfx/ah", 0) == 0) out.push_back(s.name);
        return out;
    }

protected:
    void TearDown() override {
        // The language is a global that outlives the test, so it is put back for the next one.
        GlobalVar::language = GlobalVar::INDONESIAN;
        harness::AppScreenTest::TearDown();
    }
};

TEST_F(TableTest, BuildingLogsTheScreenHidesTheBannerAndCarriesNoRibbon) {
    // The result is dropped on purpose: calls made before the screen opens must not count as calls
    // made by building it.
    takeHostCalls();
    open();
    const auto calls = describe(takeHostCalls());
    EXPECT_THAT(calls, Contains(HasSubstr("scene_belajar_3_mode_tabel")));
    EXPECT_THAT(calls, Contains(HasSubstr("hideBanner")));
    EXPECT_THAT(calls, Not(Contains(HasSubstr("showBanner"))));
    EXPECT_FALSE(log().contains("createTextAds"));
    EXPECT_THAT(startsSinceOpening("sfx/voices_id/title_belajar3.ogg"), ElementsAre(At(0.0)));
}

TEST_F(TableTest, OpensAtItsTopWithEveryRowInPlace) {
    open();
    EXPECT_FLOAT_EQ(row(1)->getPositionY(), 590);
    EXPECT_FLOAT_EQ(thumbY(), kThumbTop);
    EXPECT_FLOAT_EQ(table()->scrollThumb->getPositionX(), rx() + 986);
    // All 99 rows exist from the start, even those far below the strip. Row 99 rests at 590 - 166
    // * 98 = -15678.
    ASSERT_EQ(table()->rowsClip->getChildrenCount(), 99u);
    for (int n = 1; n <= 99; ++n) {
        EXPECT_FLOAT_EQ(row(n)->getPositionX(), rx() + 512) << n;
        EXPECT_FLOAT_EQ(row(n)->getPositionY(), 590 - 166.f * static_cast<float>(n - 1)) << n;
        EXPECT_EQ(harness::imageNameOf(*row(n)),
                  n % 2 == 1 ? "SceneBelajar/PanelTabel1.png" : "SceneBelajar/PanelTabel2.png");
    }
    EXPECT_THAT(textsOf(1), ElementsAre("Ar Rahman", "Yang Maha Pengasih", "1"));
    EXPECT_THAT(textsOf(99), ElementsAre("As Shabuur", "Yang Maha Penyabar", "99"));
    EXPECT_NE(findNode(row(1), [](const engine::Node& n) { return harness::imageNameOf(n) == "1.png"; }), nullptr);
    // The strip the rows show in: window-wide, from the bottom to the header.
    const engine::Rect strip = table()->rowsClip->getBoundingBox();
    // The strip spans the whole window, so its edges are checked against 0 and winSize and not
    // against rx().
    EXPECT_FLOAT_EQ(strip.minX(), 0);
    EXPECT_FLOAT_EQ(strip.minY(), 0);
    EXPECT_FLOAT_EQ(strip.maxX(), GlobalVar::winSize.width);
    // This top edge also decides taps: a lift at y 675 reaches a row and one at 676 does not, as
    // the tap cases below show.
    EXPECT_FLOAT_EQ(strip.maxY(), 676);
    EXPECT_NE(findByFrame("SceneBelajar/PanelTabel.png"), nullptr);
    EXPECT_NE(findByFrame("SceneBelajar/PanelScollBar.png"), nullptr);
    EXPECT_NE(findByFrame("Forground.png"), nullptr);
}

TEST_F(TableTest, RowEightyFiveShowsItsLatinNameOnTwoLines) {
    open();
    // The wildcard stands for the meaning, which is not the subject here. What counts is four
    // texts in this row against three in row 84.
    EXPECT_THAT(textsOf(85), ElementsAre("Dzul Jalaali", "Wal Ikraam", ::testing::_, "85"));
    EXPECT_THAT(textsOf(84), ElementsAre("Malikul Mulki", ::testing::_, "84"));
}

TEST_F(TableTest, EveryTextStaysInItsColumn) {
    open();
    for (int n = 1; n <= 99; ++n) {
        SCOPED_TRACE("row " + std::to_string(n));
        const engine::Node* picture =
            findNode(row(n), [n](const engine::Node& node) { return harness::imageNameOf(node) == std::to_string(n) + ".png"; });
        // Stops here on a missing picture, since its box is the divider between the two columns
        // and is read next.
        ASSERT_NE(picture, nullptr);
        const engine::Rect between = picture->getBoundingBox();
        for (const engine::NodePtr& child : row(n)->getChildren()) {
            const std::string text = harness::textOf(*child);
            // The number label is neither a Latin name nor a meaning, so it is left out of the
            // column check.
            if (text.empty() || text == std::to_string(n)) continue;
            const engine::Rect box = child->getBoundingBox();
            // A text that starts right of the picture, with one unit of slack, is taken as the
            // meaning. A meaning that slid further over the picture would land in the other branch
            // and fail there, because it ends beyond the picture's left edge.
            if (box.minX() > between.maxX() - 1) {
                EXPECT_LE(box.maxX(), row(n)->getContentSize().width) << text << ": the meaning ends in the row";
            } else {
                EXPECT_LE(box.maxX(), between.minX()) << text << ": the Latin name ends before the picture";
            }
        }
    }
}

// One language to build the table in and what it should show. The list of two-line rows is
// compared for Indonesian; for English it stays empty and a count is checked instead.
struct Language {
    const char* name;
    int language;
    const char* header;
    std::vector<int> twoLineMeanings;  // rows whose meaning shows on two lines
};

// GoogleTest finds this overload through the type's namespace and prints the name for a failing
// parameter, where it would otherwise dump the struct's bytes.
void PrintTo(const Language& c, std::ostream* out) { *out << c.name; }

class TableLanguageTest : public TableTest, public ::testing::WithParamInterface<Language> {};

TEST_P(TableLanguageTest, ShowsTheHeaderAndTheMeaningsOfTheLanguageItWasBuiltWith) {
    open(GetParam().language);
    EXPECT_NE(findByFrame(GetParam().header), nullptr);
    // Collects the rows whose meaning holds a line break. The meaning is text 1, except in row 85,
    // where the second Latin line pushes it to text 2.
    std::vector<int> twoLines;
    for (int n = 1; n <= 99; ++n)
        if (textsOf(n)[n == 85 ? 2 : 1].find('\n') != std::string::npos) twoLines.push_back(n);
    if (GetParam().language == GlobalVar::INDONESIAN) {
        EXPECT_EQ(twoLines, GetParam().twoLineMeanings);
        EXPECT_EQ(textsOf(10)[1], "Yang Maha Mempunyai\nKeagungan dan Kebesaran");
    } else {
        EXPECT_EQ(twoLines.size(), 64u) << "English meanings keep their own breaks";
        EXPECT_EQ(textsOf(1)[1], "The Exceedingly \nCompassionate");
        EXPECT_EQ(textsOf(41)[1], "The Majestic");
    }
}

INSTANTIATE_TEST_SUITE_P(
    TableTest, TableLanguageTest,
    ::testing::Values(Language{"Indonesian", 0, "SceneBelajar/PanelTabel.png", {10, 58, 65, 85}},
                      Language{"English", 1, "SceneBelajar/EN_PanelTabel.png", {}}),
    [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

// --- dragging ---

TEST_F(TableTest, AListDragMovesEveryRowAndTheThumbWithIt) {
    // Both moves stay within the list's range, so no spring takes part and the offset is simply
    // the sum of the moves: 120 + 180 = 300.
    open();
    const engine::Vec2 from = onRow(2);
    touchBegan(0, from);
    moveBy(0, from, {120, 180});
    EXPECT_FLOAT_EQ(offset(), 300);
    EXPECT_FLOAT_EQ(row(50)->getPositionY(), 590 - 166 * 49 + 300);
    // The thumb moves against the list and by the smaller ratio: 300 / 29.396296 is about 10.2, so
    // it stands near 601.8.
    EXPECT_NEAR(thumbY(), kThumbTop - 300 / 29.396296f, 1e-3);
    touchEnded(0, from + engine::Vec2(0, 300));
    // A second is ample for any glide or spring after the lift to show up in the offset.
    advance(1.0);
    EXPECT_FLOAT_EQ(offset(), 300) << "the list stays where it was left";
}

TEST_F(TableTest, APullAboveTheTopSnapsBackToRestInAFifthOfASecond) {
    open();
    const engine::Vec2 from = onRow(2);
    touchBegan(0, from);
    engine::Vec2 at = moveBy(0, from, {-40});
    EXPECT_FLOAT_EQ(offset(), -40) << "the step is shown, then the spring starts";
    advance(0.1);
    // The spring runs evenly over 0.2 s, so halfway through it the pull of 40 has shrunk to 20.
    EXPECT_NEAR(offset(), -20, 1e-3);
    // The thumb follows the list past the end as well: an offset of -20 puts it about 0.7 above
    // its top.
    EXPECT_GT(thumbY(), kThumbTop);
    // The drag is over: the same finger moves nothing more.
    moveBy(0, at, {-30, 60});
    // With the 0.1 s before and the two frames spent on the moves, this makes about 0.23 s, past
    // the end of the 0.2 s spring.
    advance(0.1);
    EXPECT_FLOAT_EQ(offset(), 0);
    EXPECT_FLOAT_EQ(row(99)->getPositionY(), 590 - 166 * 98);
    EXPECT_FLOAT_EQ(thumbY(), kThumbTop);
    touchEnded(0, at);
    advance(0.5);
    EXPECT_FLOAT_EQ(offset(), 0);
    // The single move of 40 was too long for a tap, so the lift on a row speaks nothing.
    EXPECT_TRUE(voices().empty());
}

TEST_F(TableTest, APushPastTheEndSnapsToTheLastRowWithTheThumbAtItsEnd) {
    open();
    // 26 swipes of 600 bring the list to 15600; the next one passes 15874.
    for (int i = 0; i < 26; ++i) swipe(60, 600);
    EXPECT_FLOAT_EQ(offset(), 15600);
    // 274 units are left. Five steps of 50 reach 15850 and the sixth passes the end at 15900,
    // which starts the spring while the finger is still moving; the remaining steps must not
    // disturb it.
    swipe(60, 600);
    advance(0.2);
    EXPECT_FLOAT_EQ(offset(), kMaxScroll);
    // 590 - 166 * 98 + 15874 = 196.
    EXPECT_FLOAT_EQ(row(99)->getPositionY(), 196) << "the last row rests low in the strip";
    EXPECT_FLOAT_EQ(thumbY(), kThumbEnd);
    EXPECT_TRUE(voices().empty());
}

TEST_F(TableTest, TheThumbMovedToItsEndGivesTheLargestOffsetWithoutASnap) {
    open();
    const engine::Vec2 from = onThumb();
    touchBegan(0, from);
    // 540 units down in steps of 54.
    engine::Vec2 at = moveBy(0, from, std::vector<float>(10, -54));
    // Ten steps of 54 are the thumb's full 540 units. The tolerance covers float rounding, since
    // the offset is built up from ten scaled steps and no spring sets it to the exact value.
    EXPECT_NEAR(offset(), kMaxScroll, 0.01);
    EXPECT_NEAR(thumbY(), kThumbEnd, 1e-3);
    advance(0.5);
    EXPECT_NEAR(offset(), kMaxScroll, 0.01) << "no spring";
    // Back up by 100: the thumb still drives the list.
    at = moveBy(0, at, {100});
    // The thumb's 100 units are about 2940 units of list, which leaves the offset near 12934.
    EXPECT_NEAR(offset(), kMaxScroll - 100 * 29.396296f, 0.02);
    touchEnded(0, at);
}

TEST_F(TableTest, TheThumbMovedOneUnitPastItsEndSnaps) {
    open();
    const engine::Vec2 from = onThumb();
    touchBegan(0, from);
    engine::Vec2 at = moveBy(0, from, std::vector<float>(10, -54));
    ASSERT_NEAR(offset(), kMaxScroll, 0.01);
    at = moveBy(0, at, {-1});
    // One unit of thumb is about 29.4 units of list, so a bound of 20 past the end tells the shown
    // step from one that was cut off at the limit.
    EXPECT_GT(offset(), kMaxScroll + 20) << "the step is shown, then the spring starts";
    advance(0.2);
    EXPECT_FLOAT_EQ(offset(), kMaxScroll);
    EXPECT_FLOAT_EQ(thumbY(), kThumbEnd);
    // The drag is over.
    moveBy(0, at, {200});
    // Had the drag gone on, 200 units of thumb would have moved the list by about 5879.
    EXPECT_FLOAT_EQ(offset(), kMaxScroll);
    touchEnded(0, at);
}

TEST_F(TableTest, ATouchOutsideTheThumbAndTheStripDragsNothing) {
    open();
    // The touch begins above the strip's edge at 676, and its moves then enter the strip at 620
    // and 520. Where the touch began decides whether it drags.
    const engine::Vec2 header(rx() + 400, 720);
    touchBegan(0, header);
    moveBy(0, header, {-100, -100});
    touchEnded(0, header + engine::Vec2(0, -200));
    EXPECT_FLOAT_EQ(offset(), 0);
    EXPECT_FLOAT_EQ(thumbY(), kThumbTop);
}

// --- tapping ---

struct Tap {
    const char* name;
    // The touch, from the list at rest; returns the row whose voice should play, 0 for none.
    std::function<int(TableTest&)> touch;
};

void PrintTo(const Tap& c, std::ostream* out) { *out << c.name; }

class TableTapTest : public TableTest, public ::testing::WithParamInterface<Tap> {};

// Runs a touch and checks its outcome one frame later. Zero means silence; any other number must
// be the one voice heard, its id must be the current voice, and that row must blink.
TEST_P(TableTapTest, SpeaksTheRowUnderTheFingerOnlyForATap) {
    open();
    until(1.5);
    const int expected = GetParam().touch(*this);
    advance(kFrame);
    if (expected == 0) {
        EXPECT_TRUE(voices().empty());
        return;
    }
    EXPECT_THAT(voices(), ElementsAre(voiceOf(expected)));
    EXPECT_EQ(CustomVar::S_VOICE, lastOf(voiceOf(expected))->id);
    // The row blinks: out in 0.3 s, back in 0.3 s.
    advance(0.3);
    // The frame already advanced puts this check just after the darkest point, when the row is on
    // its way back, so the bound is 30 and not 0.
    EXPECT_LT(row(expected)->getOpacity(), 30);
    // Brings the time since the touch to about 0.67 s, past the 0.6 s blink.
    advance(0.35);
    EXPECT_EQ(row(expected)->getOpacity(), 255);
}

INSTANTIATE_TEST_SUITE_P(
    TableTest, TableTapTest,
    ::testing::Values(
        Tap{"NoMove",
            [](TableTest& t) {
                t.tapAt(t.onRow(3));
                return 3;
            }},
        Tap{"MovesOfFiveFiveFive",
            [](TableTest& t) {
                const engine::Vec2 from = t.onRow(3);
                t.touchBegan(0, from);
                // The limit of 5 holds for a single move, not for the sum: the list has moved 15
                // in all and the lift still speaks row 3.
                t.touchEnded(0, t.moveBy(0, from, {5, 5, 5}));
                EXPECT_FLOAT_EQ(t.offset(), 15);
                return 3;
            }},
        Tap{"MovesOfFiveDownAtTheTop",
            [](TableTest& t) {
                // Small steps that pull past the top spring back and still count as a tap.
                const engine::Vec2 from = t.onRow(2);
                t.touchBegan(0, from);
                // The pull starts the spring and ends the drag, yet the touch remains a tap. The
                // finger lifts at 419, still on row 2, which rests at 424.
                t.touchEnded(0, t.moveBy(0, from, {-5}));
                return 2;
            }},
        Tap{"OneMoveOfSix",
            [](TableTest& t) {
                const engine::Vec2 from = t.onRow(3);
                t.touchBegan(0, from);
                // One unit over the limit for a single move, so the touch has become a drag and
                // stays silent.
                t.touchEnded(0, t.moveBy(0, from, {6}));
                return 0;
            }},
        Tap{"ThumbMovedByOne",
            [](TableTest& t) {
                // The finger slides off the thumb onto row 3 and lifts there.
                const engine::Vec2 from = t.onThumb();
                t.touchBegan(0, from);
                t.frame();
                // The finger drops by one unit only, well inside a tap's limit, so the silence
                // comes from the touch having begun on the thumb and not from the distance.
                const engine::Vec2 over(t.onRow(3).x, from.y - 1);
                t.touchMoved(0, over);
                t.touchEnded(0, engine::Vec2(over.x, t.row(3)->getPositionY()));
                return 0;
            }},
        Tap{"LiftedAtTheHeader",
            [](TableTest& t) {
                // Row 1 scrolled up under the header, where it is hidden.
                t.swipe(300, 90);
                // Row 1 now stands at 590 + 90 = 680. Both taps below are close to its middle but
                // not under the strip's edge, so the hidden part must not answer.
                t.advance(0.5);
                t.tapAt(t.rx() + 400, 676);
                t.tapAt(t.rx() + 400, 700);
                return 0;
            }},
        Tap{"LiftedJustUnderTheHeader",
            [](TableTest& t) {
                t.swipe(300, 90);
                t.advance(0.5);
                // The same scroll as the case before, one unit lower: here the finger is inside
                // the strip and row 1 speaks.
                t.tapAt(t.rx() + 400, 675);
                return 1;
            }},
        Tap{"BesideTheRows",
            [](TableTest& t) {
                t.tapAt(t.rx() + 20, t.onRow(3).y);
                // Rows are 166 apart, so 82 below row 3 is one unit short of halfway to row 4.
                // Neither row takes a touch there.
                t.tapAt(t.rx() + 512, t.row(3)->getPositionY() - 82);
                return 0;
            }}),
    [](const ::testing::TestParamInfo<Tap>& info) { return std::string(info.param.name); });

TEST_F(TableTest, ASecondRowDuringAVoiceStopsTheFirst) {
    open();
    tapAt(onRow(1));
    advance(0.2);
    tapAt(onRow(2));
    advance(kFrame);
    const harness::SoundRecord* first = lastOf(voiceOf(1));
    const harness::SoundRecord* second = lastOf(voiceOf(2));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Not finished but with an end time means the voice was cut. That end must fall together with
    // the start of the second voice, so the two do not overlap.
    EXPECT_FALSE(first->finished);
    EXPECT_THAT(first->endedAt, At(second->startedAt));
    EXPECT_EQ(CustomVar::S_VOICE, second->id);
    EXPECT_FALSE(playsOverlap("sfx/ah"));
}

TEST_F(TableTest, ATouchTakenAwayIsNoTapAndEndsTheDrag) {
    open();
    const engine::Vec2 from = onRow(2);
    touchBegan(0, from);
    // The touch is cancelled on row 2 without having moved, so a lift at this point would have
    // spoken the name.
    touchCancelled(0, from);
    advance(kFrame);
    EXPECT_TRUE(voices().empty());
    EXPECT_FALSE(table()->isListDrag);
}

// --- leaving ---

struct WayOut {
    const char* name;
    std::function<void(TableTest&)> leave;
    std::string screen;
    // The title the screen it opens speaks as it is built.
    std::string title;
};

void PrintTo(const WayOut& c, std::ostream* out) { *out << c.name; }

class TableWayOutTest : public TableTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(TableWayOutTest, IsIgnoredWhileTheButtonsArrive) {
    open();
    until(0.9);
    GetParam().leave(*this);
    until(1.5);
    // Counting from half a frame after opening leaves out a replacement stamped with the opening
    // itself, while one made in the first frame would still be seen.
    EXPECT_TRUE(replacementsAfter(openedAt() + kFrame / 2).empty());
    EXPECT_TRUE(startsSinceOpening(kTouch).empty());
}

TEST_P(TableWayOutTest, LeavesAtOnceStoppingTheVoiceUnderTheTouchSound) {
    open();
    until(1.5);
    tapAt(onRow(85));  // long enough to be still playing
    until(1.6);
    GetParam().leave(*this);
    EXPECT_THAT(startsSinceOpening(kTouch), ElementsAre(At(1.6)));
    const harness::SoundRecord* voice = lastOf(voiceOf(85));
    ASSERT_NE(voice, nullptr);
    // The voice must still have been sounding when the table was left; otherwise its end at 1.6 s
    // would say nothing about being stopped.
    EXPECT_FALSE(voice->finished);
    EXPECT_THAT(voice->endedAt - openedAt(), At(1.6)) << "stopped before the touch sound starts";
    EXPECT_TRUE(lastOf(kTouch)->playing());
    // A single frame is enough, because the table has no way-out animation to wait for before the
    // screen is replaced.
    advance(kFrame);
    const auto replaced = replacementsAfter(openedAt() + kFrame / 2);
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0].transition, "TransitionFade");
    EXPECT_FLOAT_EQ(static_cast<float>(replaced[0].duration), 0.15f);
    EXPECT_EQ(replaced[0].screen, GetParam().screen);
    // Leaving again during the 0.15 s fade must not open a second screen, so the count stays at
    // one.
    GetParam().leave(*this);
    advance(1.0);
    EXPECT_EQ(replacementsAfter(openedAt() + kFrame / 2).size(), 1u);
}

TEST_P(TableWayOutTest, TheScreenItOpensSpeaksItsTitleUncut) {
    open();
    until(1.5);
    GetParam().leave(*this);
    until(2.0);  // the fade of 0.15 s and the opened screen's first moments
    ASSERT_EQ(harness::shortTypeName(*screen()), GetParam().screen);
    const harness::SoundRecord* title = lastOf(GetParam().title);
    ASSERT_NE(title, nullptr);
    EXPECT_THAT(title->startedAt - openedAt(), At(1.5)) << "spoken as the screen is built";
    // The title starts at the same moment as the press, so the table has to stop its sounds before
    // the new screen is built; stopping them afterwards would silence the title.
    EXPECT_TRUE(wasPlayingAt(title->name, title->startedAt + 0.3)) << "the table's way out does not cut it";
}

INSTANTIATE_TEST_SUITE_P(
    TableTest, TableWayOutTest,
    ::testing::Values(WayOut{"Back", [](TableTest& t) { t.tap(kBack); }, "ScenePilihBelajar",
                             "sfx/voices_id/title_belajar.ogg"},
                      WayOut{"BackKey", [](TableTest& t) { t.pressBack(); }, "ScenePilihBelajar",
                             "sfx/voices_id/title_belajar.ogg"},
                      WayOut{"OneByOne", [](TableTest& t) { t.tap(kOneByOne); }, "SceneBelajarNextPrev",
                             "sfx/voices_id/title_belajar1.ogg"}),
    [](const ::testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

// The buttons ignore a press this early, but rows answer from the start.
TEST_F(TableTest, TheListIsUsableWhileTheButtonsArrive) {
    open();
    tapAt(onRow(1));
    advance(kFrame);
    EXPECT_THAT(voices(), ElementsAre(voiceOf(1)));
}

TEST_F(TableTest, TheOneByOneButtonOpensTheLessonAtNameOne) {
    open();
    until(1.5);
    // Scrolling 600 brings row 7 to 590 - 996 + 600 = 194, inside the strip, so the next tap
    // speaks it. The lesson must still open at name 1, showing that neither the scroll nor the
    // last tapped row is carried over.
    swipe(60, 600);
    tapAt(onRow(7));
    ASSERT_TRUE(tap(kOneByOne));
    // Longer than the 0.15 s fade, so the lesson is the current screen when it is looked up.
    advance(0.2);
    auto* lesson = screenAs<SceneBelajarNextPrev>();
    ASSERT_NE(lesson, nullptr);
    advance(1.6);
    // The number is read from the panel's child with tag 1, so its absence has to stop the test
    // before the dereference below.
    ASSERT_NE(lesson->display.panelNomor->getChildByTag(1), nullptr);
    EXPECT_EQ(harness::textOf(*lesson->display.panelNomor->getChildByTag(1)), "1");
}

class TableShotTest : public TableTest, public ::testing::WithParamInterface<int> {};

// The list scrolled to its middle by the thumb (rows 48 to 51 in view); the shots stay in the build
// tree for review.
TEST_P(TableShotTest, ScrolledToTheMiddle) {
    open(GetParam());
    until(1.5);
    const engine::Vec2 from = onThumb();
    touchBegan(0, from);
    // Five steps of 54 are 270 units, half the thumb's travel, which puts the list at about 7937
    // and row 50 at about 393.
    touchEnded(0, moveBy(0, from, std::vector<float>(5, -54)));
    EXPECT_NEAR(offset(), kMaxScroll / 2, 0.01);
    EXPECT_TRUE(shot(std::string(AH_SHOT_DIR) + (GetParam() == 0 ? "/table-middle-id.png" : "/table-middle-en.png")));
}

INSTANTIATE_TEST_SUITE_P(TableTest, TableShotTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 0 ? "Indonesian" : "English");
                         });

}  // namespace
