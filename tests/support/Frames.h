#pragma once
// Frames on the virtual clock.

#include "engine/director/Director.h"

namespace testutil {

// One frame of dt seconds.
inline void frame(double dt) { engine::Director::instance().mainLoop(dt, true); }

// count frames adding up to seconds.
inline void frames(double seconds, int count) {
    for (int i = 0; i < count; ++i) frame(seconds / count);
}

// Frames of the director's interval, the last one shortened so the total is exactly seconds. Zero or
// less runs no frame.
inline void advance(double seconds) {
    const double interval = engine::Director::instance().getAnimationInterval();
    double left = seconds;
    // Nanosecond slack: the sum of frames equals seconds up to rounding, never an extra sliver frame.
    while (left > 1e-9) {
        const double dt = left < interval ? left : interval;
        frame(dt);
        left -= dt;
    }
}

}  // namespace testutil
