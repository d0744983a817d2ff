#pragma once
// The app's one application object: the engine asks it for the GL attributes, tells it that launching
// finished (start-up, in a fixed order) and that the app went to the background or comes back.
// Exactly one exists, made by the native start hook (AppMain.cpp). The engine's application frame is
// a private base: the app reaches the device facts through GlobalVar's services, not through this.

#include "engine/app/Application.h"

class AppShell : private engine::Application {
public:
    AppShell();
    ~AppShell() override;

    // Start-up: design frame and policy, the run-long components, the global metrics and language,
    // then the splash as the first scene. Always true.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop; pauses the music and the effects where their stored switch is on.
    void applicationDidEnterBackground() override;
    // Starts the frame loop; resumes the music and the effects where their stored switch is on.
    void applicationWillEnterForeground() override;
    // 8 bits each of red, green, blue and alpha, 24-bit depth, 8-bit stencil.
    void initGLContextAttrs() override;
};
