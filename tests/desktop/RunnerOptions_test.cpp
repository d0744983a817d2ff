#include "RunnerOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using desktop::parseRunnerOptions;
using desktop::RunnerOptions;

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
    EXPECT_EQ(options.frames, -1);
    EXPECT_FALSE(options.seed.has_value());
    EXPECT_TRUE(options.assetRoot.empty());
    EXPECT_TRUE(options.writablePath.empty());
    EXPECT_TRUE(options.shotsDir.empty());
    EXPECT_TRUE(options.shotTimes.empty());
    EXPECT_FALSE(options.audio);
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
    EXPECT_EQ(*options.seed, 4294967295u);
    EXPECT_EQ(options.assetRoot, "/a");
    EXPECT_EQ(options.writablePath, "/w");
    EXPECT_EQ(options.width, 800);
    EXPECT_EQ(options.height, 600);
    EXPECT_TRUE(options.audio);
}

TEST(RunnerOptions, ShotTimesRepeatAndKeepTheirTextForTheFileName) {
    RunnerOptions options = parsed({"--headless", "--shots", "out", "--shot-at", "2.0", "--shot-at", "5.9",
                                    "--shot-at", "0"});
    ASSERT_EQ(options.shotTimes.size(), 3u);
    EXPECT_DOUBLE_EQ(options.shotTimes[0].seconds, 2.0);
    EXPECT_EQ(options.shotTimes[0].text, "2.0");
    EXPECT_DOUBLE_EQ(options.shotTimes[1].seconds, 5.9);
    EXPECT_EQ(options.shotTimes[1].text, "5.9");
    EXPECT_DOUBLE_EQ(options.shotTimes[2].seconds, 0.0);
    EXPECT_EQ(options.shotTimes[2].text, "0");
}

TEST(RunnerOptions, RejectsBadInputWithAMessageNamingIt) {
    struct Case {
        std::vector<std::string> args;
        std::string inError;
    };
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
    };
    for (const Case& c : cases) {
        RunnerOptions options;
        std::string error;
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        EXPECT_FALSE(parseRunnerOptions(c.args, options, error)) << line;
        EXPECT_NE(error.find(c.inError), std::string::npos) << line << "-> \"" << error << "\"";
    }
}

}  // namespace
