#pragma once
// The two frame loops of the runner. Both expect the director's GL view to exist; both return the
// process exit code.

#include "RunnerOptions.h"

namespace desktop {

// An SDL window with a GL ES 2 context; frames follow the wall clock at the director's interval.
int runWindowed(const RunnerOptions& options);
// No window: EGL surfaceless into a framebuffer object; frames step the virtual clock.
int runHeadless(const RunnerOptions& options);

}  // namespace desktop
