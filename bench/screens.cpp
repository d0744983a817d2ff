// Screen cost: every screen booted as on a phone (the host VM with the recording host, the app's
// library), run headless on the virtual clock through its busiest moments: the splash's loading steps,
// the menu's title burst and mascot, each game's answers, the table scrolled end to end, the result's
// stars and particles, and the other screens opened and left to play. Per screen it prints the median
// and worst logic time per frame (the frame's touches plus the director's frame, no drawing) as this
// thread's CPU time, and, with a headless GL context, the CPU time to draw the frame (visit, batching
// and GL submission; the renderer is not installed, so logic frames stay GL-free) and its draw calls.
// Aims: logic median under 300 us and worst under 2 ms; drawing under 4 ms with at most 12 calls.
//
// One gtest program so it can use the harness; it is no test and CTest does not run it. One test
// walks every screen, since the VM starts once per process.
//
// `--only TEXT` (after gtest's own options) runs alone the screens whose name holds TEXT (the splash
// is then not walked unless named) and prints each one's slowest drawn frames, split into phases:
// label bitmaps rebuilt, textures uploaded, the visit (draw bodies, label atlas placing, batching),
// the flush (GL calls) and llvmpipe's own finish (wall clock). The phases are done one after the
// other for that (each label's bitmap and each sprite's texture ahead of the visit), so the split
// frame costs what the whole one does, and a walk of the tree (counted with the labels). Each frame's CLOCK_MONOTONIC window is printed with it, for
// `perf record -k CLOCK_MONOTONIC -g` and `perf script --time START,END`.
// `--frames DIR` writes every 10th drawn frame of each screen run as DIR/<screen>-<frame>.png
// (outside the measured time), to compare what the screens show before and after a change;
// `--english` runs the screens in English.

#include <time.h>

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "AppHarness.h"
#include "activities/SceneBelajarNextPrev.h"
#include "activities/SceneBelajarOtomatis.h"
#include "activities/SceneBelajarTable.h"
#include "activities/SceneBermain1TebakNama.h"
#include "activities/SceneBermain2PasangNama.h"
#include "activities/SceneBermain3TebakArti.h"
#include "activities/SceneBermain4PasangArti.h"
#include "activities/QuizFramework.h"
#include "activities/SceneResult.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "screens/SceneBahasa.h"
#include "screens/SceneBantuan.h"
#include "screens/SceneKhususOrangTua.h"
#include "screens/SceneLoading.h"
#include "screens/SceneMenu.h"
#include "screens/ScenePilihBelajar.h"
#include "screens/ScenePilihBermain.h"
#include "screens/SceneRapor.h"
#include "screens/SceneSplash.h"
#include "toolkit/CustomVar.h"
#include "toolkit/GlobalVar.h"

namespace {

using engine::Vec2;

// --only's text; empty: every screen.
std::string gOnly;
// --frames' folder; empty: none written.
std::string gFramesDir;
bool gEnglish = false;

double clockMicros(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}
double threadCpuMicros() { return clockMicros(CLOCK_THREAD_CPUTIME_ID); }

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double worst(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// One drawn frame split into phases (--only): CPU us but finish, which is wall us.
struct Phases {
    size_t frame = 0;
    double seconds = 0;  // since the screen opened
    double labels = 0, uploads = 0, visit = 0, flush = 0, finish = 0;
    unsigned labelsRebuilt = 0, texturesUploaded = 0, calls = 0;
    double monoStart = 0, monoEnd = 0;  // CLOCK_MONOTONIC s, around the CPU phases
    double cpu() const { return labels + uploads + visit + flush; }
};

// One logic frame's CLOCK_MONOTONIC window (--only), to find it in a perf record.
struct LogicWindow {
    double seconds = 0;  // since the screen opened
    double monoStart = 0, monoEnd = 0;
};

struct Figures {
    std::string screen;
    std::vector<double> logic;  // us per frame
    std::vector<LogicWindow> logicWindows;  // with --only, per frame
    std::vector<double> draw;   // us per frame
    unsigned maxCalls = 0;
    std::vector<Phases> phases;  // with --only, per drawn frame
};

// A drag of one finger: from and to are asked when it starts, so they follow the screen's state.
struct Gesture {
    std::function<Vec2()> from;
    std::function<Vec2()> to;
    int frames = 15;  // frames of moves; 0 is a tap
};

class ScreensBench : public harness::AppScreenTest {
protected:
    void SetUp() override {
        harness::AppScreenTest::SetUp();
        const engine::Size size = launchFrame();
        context_ = engine::HeadlessContext::create(static_cast<int>(size.width), static_cast<int>(size.height));
        if (context_) {
            renderer_ = std::make_unique<engine::Renderer>();
            if (renderer_->valid())
                renderer_->setTarget(context_->framebuffer(), context_->width(), context_->height());
            else
                renderer_.reset();
        }
    }
    void TearDown() override {
        renderer_.reset();
        context_.reset();
        harness::AppScreenTest::TearDown();
    }

    // One measured frame: what script does before it (touch events) and the frame, then its drawing.
    void measure(Figures& f, const std::function<void()>& script = {}) {
        LogicWindow window{now() - openedAt(), clockMicros(CLOCK_MONOTONIC) / 1e6, 0};
        const double c0 = threadCpuMicros();
        if (script) script();
        frame();
        f.logic.push_back(threadCpuMicros() - c0);
        window.monoEnd = clockMicros(CLOCK_MONOTONIC) / 1e6;
        if (!gOnly.empty()) f.logicWindows.push_back(window);
        if (!renderer_) return;
        engine::Scene* scene = runningScene();
        if (!scene) return;
        if (!gOnly.empty()) {
            drawInPhases(f, *scene);
        } else {
            const double d0 = threadCpuMicros();
            renderer_->renderFrame(*scene);
            f.draw.push_back(threadCpuMicros() - d0);
            f.maxCalls = std::max(f.maxCalls, renderer_->drawCallsLastFrame());
            // The software rasteriser finishes outside the measured time.
            glFinish();
        }
        if (!gFramesDir.empty() && f.draw.size() % 10 == 1) {
            std::string name = f.screen.substr(0, f.screen.find(" ("));
            std::replace(name.begin(), name.end(), ' ', '_');
            char file[64];
            std::snprintf(file, sizeof file, "-%04zu.png", f.draw.size() - 1);
            renderer_->saveFrame(gFramesDir + "/" + name + file);
        }
    }

    // renderFrame's work one phase after the other (see the top of the file).
    void drawInPhases(Figures& f, engine::Scene& scene) {
        Phases p;
        p.frame = f.draw.size();
        p.seconds = now() - openedAt();
        p.monoStart = clockMicros(CLOCK_MONOTONIC) / 1e6;
        double t = threadCpuMicros();
        auto lap = [&t] {
            const double was = t;
            t = threadCpuMicros();
            return t - was;
        };
        std::vector<engine::Label*> labels;
        std::vector<engine::Sprite*> sprites;
        collectShown(scene, labels, sprites);
        for (engine::Label* label : labels) {
            SeenLabel& seen = labelsSeen_[label];
            // A new label may stand where one that went away was.
            if (seen.owner.lock().get() == label && seen.version == label->getBitmapVersion()) continue;
            seen = {label->weak_from_this(), label->getBitmapVersion()};
            label->getBitmap();
            ++p.labelsRebuilt;
        }
        p.labels = lap();
        for (engine::Sprite* sprite : sprites) {
            const engine::Texture2DPtr& texture = sprite->getTexture();
            if (!texture || (texture->getGLName() && !texture->needsUpload())) continue;
            renderer_->textureName(texture);
            ++p.texturesUploaded;
        }
        p.uploads = lap();
        renderer_->beginFrame();
        scene.visit(*renderer_, engine::AffineTransform::identity(), 255);
        p.visit = lap();
        renderer_->endFrame();
        p.flush = lap();
        p.monoEnd = clockMicros(CLOCK_MONOTONIC) / 1e6;
        p.calls = renderer_->drawCallsLastFrame();
        const double w0 = clockMicros(CLOCK_MONOTONIC);
        glFinish();
        p.finish = clockMicros(CLOCK_MONOTONIC) - w0;
        f.draw.push_back(p.cpu());
        f.maxCalls = std::max(f.maxCalls, p.calls);
        f.phases.push_back(p);
    }

    // Labels and sprites a visit reaches (visible, not wholly transparent), in visiting order.
    static void collectShown(engine::Node& node, std::vector<engine::Label*>& labels,
                             std::vector<engine::Sprite*>& sprites) {
        if (!node.isVisible()) return;
        if (auto* label = dynamic_cast<engine::Label*>(&node); label && label->getDisplayedOpacity() > 0)
            labels.push_back(label);
        if (auto* sprite = dynamic_cast<engine::Sprite*>(&node)) sprites.push_back(sprite);
        for (const engine::NodePtr& child : node.getChildren()) collectShown(*child, labels, sprites);
    }

    // Frames for seconds; every period seconds the next gesture of the list (cycling) is played out.
    Figures play(const std::string& name, double seconds, const std::vector<Gesture>& gestures = {},
                 double period = 1.0) {
        Figures f{name, {}, {}, {}, 0, {}};
        const int frames = static_cast<int>(seconds * 60);
        const int every = std::max(1, static_cast<int>(period * 60));
        size_t next = 0;
        Vec2 from, to;
        int started = -1, length = 0;
        for (int i = 0; i < frames; ++i) {
            std::function<void()> script;
            if (!gestures.empty() && i % every == every / 2 && started < 0) {
                const Gesture& g = gestures[next++ % gestures.size()];
                from = g.from();
                to = g.to();
                length = g.frames;
                started = i;
            }
            if (started >= 0) {
                const int k = i - started;
                script = [&, k] {
                    if (k == 0) touchBegan(0, from);
                    if (k > 0 && k <= length) {
                        const float a = static_cast<float>(k) / static_cast<float>(length);
                        touchMoved(0, from + (to - from) * a);
                    }
                    if (k == length) touchEnded(0, to);
                };
                if (k == length) started = -1;
            }
            measure(f, script);
        }
        return f;
    }

    static Gesture tapOn(std::function<Vec2()> at) { return {at, at, 0}; }

    std::vector<Figures> results;
    size_t loadingFrames = 0;
    double longestLoadingFrame = 0;  // us, logic and drawing
    std::unique_ptr<engine::HeadlessContext> context_;
    std::unique_ptr<engine::Renderer> renderer_;
    // Each label's bitmap version when last drawn in phases.
    struct SeenLabel {
        std::weak_ptr<const engine::Node> owner;
        uint64_t version = 0;
    };
    std::unordered_map<const engine::Label*, SeenLabel> labelsSeen_;
};

bool wanted(const std::string& screen) { return gOnly.empty() || screen.find(gOnly) != std::string::npos; }

// The slowest logic frames of a screen run with --only (its first among them).
void printSlowestLogic(const Figures& f, size_t count) {
    std::vector<size_t> order(f.logicWindows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&f](size_t a, size_t b) { return f.logic[a] > f.logic[b]; });
    order.resize(std::min(order.size(), count));
    std::printf("\n%s: slowest logic frames (CPU us)\n", f.screen.c_str());
    std::printf("%6s %8s %8s  %s\n", "frame", "t (s)", "logic", "CLOCK_MONOTONIC window (s)");
    for (size_t i : order)
        std::printf("%6zu %8.3f %8.1f  %.6f,%.6f\n", i, f.logicWindows[i].seconds, f.logic[i],
                    f.logicWindows[i].monoStart, f.logicWindows[i].monoEnd);
}

// The slowest drawn frames of a screen run with --only, past its first.
void printSlowest(const Figures& f, size_t count) {
    std::vector<Phases> rest(f.phases.size() > 1 ? f.phases.begin() + 1 : f.phases.end(), f.phases.end());
    std::sort(rest.begin(), rest.end(), [](const Phases& a, const Phases& b) { return a.cpu() > b.cpu(); });
    rest.resize(std::min(rest.size(), count));
    std::printf("\n%s: slowest drawn frames (CPU us; finish: wall us)\n", f.screen.c_str());
    std::printf("%6s %8s %8s %8s %8s %8s %8s %8s %7s %7s %5s  %s\n", "frame", "t (s)", "draw", "labels", "uploads",
                "visit", "flush", "finish", "rebuilt", "uploads", "calls", "CLOCK_MONOTONIC window (s)");
    for (const Phases& p : rest)
        std::printf("%6zu %8.3f %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %7u %7u %5u  %.6f,%.6f\n", p.frame, p.seconds,
                    p.cpu(), p.labels, p.uploads, p.visit, p.flush, p.finish, p.labelsRebuilt, p.texturesUploaded,
                    p.calls, p.monoStart, p.monoEnd);
}

TEST_F(ScreensBench, EveryScreenThroughItsBusiestMoments) {
    if (gEnglish) GlobalVar::language = 1;
    // Each screen opened by its body (unless --only leaves it out) and measured under its name.
    auto screen = [this](const std::string& name, const std::function<Figures(const std::string&)>& body) {
        if (wanted(name)) results.push_back(body(name));
    };
    auto opened = [this](const std::function<engine::ScenePtr()>& factory, double seconds) {
        return [this, factory, seconds](const std::string& name) {
            openScreen(factory);
            return play(name, seconds);
        };
    };
    // The splash as launched: intro, loading steps (the six packs and the skeleton), until it leaves.
    screen("splash (intro and loading steps)", [this](const std::string& name) {
        Figures f{name, {}, {}, {}, 0, {}};
        // From the bar's unfolding (the loading begins) to the leave: a whole frame, logic and drawing.
        std::vector<double> whileLoading;
        for (int i = 0; i < 60 * 12; ++i) {
            auto* splash = screenAs<SceneSplash>();
            if (!splash) break;
            measure(f);
            if (splash->loadingPanel->getScaleY() > 0)
                whileLoading.push_back(f.logic.back() + (f.draw.size() == f.logic.size() ? f.draw.back() : 0));
        }
        loadingFrames = whileLoading.size();
        longestLoadingFrame = worst(whileLoading);
        return f;
    });
    // The menu: its opening, then taps on the title (swing or squash, star burst) and the mascot.
    screen("menu (title burst, mascot)", [this](const std::string& name) {
        openScreen(SceneMenu::scene);
        auto* menu = screenAs<SceneMenu>();
        EXPECT_NE(menu, nullptr);
        if (!menu) return Figures{name, {}, {}, {}, 0, {}};
        std::vector<Gesture> taps{tapOn([menu] { return centreOf(*menu->title); })};
        if (menu->mascot) taps.push_back(tapOn([menu] { return centreOf(*menu->mascot); }));
        return play(name, 12, taps, 0.8);
    });
    screen("learning choice", opened(ScenePilihBelajar::scene, 4));
    screen("game choice", opened(ScenePilihBermain::scene, 4));

    // The table of names: the scroll thumb dragged from the top to the end and back.
    screen("table (thumb drag end to end and back)", [this](const std::string& name) {
        openScreen(SceneBelajarTable::scene);
        Figures f{name, {}, {}, {}, 0, {}};
        auto* table = screenAs<SceneBelajarTable>();
        EXPECT_NE(table, nullptr);
        if (!table) return f;
        for (int i = 0; i < 90; ++i) measure(f);
        Vec2 at = centreOf(*table->scrollThumb);
        measure(f, [&] { touchBegan(0, at); });
        for (float dir : {-1.f, 1.f})
            for (int k = 0; k < 270; ++k) measure(f, [&] {
                    at.y += dir * 2;
                    touchMoved(0, at);
                });
        measure(f, [&] { touchEnded(0, at); });
        return f;
    });
    screen("lesson (next and previous)", opened(SceneBelajarNextPrev::scene, 6));
    screen("slideshow", opened(SceneBelajarOtomatis::scene, 8));

    // Games 1 and 3: a tap on each answer slot in turn (right and wrong answers with their feedback).
    auto slots = [this](const std::function<engine::ScenePtr()>& factory) {
        return [this, factory](const std::string& name) {
            openScreen(factory);
            std::vector<Gesture> taps;
            for (int i = 0; i < 3; ++i)
                taps.push_back(tapOn([this, i] {
                    engine::Node* slot = this->screen() ? this->screen()->getChildByTag(i) : nullptr;
                    return slot ? centreOf(*slot) : Vec2(0, 0);
                }));
            return play(name, 20, taps, 0.9);
        };
    };
    screen("game 1 (answers)", slots(SceneBermain1TebakNama::scene));
    screen("game 3 (answers)", slots(SceneBermain3TebakArti::scene));
    // Game 2: each picture dragged onto the silhouette in turn.
    screen("game 2 (answers)", [this](const std::string& name) {
        openScreen(SceneBermain2PasangNama::scene);
        std::vector<Gesture> drags;
        for (int i = 0; i < 3; ++i)
            drags.push_back({[this, i] {
                                 engine::Node* p = this->screen() ? this->screen()->getChildByTag(i) : nullptr;
                                 return p ? centreOf(*p) : Vec2(0, 0);
                             },
                             [this] {
                                 engine::Node* s = this->screen() ? this->screen()->getChildByTag(
                                                                        SceneBermain2PasangNama::kSilhouetteTag)
                                                                  : nullptr;
                                 return s ? centreOf(*s) : Vec2(0, 0);
                             },
                             15});
        return play(name, 20, drags, 0.9);
    });
    // Game 4: meaning cards swapped by drags, then the check button.
    screen("game 4 (answers)", [this](const std::string& name) {
        openScreen(SceneBermain4PasangArti::scene);
        auto card = [this](int i) {
            return [this, i] {
                auto* g = screenAs<SceneBermain4PasangArti>();
                engine::Node* c = g ? g->getChildByTag(SceneBermain4PasangArti::kMeaningTag + i) : nullptr;
                return c ? centreOf(*c) : Vec2(0, 0);
            };
        };
        auto check = [this] {
            auto* g = screenAs<SceneBermain4PasangArti>();
            return g && g->buttonCheck ? centreOf(*g->buttonCheck) : Vec2(0, 0);
        };
        std::vector<Gesture> moves{{card(0), card(1), 15}, {card(2), card(0), 15}, tapOn(check)};
        return play(name, 20, moves, 0.9);
    });
    // The result of a perfect game: five stars with their sparkle bursts.
    screen("result (stars and particles)", [this](const std::string& name) {
        GlobalVar::resultsGame = 1;
        GlobalVar::resultsScore = 100;
        GlobalVar::resultsStar = QuizFramework::starsFor(100);
        openScreen(SceneResult::scene);
        return play(name, 8);
    });
    screen("report", opened(SceneRapor::scene, 4));
    screen("parents", opened(SceneKhususOrangTua::scene, 4));
    screen("help", [this](const std::string& name) {
        CustomVar::GAME_ID = 1;
        openScreen(SceneBantuan::scene);
        return play(name, 4);
    });
    screen("language choice", opened(SceneBahasa::scene, 4));
    screen("loading", opened(SceneLoading::scene, 3));

    // A screen's first drawn frame uploads its textures: shown apart from the rest.
    std::printf("\n%-40s %7s %10s %10s %10s %10s %10s %6s\n", "screen", "frames", "logic med", "logic max",
                "draw first", "draw med", "draw max", "calls");
    std::printf("%-40s %7s %10s %10s %10s %10s %10s %6s\n", "", "", "(us)", "(us)", "(us)", "(us)", "(us)", "(max)");
    for (const Figures& f : results) {
        const std::vector<double> rest(f.draw.empty() ? f.draw.end() : f.draw.begin() + 1, f.draw.end());
        std::printf("%-40s %7zu %10.1f %10.1f %10.1f %10.1f %10.1f %6u\n", f.screen.c_str(), f.logic.size(),
                    median(f.logic), worst(f.logic), f.draw.empty() ? 0.0 : f.draw.front(), median(rest), worst(rest),
                    f.maxCalls);
    }
    std::printf("aims: logic median < 300 us, worst < 2000 us; draw < 4000 us CPU with at most 12 calls%s\n",
                renderer_ ? "" : " (no GL context: drawing not measured)");
    if (loadingFrames > 0)
        std::printf("splash while the packs load: %zu frames, longest %.1f us (logic and drawing; aim: under "
                    "50000 us)\n",
                    loadingFrames, longestLoadingFrame);
    if (!gOnly.empty())
        for (const Figures& f : results) {
            printSlowestLogic(f, 8);
            printSlowest(f, 8);
        }
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--english") gEnglish = true;
        if (i + 1 < argc && arg == "--only") gOnly = argv[i + 1];
        if (i + 1 < argc && arg == "--frames") gFramesDir = argv[i + 1];
    }
    // A missing folder would make every frame's write fail without a word.
    if (!gFramesDir.empty()) std::filesystem::create_directories(gFramesDir);
    return RUN_ALL_TESTS();
}
