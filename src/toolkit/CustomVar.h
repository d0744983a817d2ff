#pragma once
// Game data that outlives a screen: the quiz report per game (play count, average, best score), the
// chosen game, the name voice now playing and the mascot's saved wardrobe; and the visual helpers many
// screens share (dressing the mascot, the foreground decoration, the characters' frame animation).
// Main thread only.

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animate;
class Layer;
}  // namespace engine
namespace skeleton {
class SkeletonNode;
}  // namespace skeleton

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

    // --- visual helpers ---
    // Dresses the mascot: the part's skin or slot attachments for variant n. A part outside
    // OUTFIT_PART changes nothing; a variant the skeleton lacks is the skeleton's to report.
    static void setSpOutfit(skeleton::SkeletonNode* node, int part, int variant);
    // Ground, two trees and two bushes (one of each mirrored) at local z; animated, they slide into
    // place from 200 units outside over 0.5 s.
    static void addFGBase(engine::Layer* layer, int z, bool animate);
    // Eight frames of 0.2 s played once (1.6 s) for the boy or the girl character; callers repeat it.
    static std::shared_ptr<engine::Animate> getAnimation(bool boy);
};
