/*
 * Keeps small statistics as integers in the engine's settings store, with the per-module keys
 * built from a text pattern and the module number. A key that was never written reads as 0, so 0
 * doubles as "nothing recorded" throughout. Updates are a plain read followed by a write with no
 * lock, so two threads updating one counter could lose a step. The text getters format the stored
 * numbers on each call and store nothing themselves.
 */
#include "toolkit/ZolebDB.h"

#include <algorithm>
#include <cstdio>

#include "engine/storage/UserDefault.h"
#include "engine/util/LocalTime.h"

namespace {

constexpr int kUsingLimit = 999;
constexpr int kTrophyTagLimit = 10;

std::string keyFor(const char* format, int module) {
    char buf[64];
    // The longest patterns here have 9 letters before the number, so even an 11-character int fits
    // the buffer. A much longer pattern would be cut off silently, and different modules could
    // then share a key.
    std::snprintf(buf, sizeof buf, format, module);
    return buf;
}

int readInt(const std::string& key) { return engine::UserDefault::instance().getIntegerForKey(key, 0); }
void writeInt(const std::string& key, int value) { engine::UserDefault::instance().setIntegerForKey(key, value); }

// A number with a leading 0 when it is 9 or less.
std::string twoDigits(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, value <= 9 ? "0%d" : "%d", value);
    return buf;
}

}  // namespace

bool ZolebDB::setHighScoresModule(int module, int score) {
    const std::string key = keyFor("highscore%d", module);
    // With 40 stored, another 40 is refused and 41 is written. A module without a record reads as
    // 0, so a first score of 0 or less is not stored either.
    if (readInt(key) >= score) return false;
    writeInt(key, score);
    return true;
}

int ZolebDB::getHighScores(int module) { return readInt(keyFor("highscore%d", module)); }

// The cap applies after the addition: 998 becomes 999, and 999 becomes 1000 and is cut back to
// 999. The caller's key is used as it is, so it must not collide with the module keys or "UserXP".
void ZolebDB::incrementUsing(const std::string& key) { writeInt(key, std::min(readInt(key) + 1, kUsingLimit)); }

int ZolebDB::getUsing(const std::string& key) { return readInt(key); }

void ZolebDB::setUsedModule(int module) {
    const std::string key = keyFor("used%d", module);
    writeInt(key, readInt(key) + 1);
}

std::string ZolebDB::getUsedModule(int module) {
    char buf[32];
    // A count of 3 gives "3 X". Unlike incrementUsing, setUsedModule puts no ceiling on this
    // counter.
    std::snprintf(buf, sizeof buf, "%d X", readInt(keyFor("used%d", module)));
    return buf;
}

void ZolebDB::setStartModule(int module) {
    const std::string d = keyFor("start_d%d", module), m = keyFor("start_m%d", module), y = keyFor("start_y%d", module);
    // One non-zero part is enough to count as a recorded date, so the first start date is kept and
    // later calls change nothing.
    if (readInt(d) != 0 || readInt(m) != 0 || readInt(y) != 0) return;
    engine::LocalTime now = engine::localTimeNow();
    writeInt(d, now.day);
    writeInt(m, now.month);
    writeInt(y, now.year);
}

std::string ZolebDB::getStartModule(int module) {
    int d = readInt(keyFor("start_d%d", module)), m = readInt(keyFor("start_m%d", module)),
        y = readInt(keyFor("start_y%d", module));
    if (d == 0 && m == 0 && y == 0) return "-";
    // Stored parts 5, 11 and 2024 give "05-11-2024"; the year is not padded.
    return twoDigits(d) + "-" + twoDigits(m) + "-" + std::to_string(y);
}

void ZolebDB::setLengthModule(int module, int seconds) {
    // For 3725 seconds this gives 62 minutes and 5 seconds, which the next step turns into 1 hour,
    // 2 minutes and 5 seconds.
    int minutes = seconds / 60;
    int rest = seconds % 60;
    int hours = 0;
    if (minutes > 60) {
        hours = minutes / 60;
        minutes %= 60;
    }
    // No carry between the three counters.
    const std::string h = keyFor("length_h%d", module), m = keyFor("length_m%d", module), s = keyFor("length_s%d", module);
    writeInt(h, readInt(h) + hours);
    writeInt(m, readInt(m) + minutes);
    writeInt(s, readInt(s) + rest);
}

std::string ZolebDB::getLengthModule(int module) {
    return twoDigits(readInt(keyFor("length_h%d", module))) + ":" + twoDigits(readInt(keyFor("length_m%d", module))) +
           ":" + twoDigits(readInt(keyFor("length_s%d", module)));
}

std::string ZolebDB::getHighScoresModule(int module) { return std::to_string(getHighScores(module)); }

int ZolebDB::getTrophyTagModule(int module) { return readInt(keyFor("trophyTag%d", module)); }

void ZolebDB::setTrophyTagModule(int module) {
    const std::string key = keyFor("trophyTag%d", module);
    int value = readInt(key);
    writeInt(key, value <= kTrophyTagLimit ? value + 1 : kTrophyTagLimit);
}

int ZolebDB::getUserXP() { return readInt("UserXP"); }
void ZolebDB::incrementUserXP() { writeInt("UserXP", getUserXP() + 1); }
