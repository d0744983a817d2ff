#include "toolkit/CustomVar.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "support/AppReset.h"
#include "support/TempFolder.h"
#include "toolkit/ZolebDB.h"

namespace {

class CustomVarTest : public testutil::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        engine::FileUtils::instance().setWritablePath(writable.path());
    }
    testutil::TempFolder writable;
};

TEST_F(CustomVarTest, ReportKeepsThePlayCountAndTheRunningAverage) {
    struct Case {
        std::vector<int> scores;
        int count;
        int average;
    };
    const std::vector<Case> cases = {
        {{40}, 1, 40},
        {{40, 0}, 2, 20},
        {{100, 50, 30}, 3, 60},
        {{7, 8}, 2, 7},  // integer division truncates
    };
    int game = 1;
    for (const auto& c : cases) {
        for (int s : c.scores) CustomVar::updateReport(game, s);
        EXPECT_EQ(CustomVar::getJmlBermain(game), c.count) << "game " << game;
        EXPECT_EQ(CustomVar::getAvgBermain(game), c.average) << "game " << game;
        ++game;
    }
}

TEST_F(CustomVarTest, ACappedPlayCountStaysAt999AndTheNewScoreTakesItsShare) {
    auto& store = engine::UserDefault::instance();
    store.setIntegerForKey("JmlBermain2", 999);
    store.setIntegerForKey("AvgBermain2", 100);
    CustomVar::updateReport(2, 1099);
    EXPECT_EQ(CustomVar::getJmlBermain(2), 999);
    EXPECT_EQ(CustomVar::getAvgBermain(2), (100 * 998 + 1099) / 999);
}

TEST_F(CustomVarTest, HighscoreIsStoredOnlyWhenStrictlyGreater) {
    EXPECT_FALSE(CustomVar::setHighscore(3, 0));  // 0 never replaces the missing best of 0
    EXPECT_TRUE(CustomVar::setHighscore(3, 120));
    EXPECT_FALSE(CustomVar::setHighscore(3, 120));
    EXPECT_EQ(CustomVar::getHighscore(3), 120);
    EXPECT_TRUE(CustomVar::setHighscore(3, 121));
    EXPECT_EQ(CustomVar::getHighscore(3), 121);
    EXPECT_EQ(CustomVar::getHighscore(4), 0);
}

TEST_F(CustomVarTest, UsingCounterStopsAt999) {
    engine::UserDefault::instance().setIntegerForKey("used", 998);
    ZolebDB::incrementUsing("used");
    ZolebDB::incrementUsing("used");
    EXPECT_EQ(ZolebDB::getUsing("used"), 999);
}

TEST_F(CustomVarTest, WardrobeRowsAreBuiltAtLoad) {
    ASSERT_EQ(CustomVar::ITEMS.size(), 5u);
    const char* suffixes[] = {"_skin", "_peci", "_baju", "_sarung", "_sandal"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(CustomVar::ITEMS[i].suffix, suffixes[i]);
        EXPECT_EQ(CustomVar::ITEMS[i].values, (std::vector<int>{0, 0, -1, -1, -1, -1, -1, -1, -1, -1}));
    }
    EXPECT_EQ(CustomVar::S_VOICE, -1);
    EXPECT_EQ(CustomVar::GAME_ID, 0);
}

}  // namespace
