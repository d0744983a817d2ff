#pragma once
// The application frame: the one object the engine drives through the app's life (GL attributes,
// launch finished, background, foreground) and the device facts it answers (language, version,
// opening a URL in the system browser).
//
// The app derives its own class from it; the base constructor registers the instance as the one
// shared application (getInstance), the destructor unregisters it. The runner and the test harness
// call launch() once the engine is set up. Main thread only, except initGLContextAttrs (asked before
// a GL view exists, on whatever thread launches).

#include <functional>
#include <string>

#include "engine/base/Types.h"

namespace engine {

enum class TargetPlatform { Linux, Android };

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The registered instance, or nullptr before one exists (and after it is destroyed).
    static Application* getInstance();

    // Once, after the engine has its GL view: put the first scene up. The result is handed back by
    // launch().
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    // The frame interval in seconds (the director's).
    virtual void setAnimationInterval(float seconds);
    // Asked before the GL view is made; an app hands its attributes to GLView::setGLContextAttrs.
    virtual void initGLContextAttrs() {}

    // Two lower-case letters of the device language ("en", "id"): the one set by setLanguageCode, else
    // from LC_ALL / LC_MESSAGES / LANG, "en" when none is set.
    virtual std::string getCurrentLanguageCode() const;
    virtual TargetPlatform getTargetPlatform() const { return TargetPlatform::Linux; }
    // The app's version text: the one the runner or a test set, else "1.0".
    virtual std::string getVersion() const;
    // Opens the URL in the system browser: xdg-open started with an argument vector (never through a
    // shell, so the URL is never interpreted). Returns whether the browser could be started; does not
    // wait for it. A hook set for tests receives the URL instead.
    virtual bool openURL(const std::string& url);
    // The window changed size (pixels); the engine's view follows.
    virtual void applicationScreenSizeChanged(int width, int height);

    // The launch sequence: asks the GL attributes, creates the GL view when the director has none (a
    // frame of launchFrameSize() pixels), then calls applicationDidFinishLaunching and returns its
    // result. False without an instance.
    static bool launch();

    // The frame the launch gives a view it creates; 1366 x 768 pixels by default.
    static void setLaunchFrameSize(Size pixels);
    static Size launchFrameSize();

    static void setVersion(std::string version);
    // The device language (the runner's --lang); empty text: back to the environment.
    static void setLanguageCode(std::string code);

    // Replaces the browser (tests record the URL). An empty function restores the browser.
    using OpenURLHook = std::function<bool(const std::string& url)>;
    static void setOpenURLHook(OpenURLHook hook);

    // Every setting above back to its default.
    static void restoreDefaultSettings();
};

}  // namespace engine
