#pragma once
// The seam between the runner and the app's own life cycle.
//
// Until the app's start-up exists (the host layer will bind it: the app's native start and pause /
// resume entry points, or an Application object), the defaults show the runner's demo scene and stop
// or start the director's frame loop. Whoever brings the app replaces these hooks before run.
// Main thread only.

#include <functional>

namespace desktop {

struct AppLifecycle {
    // Once, after the GL view exists and before the first frame: puts the first scene up.
    std::function<void()> start;
    // The window lost focus (the phone's onPause) / got it back (onResume).
    std::function<void()> pause;
    std::function<void()> resume;
};

// The hooks in use; filled with the defaults on first use.
AppLifecycle& appLifecycle();

}  // namespace desktop
