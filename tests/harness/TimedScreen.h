#pragma once
// A screen watched on its own clock, for screens whose rules are timings (the quiz games, the result
// screen): seconds count from the frame that put the screen up.

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "AppHarness.h"

namespace harness {

// One frame of the director's interval in the app's screen tests.
inline constexpr double kFrameSeconds = 1.0 / 60.0;

class TimedScreenTest : public AppScreenTest {
public:
    // openScreen, then the clock starts: t0 is when the screen came up.
    void openTimed(const std::function<engine::ScenePtr()>& factory);
    // Frames until t seconds after the opening; onFrame() runs after each.
    void until(double t);
    // Start times (after the opening) of the sounds whose name contains text.
    std::vector<double> startsOf(const std::string& text) const;
    // The scene changes since the opening.
    std::vector<SceneRecord> scenesSinceOpening() const;
    double t0 = 0;

protected:
    virtual void onFrame() {}
};

// Within the frame an action or a schedule ends in.
MATCHER_P(Near, seconds, "") { return std::abs(arg - seconds) < kFrameSeconds + 1e-6; }

}  // namespace harness
