#pragma once
// Game data that outlives a screen: the quiz report per game (play count, average, best score), the
// chosen game, the name voice now playing and the mascot's saved wardrobe. Main thread only.

#include <string>
#include <vector>

class CustomVar {
public:
    CustomVar() = delete;

    enum OUTFIT_PART { OUTFIT_SKIN = 0, OUTFIT_PECI = 1, OUTFIT_KOKO = 2, OUTFIT_SARUNG = 3, OUTFIT_SANDAL = 4 };

    struct ITEM_DATA {
        std::string suffix;
        std::vector<int> values;
    };

    // Game number 1 to 4 chosen in the game chooser.
    static int GAME_ID;
    // Audio id of the name voice last started by a learning screen or quiz game 1; -1 for none.
    static int S_VOICE;
    static const std::vector<ITEM_DATA> ITEMS;

    // Records a finished game: the play count (at most 999) and the running average of its scores.
    static void updateReport(int game, int score);
    static int getAvgBermain(int game);
    static int getJmlBermain(int game);
    static int getHighscore(int game);
    // Stores the score only when it beats the stored best; says whether it stored.
    static bool setHighscore(int game, int score);

    static int getSavedOutfit(int part);
    static void setSavedOutfit(int part, int variant);
    static int getOutfitState(int part, int variant);
    static void setOutfitState(int part, int variant, int state);
};
