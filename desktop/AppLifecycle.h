#pragma once
// The app as a phone starts and drives it: the host VM with the desktop host classes, the app's
// library loaded into it (its start hook makes the application), launch finished; then the signals a
// phone sends while it runs. Main thread only (the thread set as the director's main thread).

#include <string>

#include "engine/base/Types.h"

namespace desktop {

struct AppPaths {
    std::string hostJar;     // the class path of the VM
    std::string appLibrary;  // absolute path of libasmaulhusna.so
};

// Beside the runner's own binary (../host/, ../lib/) when they are there, else where the build put them.
[[nodiscard]] AppPaths findAppPaths();

// Starts the VM with the desktop host and loads the app's library into it. language, when not empty,
// is the device language the desktop host answers with (two lower-case letters). False (logged) when
// the VM does not start, the load fails or no application was made.
[[nodiscard]] bool startApp(const AppPaths& paths, const std::string& language = "");

// Launch finished for a frame of `pixels`: the app sets its design frame and queues its first scene,
// which runs on the next frame. Creates the director's GL view, so call it before making a window.
[[nodiscard]] bool launchApp(engine::Size pixels);

// The window lost or got back the focus: the host's pause and resume, reported as an Android host does,
// through the wrapper's native methods (the app handles them on a later frame, as posted tasks).
void reportHostPaused();
void reportHostResumed();

// The window was minimised or restored: the application's background and foreground.
void enterBackground();
void enterForeground();

}  // namespace desktop
