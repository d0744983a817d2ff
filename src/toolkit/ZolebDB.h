#pragma once
// The small statistics store under the quiz report: counters and best scores kept as plain settings
// ints, plus per-module statistics that nothing in the app reads yet. Main thread only.

#include <string>

class ZolebDB {
public:
    ZolebDB() = delete;

    // Stores score only when it is strictly greater than the stored best; says whether it stored.
    static bool setHighScoresModule(int module, int score);
    static int getHighScores(int module);

    // The key's int + 1, never above 999.
    static void incrementUsing(const std::string& key);
    static int getUsing(const std::string& key);

    static void setUsedModule(int module);
    static std::string getUsedModule(int module);
    static void setStartModule(int module);
    static std::string getStartModule(int module);
    static void setLengthModule(int module, int seconds);
    static std::string getLengthModule(int module);
    static std::string getHighScoresModule(int module);
    static int getTrophyTagModule(int module);
    static void setTrophyTagModule(int module);
    static int getUserXP();
    static void incrementUserXP();
};
