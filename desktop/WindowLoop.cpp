#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "AppLifecycle.h"
#include "Loops.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"

namespace desktop {

namespace {
constexpr const char* kTag = "Runner";
constexpr const char* kWindowTitle = "Asmaul Husna";
// A stall (a debugger, a slow disk) is not replayed as one huge step.
constexpr double kMaxStepSeconds = 0.25;

struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~SdlWindow() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

bool isBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK; }

class Input {
public:
    explicit Input(SDL_Window* window) : window_(window) {}

    // Window coordinates (top-left origin) to design units, through the drawable's pixels.
    engine::Vec2 toDesign(int x, int y) const {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        float px = static_cast<float>(x) * static_cast<float>(dw) / static_cast<float>(std::max(ww, 1));
        float py = static_cast<float>(y) * static_cast<float>(dh) / static_cast<float>(std::max(wh, 1));
        return engine::Director::instance().getOpenGLView()->framePointToDesign({px, py});
    }

    void handle(const SDL_Event& e) {
        auto& events = engine::Director::instance().eventDispatcher();
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button != SDL_BUTTON_LEFT) break;
                pressed_ = true;
                events.dispatchTouchBegan(0, toDesign(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (pressed_) events.dispatchTouchMoved(0, toDesign(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT || !pressed_) break;
                pressed_ = false;
                events.dispatchTouchEnded(0, toDesign(e.button.x, e.button.y));
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat && isBackKey(e.key.keysym.sym)) events.dispatchKeyPressed(engine::KeyCode::Back);
                break;
            case SDL_KEYUP:
                if (isBackKey(e.key.keysym.sym)) events.dispatchKeyReleased(engine::KeyCode::Back);
                break;
            default:
                break;
        }
    }

private:
    SDL_Window* window_;
    bool pressed_ = false;  // mouse is touch id 0 while the left button is down
};
}  // namespace

int runWindowed(const RunnerOptions& options) {
    // GL ES through EGL, so the context is the same kind the library's GL ES 2 calls expect.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ENGINE_LOGE(kTag, "no video: %s (try --headless)", SDL_GetError());
        return 1;
    }
    // One load more than SDL's own, kept to the end: the GL driver stays mapped when the window goes, so
    // what Mesa keeps for the process stays attributable (and suppressible) in a leak check.
    if (SDL_GL_LoadLibrary(nullptr) != 0) ENGINE_LOGW(kTag, "GL library: %s", SDL_GetError());
    SdlWindow sdl;
    // The launch asks the app for its GL attributes and makes the view; the window follows both.
    if (!launchApp({static_cast<float>(options.width), static_cast<float>(options.height)})) return 1;
    engine::GLContextAttrs attrs = engine::GLView::getGLContextAttrs();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    auto& director = engine::Director::instance();
    sdl.window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!sdl.window) {
        ENGINE_LOGE(kTag, "no window: %s", SDL_GetError());
        return 1;
    }
    sdl.context = SDL_GL_CreateContext(sdl.window);
    if (!sdl.context || SDL_GL_MakeCurrent(sdl.window, sdl.context) != 0) {
        ENGINE_LOGE(kTag, "no GL ES 2 context: %s", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);  // the loop keeps its own time

    // A high-density display gives more pixels than the window's size; the app follows the drawable.
    int dw = options.width, dh = options.height;
    SDL_GL_GetDrawableSize(sdl.window, &dw, &dh);
    auto* app = engine::Application::getInstance();
    if (dw != options.width || dh != options.height) app->applicationScreenSizeChanged(dw, dh);
    auto renderer = std::make_unique<engine::Renderer>();
    if (!renderer->valid()) return 1;
    renderer->setTarget(0, dw, dh);
    renderer->install();

    Input input(sdl.window);
    bool hostPaused = false;
    bool minimised = false;
    int64_t frames = 0;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!director.hasEnded() && (options.frames < 0 || frames < options.frames)) {
        SDL_Event e;
        bool closed = false;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                closed = true;
            } else if (e.type == SDL_WINDOWEVENT) {
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (!hostPaused) reportHostPaused();
                        hostPaused = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (hostPaused) reportHostResumed();
                        hostPaused = false;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        if (!minimised) enterBackground();
                        minimised = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        if (minimised) enterForeground();
                        minimised = false;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        SDL_GL_GetDrawableSize(sdl.window, &dw, &dh);
                        app->applicationScreenSizeChanged(dw, dh);
                        renderer->setTarget(0, dw, dh);
                        break;
                    default:
                        break;
                }
            } else {
                input.handle(e);
            }
        }
        // Closing the window is the phone's exit: the engine ends (threads joined), then the loop stops.
        if (closed) {
            director.end();
            break;
        }
        auto now = Clock::now();
        double elapsed = std::chrono::duration<double>(now - last).count();
        double interval = director.getAnimationInterval();
        if (elapsed < interval) {
            SDL_Delay(static_cast<Uint32>(std::max(1.0, (interval - elapsed) * 1000.0 - 0.5)));
            continue;
        }
        last = now;
        bool drawing = !director.isAnimationStopped();
        director.mainLoop(std::min(elapsed, kMaxStepSeconds), false);
        ++frames;
        if (drawing && !director.hasEnded()) SDL_GL_SwapWindow(sdl.window);
    }
    // The renderer's GL objects go before the context that holds them (SdlWindow's destructor).
    renderer.reset();
    return 0;
}

}  // namespace desktop
