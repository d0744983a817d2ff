#pragma once
// The four quiz games by game number (1 to 4, the number of CustomVar::GAME_ID, GlobalVar::resultsGame
// and the report keys): what the quiz framework needs to know of each, and the factory that opens it.
// Fixed data; the one place that maps a game number to its screen.

#include "engine/scene/Scene.h"

struct QuizGame {
    int number;
    // Analytics suffix: the game's screen is "scene_bermain_" + suffix, its result "scene_result_" + suffix.
    const char* suffix;
    // The game's picture on the choice and result screens, a file: this + "_EN.png" or "_IN.png".
    const char* badge;
    // Seconds from Back to the closing.
    float backDelay;
    // Puts the native text ad up at opening and takes it down at time-out; stops the layer's actions and
    // the effects once more when it leaves.
    bool carriesRibbon;
    engine::ScenePtr (*scene)();
};

class QuizGames {
public:
    QuizGames() = delete;
    static constexpr int kCount = 4;
    // nullptr for numbers outside 1 to 4.
    static const QuizGame* find(int number);
};
