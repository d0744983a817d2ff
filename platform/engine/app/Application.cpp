/*
 * Keeps the one registered application and the process-wide settings around it, and runs the
 * launch sequence. The settings are file statics behind one mutex, so they exist apart from any
 * instance. URLs go to a hook when one is set, otherwise to a browser started in a process of its
 * own.
 */
#include "engine/app/Application.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"

namespace engine {
namespace {

constexpr const char* kTag = "Application";

// Not owned: the constructor registers the instance and the destructor clears it.
std::atomic<Application*> gInstance{nullptr};

// Settings of the frame: written by the runner or a test before launch, read on the main thread.
std::mutex gSettingsMutex;
constexpr Size kDefaultLaunchFrame{1366, 768};
constexpr const char* kDefaultVersion = "1.0";
Size gLaunchFrame = kDefaultLaunchFrame;
std::string gVersion = kDefaultVersion;
std::string gLanguageCode;
Application::OpenURLHook gOpenURLHook;

// Takes the leading letters of each variable in turn, lower-cased: "en_US.UTF-8" gives "en". A
// value whose letters are not exactly two, such as "fil_PH", is passed over for the next variable,
// while "C" or "POSIX" ends the search with "en".
std::string languageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || value[0] == '\0') continue;
        std::string code;
        for (const char* p = value; *p != '\0' && std::isalpha(static_cast<unsigned char>(*p)); ++p)
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        // "C" and "POSIX" name no language.
        if (code.size() == 2) return code;
        if (code == "c" || code == "posix") break;
    }
    return "en";
}

// Double fork: the browser is re-parented to init, so no child is left for us to reap later.
bool startBrowser(const std::string& url) {
    // Built before fork: only exec and _exit run in the children.
    std::string program = "xdg-open";
    // A copy, because execvp wants writable char pointers; the vector must end in a null pointer.
    std::string argument = url;
    std::vector<char*> argv = {program.data(), argument.data(), nullptr};
    const pid_t child = ::fork();
    if (child < 0) {
        ENGINE_LOGE(kTag, "openURL: fork failed");
        return false;
    }
    // The middle child exits at once and reports through its status whether the second fork
    // worked, so the parent waits only briefly. _exit skips the exit handlers and buffered output
    // that the fork copied from the parent.
    if (child == 0) {
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal can interrupt the wait; only then is it tried again.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

Application::Application() {
    Application* previous = gInstance.exchange(this);
    if (previous != nullptr) ENGINE_LOGW(kTag, "a second application replaces the first");
}

Application::~Application() {
    Application* self = this;
    // Clears the registration only if it is still this object, so destroying a replaced
    // application leaves its successor registered. The local copy is needed because a failed
    // exchange writes the current value into it.
    gInstance.compare_exchange_strong(self, nullptr);
}

Application* Application::getInstance() { return gInstance.load(); }

void Application::setAnimationInterval(float seconds) { Director::instance().setAnimationInterval(seconds); }

std::string Application::getCurrentLanguageCode() const {
    {
        std::lock_guard<std::mutex> lock(gSettingsMutex);
        if (!gLanguageCode.empty()) return gLanguageCode;
    }
    return languageFromEnvironment();
}

std::string Application::getVersion() const {
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    return gVersion;
}

bool Application::openURL(const std::string& url) {
    // Copied under the lock but called outside it: a hook that changes the settings would
    // otherwise deadlock.
    OpenURLHook hook;
    {
        std::lock_guard<std::mutex> lock(gSettingsMutex);
        hook = gOpenURLHook;
    }
    if (hook) return hook(url);
    return startBrowser(url);
}

void Application::applicationScreenSizeChanged(int width, int height) {
    // Without a view the new size is dropped.
    if (GLView* view = Director::instance().getOpenGLView())
        view->setFrameSize(Size(static_cast<float>(width), static_cast<float>(height)));
}

bool Application::launch() {
    Application* app = getInstance();
    if (app == nullptr) {
        ENGINE_LOGE(kTag, "launch: no application");
        return false;
    }
    // Must come before GLView::create, which needs the attributes already set.
    app->initGLContextAttrs();
    auto& director = Director::instance();
    // A view the director already has is kept, and the launch frame size then plays no part.
    if (director.getOpenGLView() == nullptr) director.setOpenGLView(GLView::create("engine", launchFrameSize()));
    return app->applicationDidFinishLaunching();
}

void Application::setLaunchFrameSize(Size pixels) {
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    gLaunchFrame = pixels;
}

Size Application::launchFrameSize() {
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    return gLaunchFrame;
}

void Application::setVersion(std::string version) {
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    gVersion = std::move(version);
}

void Application::setLanguageCode(std::string code) {
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    gLanguageCode = std::move(code);
}

void Application::setOpenURLHook(OpenURLHook hook) {
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    gOpenURLHook = std::move(hook);
}

void Application::restoreDefaultSettings() {
    // Assigns the variables directly: the setters lock this same non-recursive mutex and would
    // deadlock here.
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    gLaunchFrame = kDefaultLaunchFrame;
    gVersion = kDefaultVersion;
    gLanguageCode.clear();
    gOpenURLHook = nullptr;
}

}  // namespace engine
