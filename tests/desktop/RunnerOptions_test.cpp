/*
 * Feeds argument lists to parseRunnerOptions() and checks either the options it fills in or the
 * error text it gives. Accepted lists go through parsed(), which also fails the test when the
 * parser refuses them; refused lists sit in one table with the message expected for each. The
 * tests run no app and open no window, so they pin down the command line alone: defaults, value
 * ranges, repeated options and the options that depend on each other.
 */
#include "RunnerOptions.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

using desktop::parseRunnerOptions;
using desktop::RunnerOptions;

// Returns the options even when parsing failed, so the caller's checks still run and report too.
// The check is an EXPECT because gtest's ASSERT macros work only in functions that return void.
RunnerOptions parsed(const std::vector<std::string>& args) {
    RunnerOptions options;
    std::string error;
    EXPECT_TRUE(parseRunnerOptions(args, options, error)) << error;
    return options;
}

TEST(RunnerOptions, NoArgumentsOpenTheDefaultWindow) {
    RunnerOptions options = parsed({});
    EXPECT_FALSE(options.headless);
    EXPECT_EQ(options.width, 1366);
    EXPECT_EQ(options.height, 768);
    // The user cannot ask for -1: the table of refused input has "--frames -1" in it, so this
    // value marks that no count was given.
    EXPECT_EQ(options.frames, -1);
    EXPECT_FALSE(options.seed.has_value());
    EXPECT_TRUE(options.assetRoot.empty());
    EXPECT_TRUE(options.writablePath.empty());
    EXPECT_TRUE(options.shotsDir.empty());
    EXPECT_TRUE(options.shotTimes.empty());
    EXPECT_TRUE(options.inputs.empty());
    EXPECT_FALSE(options.audio);
    EXPECT_FALSE(options.date.has_value());
    EXPECT_TRUE(options.language.empty());
    EXPECT_FALSE(options.help);
}

TEST(RunnerOptions, HelpIsAskedWithEitherSpelling) {
    for (const char* spelling : {"--help", "-h"}) EXPECT_TRUE(parsed({spelling}).help) << spelling;
}

TEST(RunnerOptions, ValuesLandInTheirFields) {
    RunnerOptions options = parsed({"--headless", "--shots", "out", "--frames", "120", "--seed", "4294967295",
                                    "--assets", "/a", "--writable", "/w", "--size", "800x600", "--audio"});
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.shotsDir, "out");
    EXPECT_EQ(options.frames, 120);
    ASSERT_TRUE(options.seed.has_value());
    // The largest value that fits in 32 bits, 2^32 - 1. One more, 4294967296, is refused in the
    // table below, so the parser must not wrap it round to 0.
    EXPECT_EQ(*options.seed, 4294967295u);
    EXPECT_EQ(options.assetRoot, "/a");
    EXPECT_EQ(options.writablePath, "/w");
    EXPECT_EQ(options.width, 800);
    EXPECT_EQ(options.height, 600);
    EXPECT_TRUE(options.audio);
}

TEST(RunnerOptions, DateAndLanguageSetTheDevice) {
    struct DateCase {
        const char* text;
        engine::LocalTime time;
    };
    // Parts of the time left out count as zero: a bare date is midnight, and T23:59 gets 0
    // seconds. The rows also hold edges of the calendar: 29 February in a leap year, and 1 January
    // 1970, whose day before is refused in the table of bad input.
    const DateCase dates[] = {
        {"2024-02-29", {2024, 2, 29, 0, 0, 0}},
        {"2026-12-31T23:59", {2026, 12, 31, 23, 59, 0}},
        {"1970-01-01T00:00:00", {1970, 1, 1, 0, 0, 0}},
        {"2030-06-15T07:05:09", {2030, 6, 15, 7, 5, 9}},
    };
    for (const auto& d : dates) {
        RunnerOptions options = parsed({"--date", d.text});
        // ASSERT rather than EXPECT, because the next line dereferences the optional.
        ASSERT_TRUE(options.date.has_value()) << d.text;
        EXPECT_EQ(*options.date, d.time) << d.text;
    }
    EXPECT_EQ(parsed({"--lang", "en"}).language, "en");
    // Codes are stored in lower case however they are typed, so "ID" and "id" choose the same
    // language.
    EXPECT_EQ(parsed({"--lang", "ID"}).language, "id");
}

TEST(RunnerOptions, ShotTimesRepeatAndKeepTheirTextForTheFileName) {
    RunnerOptions options = parsed({"--headless", "--shots", "out", "--shot-at", "2.0", "--shot-at", "5.9",
                                    "--shot-at", "0"});
    // A wrong count has to end the test here, since the lines below index three elements.
    ASSERT_EQ(options.shotTimes.size(), 3u);
    EXPECT_DOUBLE_EQ(options.shotTimes[0].seconds, 2.0);
    // The text is kept apart from the number because the number loses the spelling: "2.0" and "2"
    // both parse to 2 seconds.
    EXPECT_EQ(options.shotTimes[0].text, "2.0");
    EXPECT_DOUBLE_EQ(options.shotTimes[1].seconds, 5.9);
    EXPECT_EQ(options.shotTimes[1].text, "5.9");
    EXPECT_DOUBLE_EQ(options.shotTimes[2].seconds, 0.0);
    EXPECT_EQ(options.shotTimes[2].text, "0");
}

TEST(RunnerOptions, ScriptedInputRepeatsInAnyOrderAndKeepsTheOrderGiven) {
    using Kind = desktop::ScriptedInput::Kind;
    // The first --back stands before --headless, which it depends on, so the parser can judge that
    // rule only after reading the whole list. The times 3, 1.5, 0, 0.25 and 0 are out of order on
    // purpose: inputs stay in the order typed and are not sorted by time. The negative and
    // fractional drag target shows that points are not limited to whole numbers or to the window.
    RunnerOptions options = parsed({"--back@3", "--headless", "--tap", "683,384@1.5", "--drag", "100,200:300.5,-40@0",
                                    "--tap", "0,0@0.25", "--back@0"});
    struct Want {
        Kind kind;
        float x, y, toX, toY;
        double seconds;
    };
    const Want want[] = {
        {Kind::Back, 0, 0, 0, 0, 3},
        {Kind::Tap, 683, 384, 0, 0, 1.5},
        {Kind::Drag, 100, 200, 300.5f, -40, 0},
        {Kind::Tap, 0, 0, 0, 0, 0.25},
        {Kind::Back, 0, 0, 0, 0, 0},
    };
    ASSERT_EQ(options.inputs.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        const auto& got = options.inputs[i];
        EXPECT_EQ(got.kind, want[i].kind) << i;
        EXPECT_FLOAT_EQ(got.x, want[i].x) << i;
        EXPECT_FLOAT_EQ(got.y, want[i].y) << i;
        // Only a drag has an end point; for a tap or a back press toX and toY are left unchecked,
        // and the zeros in the table are just filler.
        if (got.kind == Kind::Drag) {
            EXPECT_FLOAT_EQ(got.toX, want[i].toX) << i;
            EXPECT_FLOAT_EQ(got.toY, want[i].toY) << i;
        }
        EXPECT_DOUBLE_EQ(got.seconds, want[i].seconds) << i;
    }
}

TEST(RunnerOptions, RejectsBadInputWithAMessageNamingIt) {
    struct Case {
        std::vector<std::string> args;
        std::string inError;
    };
    // Each row breaks one rule. Several sit right beside valid input: 2023-02-29 is no leap day,
    // 24:00 and 10:60 are one past the last hour and minute, and "+024-01-05" has the right length
    // but a sign in place of a digit. "--backward" makes sure that starting with "--back" is not
    // enough to be taken for it. "inf" and "nan" are spellings that C's number parsing accepts, so
    // they have to be turned down separately.
    const Case cases[] = {
        {{"--fullscreen"}, "unknown option --fullscreen"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-1"}, "--frames wants a count"},
        {{"--frames", "ten"}, "--frames wants a count"},
        {{"--seed", "4294967296"}, "--seed wants a 32-bit number"},
        {{"--seed", "-3"}, "--seed wants a 32-bit number"},
        {{"--size", "1366"}, "--size wants WIDTHxHEIGHT"},
        {{"--size", "0x768"}, "--size wants WIDTHxHEIGHT"},
        {{"--size", "1366x"}, "--size wants WIDTHxHEIGHT"},
        {{"--size", "x768"}, "--size wants WIDTHxHEIGHT"},
        {{"--headless", "--shots", "out", "--shot-at", "-1"}, "--shot-at wants seconds"},
        {{"--headless", "--shots", "out", "--shot-at", "2s"}, "--shot-at wants seconds"},
        {{"--headless", "--shots", "out", "--shot-at", "inf"}, "--shot-at wants seconds"},
        {{"--shots", "out"}, "--shots works only with --headless"},
        {{"--headless", "--shot-at", "2.0"}, "--shot-at needs --shots"},
        {{"--writable"}, "--writable needs a value"},
        {{"--headless", "--tap"}, "--tap needs a value"},
        {{"--headless", "--tap", "683,384"}, "--tap wants X,Y@SECONDS"},
        {{"--headless", "--tap", "683@1"}, "--tap wants X,Y@SECONDS"},
        {{"--headless", "--tap", "683,384@-1"}, "--tap wants X,Y@SECONDS"},
        {{"--headless", "--tap", "683,y@1"}, "--tap wants X,Y@SECONDS"},
        {{"--headless", "--tap", "nan,384@1"}, "--tap wants X,Y@SECONDS"},
        {{"--headless", "--tap", "683,384@inf"}, "--tap wants X,Y@SECONDS"},
        {{"--headless", "--drag", "1,2@1"}, "--drag wants X1,Y1:X2,Y2@SECONDS"},
        {{"--headless", "--drag", "1,2:3@1"}, "--drag wants X1,Y1:X2,Y2@SECONDS"},
        {{"--headless", "--drag", "1,2:3,4"}, "--drag wants X1,Y1:X2,Y2@SECONDS"},
        {{"--headless", "--back"}, "--back wants @SECONDS"},
        {{"--headless", "--back@"}, "--back wants @SECONDS"},
        {{"--headless", "--back@soon"}, "--back wants @SECONDS"},
        {{"--headless", "--backward"}, "unknown option --backward"},
        {{"--tap", "683,384@1"}, "--tap, --drag and --back work only with --headless"},
        {{"--back@1"}, "--tap, --drag and --back work only with --headless"},
        {{"--date"}, "--date needs a value"},
        {{"--date", "2023-02-29"}, "--date wants YYYY-MM-DD"},
        {{"--date", "2024-13-01"}, "--date wants YYYY-MM-DD"},
        {{"--date", "2024-04-31"}, "--date wants YYYY-MM-DD"},
        {{"--date", "1969-12-31"}, "--date wants YYYY-MM-DD"},
        {{"--date", "2024-1-5"}, "--date wants YYYY-MM-DD"},
        {{"--date", "2024-01-05 10:00"}, "--date wants YYYY-MM-DD"},
        {{"--date", "2024-01-05T24:00"}, "--date wants YYYY-MM-DD"},
        {{"--date", "2024-01-05T10:60"}, "--date wants YYYY-MM-DD"},
        {{"--date", "2024-01-05T10:00:"}, "--date wants YYYY-MM-DD"},
        {{"--date", "+024-01-05"}, "--date wants YYYY-MM-DD"},
        {{"--lang"}, "--lang needs a value"},
        {{"--lang", "eng"}, "--lang wants a two-letter language code"},
        {{"--lang", "e1"}, "--lang wants a two-letter language code"},
        {{"--lang", ""}, "--lang wants a two-letter language code"},
    };
    for (const Case& c : cases) {
        RunnerOptions options;
        std::string error;
        std::string line;
        // Joins the arguments into one line so that a failure shows which row it came from.
        for (const auto& a : c.args) line += a + " ";
        EXPECT_FALSE(parseRunnerOptions(c.args, options, error)) << line;
        // Looks for the text anywhere in the message, so the parser may add detail around it
        // without breaking the test.
        EXPECT_NE(error.find(c.inError), std::string::npos) << line << "-> \"" << error << "\"";
    }
}

}  // namespace
