// Progress survives the app being killed at any moment: a child process keeps setting scores, play
// counts, switches and a scrambled value through the app's store while this process SIGKILLs it at
// random moments. After every kill the settings file reads back whole, each key holds the value of the
// last set that finished or of the one before it (in the order the child sets them), nothing goes
// back, and the app's store starts on it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "support/AppReset.h"
#include "support/TempFolder.h"
#include "toolkit/ZolebAudio.h"
#include "toolkit/ZolebDB.h"
#include "toolkit/ZolebUserData.h"

namespace {

constexpr int kKills = 200;
// Play counts stop at 999.
constexpr int kUsingLimit = 999;

// One kind of value the child sets each round, as the app stores it: round r's value, read back.
struct Key {
    const char* name;
    std::function<int(int round)> valueIn;
    std::function<void(int round)> setTo;  // from round - 1's value to round's
    std::function<int()> read;
};

const std::vector<Key>& keys() {
    static const std::vector<Key> all = {
        {"highscore1", [](int r) { return r; }, [](int r) { ZolebDB::setHighScoresModule(1, r); },
         [] { return ZolebDB::getHighScores(1); }},
        {"play count", [](int r) { return std::min(r, kUsingLimit); }, [](int) { ZolebDB::incrementUsing("using_bermain1"); },
         [] { return ZolebDB::getUsing("using_bermain1"); }},
        {"EFFECT", [](int r) { return r % 2 == 0 ? 1 : 0; }, [](int r) { ZolebAudio::setEffectEnabled(r % 2 == 0); },
         [] { return ZolebAudio::isEffectEnabled() ? 1 : 0; }},
        {"highscore4", [](int r) { return 10 * r; }, [](int r) { ZolebDB::setHighScoresModule(4, 10 * r); },
         [] { return ZolebDB::getHighScores(4); }},
        {"scrambled stars", [](int r) { return 3 * r; }, [](int r) { ZolebUserData::SaveIntData("TOTAL_STARS", 3 * r); },
         [] { return ZolebUserData::LoadIntData("TOTAL_STARS", 0); }},
        {"MUSIC", [](int r) { return r % 3 == 0 ? 1 : 0; }, [](int r) { ZolebAudio::setMusicEnabled(r % 3 == 0); },
         [] { return ZolebAudio::isMusicEnabled() ? 1 : 0; }},
    };
    return all;
}

// Where the store stands: keys before `done` hold round's values, the others round - 1's.
struct Progress {
    int round = 0;
    size_t done = 0;
};

// Reads the store as a fresh start of the app would; fails the test when the values are no such cut.
Progress readProgress(std::string& why) {
    engine::UserDefault::instance().reload();
    ZolebUserData::init();
    std::vector<int> values;
    for (const Key& key : keys()) values.push_back(key.read());
    const int round = values[0];
    Progress p{round, 0};
    while (p.done < values.size() && values[p.done] == keys()[p.done].valueIn(round)) ++p.done;
    for (size_t i = p.done; i < values.size(); ++i) {
        if (values[i] != keys()[i].valueIn(round - 1)) {
            why = std::string(keys()[i].name) + " holds " + std::to_string(values[i]) + " in round " +
                  std::to_string(round) + " (key " + std::to_string(p.done) + " next)";
            return p;
        }
    }
    return p;
}

// The child: resumes where the store stands and sets the keys round after round until it is killed.
[[noreturn]] void keepSetting() {
    std::string ignored;
    Progress p = readProgress(ignored);
    for (int round = std::max(p.round, 1);; ++round) {
        for (const Key& key : keys())
            if (key.read() != key.valueIn(round)) key.setTo(round);
    }
}

// Before any set the store is empty and every key reads its default: round 0's values.
int startingValue(const Key& key) { return key.valueIn(0); }

class LostPowerTest : public testutil::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        engine::FileUtils::instance().setWritablePath(writable.path());
        ZolebUserData::init();
    }
    testutil::TempFolder writable;
};

TEST_F(LostPowerTest, EveryKeyKeepsItsOldOrNewValueThroughTwoHundredKills) {
    // A store that was never written reads as round 0 (the switches default to on).
    for (const Key& key : keys()) ASSERT_EQ(key.read(), startingValue(key)) << key.name;
    ASSERT_EQ(keys()[2].valueIn(0), 1);
    ASSERT_EQ(keys()[5].valueIn(0), 1);

    std::mt19937 rng(20240601);
    // Up to 30 ms: a start, a few rounds, or a kill in the middle of the first file write.
    std::uniform_int_distribution<int> lifeMicros(0, 30000);
    const std::string file = writable.path() + "UserDefault.xml";
    Progress last;
    int roundsSeen = 0;
    for (int kill = 1; kill <= kKills; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0) << "fork failed";
        if (child == 0) keepSetting();
        std::this_thread::sleep_for(std::chrono::microseconds(lifeMicros(rng)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "kill " << kill << ": the child ended by itself (status " << status << ")";

        std::string why;
        const Progress now = readProgress(why);
        ASSERT_TRUE(why.empty()) << "kill " << kill << ": " << why;
        ASSERT_FALSE(std::filesystem::exists(file + ".damaged")) << "kill " << kill << " damaged the settings file";
        ASSERT_TRUE(now.round > last.round || (now.round == last.round && now.done >= last.done))
            << "kill " << kill << " lost progress: round " << last.round << " key " << last.done << " -> round "
            << now.round << " key " << now.done;
        roundsSeen = now.round;
        last = now;
    }
    // The kills landed while the child was writing, not only before its first write.
    EXPECT_GT(roundsSeen, 20);

    // The app's store starts on what is left and goes on from there.
    engine::UserDefault::instance().reload();
    ZolebUserData::init();
    EXPECT_EQ(ZolebDB::getHighScores(1), last.round);
    EXPECT_TRUE(ZolebDB::setHighScoresModule(1, last.round + 1));
    engine::UserDefault::instance().reload();
    EXPECT_EQ(ZolebDB::getHighScores(1), last.round + 1);
    EXPECT_FALSE(std::filesystem::exists(file + ".damaged"));
}

}  // namespace
