/*
 * Steps a screen frame by frame on a clock that openTimed starts at the newest scene record. The
 * other methods measure from t0, so openTimed has to run first.
 */
#include "TimedScreen.h"

#include <algorithm>

namespace harness {

void TimedScreenTest::openTimed(const std::function<engine::ScenePtr()>& factory) {
    openScreen(factory);
    t0 = scenes().back().time;
}

void TimedScreenTest::until(double t) {
    while (now() < t0 + t - 1e-9) {
        // The last frame is cut short to land on t, and the 1e-9 slack keeps rounding from adding
        // a sliver of a frame.
        advance(std::min(kFrameSeconds, t0 + t - now()));
        onFrame();
    }
}

std::vector<double> TimedScreenTest::startsOf(const std::string& text) const {
    std::vector<double> out;
    for (const auto& s : sounds())
        if (s.name.find(text) != std::string::npos) out.push_back(s.startedAt - t0);
    return out;
}

std::vector<SceneRecord> TimedScreenTest::scenesSinceOpening() const {
    std::vector<SceneRecord> out;
    for (const auto& s : scenes())
        if (s.time > t0 + 1e-9) out.push_back(s);
    return out;
}

}  // namespace harness
