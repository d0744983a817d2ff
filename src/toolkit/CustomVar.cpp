#include "toolkit/CustomVar.h"

#include <cstdint>
#include <cstdio>

#include "engine/storage/UserDefault.h"
#include "toolkit/ZolebDB.h"
#include "toolkit/ZolebUserData.h"

namespace {

constexpr int kPlayCountLimit = 999;

std::string keyFor(const char* format, int a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a);
    return buf;
}

std::string keyFor(const char* format, int a, int b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

const std::vector<int> kNoItems = {0, 0, -1, -1, -1, -1, -1, -1, -1, -1};

}  // namespace

int CustomVar::GAME_ID = 0;
int CustomVar::S_VOICE = -1;
const std::vector<CustomVar::ITEM_DATA> CustomVar::ITEMS = {
    {"_skin", kNoItems}, {"_peci", kNoItems}, {"_baju", kNoItems}, {"_sarung", kNoItems}, {"_sandal", kNoItems},
};

void CustomVar::updateReport(int game, int score) {
    auto& store = engine::UserDefault::instance();
    const std::string countKey = keyFor("JmlBermain%d", game);
    const std::string averageKey = keyFor("AvgBermain%d", game);
    const int64_t oldCount = store.getIntegerForKey(countKey, 0);
    ZolebDB::incrementUsing(countKey);
    const int64_t count = store.getIntegerForKey(countKey, 0);
    const int64_t oldAverage = store.getIntegerForKey(averageKey, 0);
    // The running mean of all scores; once the count is capped, the oldest share gives way to the new score.
    const int64_t weight = count > oldCount ? oldCount : kPlayCountLimit - 1;
    const int64_t average = count > 0 ? (oldAverage * weight + score) / count : 0;
    store.setIntegerForKey(averageKey, static_cast<int>(average));
}

int CustomVar::getAvgBermain(int game) {
    return engine::UserDefault::instance().getIntegerForKey(keyFor("AvgBermain%d", game), 0);
}

int CustomVar::getJmlBermain(int game) {
    return engine::UserDefault::instance().getIntegerForKey(keyFor("JmlBermain%d", game), 0);
}

int CustomVar::getHighscore(int game) { return ZolebDB::getHighScores(game); }
bool CustomVar::setHighscore(int game, int score) { return ZolebDB::setHighScoresModule(game, score); }

int CustomVar::getSavedOutfit(int part) { return ZolebUserData::LoadIntData(keyFor("USER_OUTFIT_%d", part), 0); }
void CustomVar::setSavedOutfit(int part, int variant) {
    ZolebUserData::SaveIntData(keyFor("USER_OUTFIT_%d", part), variant);
}
int CustomVar::getOutfitState(int part, int variant) {
    return ZolebUserData::LoadIntData(keyFor("OUTFIT_STATE_%d%d", part, variant), 0);
}
void CustomVar::setOutfitState(int part, int variant, int state) {
    ZolebUserData::SaveIntData(keyFor("OUTFIT_STATE_%d%d", part, variant), state);
}
