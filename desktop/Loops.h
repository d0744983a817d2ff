#pragma once
// The two frame loops of the runner. Each launches the app (launchApp) in a frame of the options' size,
// makes its GL ES 2 target and renderer, then runs frames until the app ends, --frames is reached or
// (in a window) the window is closed. They return the process exit code and leave ending the engine to
// the caller.

#include "RunnerOptions.h"

namespace desktop {

// An SDL window with a GL ES 2 context; frames follow the wall clock at the director's interval.
int runWindowed(const RunnerOptions& options);
// No window: EGL surfaceless into a framebuffer object; frames step the virtual clock.
int runHeadless(const RunnerOptions& options);

}  // namespace desktop
