#pragma once
// The host wrapper's pause, resume and file-copied notifications. The natives that receive them
// (CreativeWrapperNatives.cpp) hand each to the main thread first; these run there.

#include <string>

class CreativeWrapperListener {
public:
    CreativeWrapperListener() = delete;

    // Stops the frame loop and pauses every effect, and the music when a music instance is held.
    static void onAppPaused();
    // Starts the frame loop and resumes every effect and the music, without tests.
    static void onAppResumed();
    // Shows the path in a message box titled "Screenshot Captured".
    static void onCopyFileToSDSuccess(const std::string& path);
};
