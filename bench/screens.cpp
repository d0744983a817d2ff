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

#include <time.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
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

double threadCpuMicros() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double worst(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

struct Figures {
    std::string screen;
    std::vector<double> logic;  // us per frame
    std::vector<double> draw;   // us per frame
    unsigned maxCalls = 0;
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
        const double c0 = threadCpuMicros();
        if (script) script();
        frame();
        f.logic.push_back(threadCpuMicros() - c0);
        if (!renderer_) return;
        engine::Scene* scene = runningScene();
        if (!scene) return;
        const double d0 = threadCpuMicros();
        renderer_->renderFrame(*scene);
        f.draw.push_back(threadCpuMicros() - d0);
        f.maxCalls = std::max(f.maxCalls, renderer_->drawCallsLastFrame());
        // The software rasteriser finishes outside the measured time.
        glFinish();
    }

    // Frames for seconds; every period seconds the next gesture of the list (cycling) is played out.
    Figures play(const std::string& name, double seconds, const std::vector<Gesture>& gestures = {},
                 double period = 1.0) {
        Figures f{name, {}, {}, 0};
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
};

TEST_F(ScreensBench, EveryScreenThroughItsBusiestMoments) {
    // The splash as launched: intro, loading steps (the six packs and the skeleton), until it leaves.
    {
        Figures f{"splash (intro and loading steps)", {}, {}, 0};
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
        results.push_back(std::move(f));
    }
    // The menu: its opening, then taps on the title (swing or squash, star burst) and the mascot.
    openScreen(SceneMenu::scene);
    {
        auto* menu = screenAs<SceneMenu>();
        ASSERT_NE(menu, nullptr);
        std::vector<Gesture> taps{tapOn([menu] { return centreOf(*menu->title); })};
        if (menu->mascot) taps.push_back(tapOn([menu] { return centreOf(*menu->mascot); }));
        results.push_back(play("menu (title burst, mascot)", 12, taps, 0.8));
    }
    openScreen(ScenePilihBelajar::scene);
    results.push_back(play("learning choice", 4));
    openScreen(ScenePilihBermain::scene);
    results.push_back(play("game choice", 4));

    // The table of names: the scroll thumb dragged from the top to the end and back.
    openScreen(SceneBelajarTable::scene);
    {
        auto* table = screenAs<SceneBelajarTable>();
        ASSERT_NE(table, nullptr);
        Figures f{"table (thumb drag end to end and back)", {}, {}, 0};
        for (int i = 0; i < 90; ++i) measure(f);
        Vec2 at = centreOf(*table->scrollThumb);
        measure(f, [&] { touchBegan(0, at); });
        for (float dir : {-1.f, 1.f})
            for (int k = 0; k < 270; ++k) measure(f, [&] {
                    at.y += dir * 2;
                    touchMoved(0, at);
                });
        measure(f, [&] { touchEnded(0, at); });
        results.push_back(std::move(f));
    }
    openScreen(SceneBelajarNextPrev::scene);
    results.push_back(play("lesson (next and previous)", 6));
    openScreen(SceneBelajarOtomatis::scene);
    results.push_back(play("slideshow", 8));

    // Games 1 and 3: a tap on each answer slot in turn (right and wrong answers with their feedback).
    auto slots = [this](int count) {
        std::vector<Gesture> taps;
        for (int i = 0; i < count; ++i)
            taps.push_back(tapOn([this, i] {
                engine::Node* slot = screen() ? screen()->getChildByTag(i) : nullptr;
                return slot ? centreOf(*slot) : Vec2(0, 0);
            }));
        return taps;
    };
    openScreen(SceneBermain1TebakNama::scene);
    results.push_back(play("game 1 (answers)", 20, slots(3), 0.9));
    openScreen(SceneBermain3TebakArti::scene);
    results.push_back(play("game 3 (answers)", 20, slots(3), 0.9));
    // Game 2: each picture dragged onto the silhouette in turn.
    openScreen(SceneBermain2PasangNama::scene);
    {
        std::vector<Gesture> drags;
        for (int i = 0; i < 3; ++i)
            drags.push_back({[this, i] {
                                 engine::Node* p = screen() ? screen()->getChildByTag(i) : nullptr;
                                 return p ? centreOf(*p) : Vec2(0, 0);
                             },
                             [this] {
                                 engine::Node* s = screen() ? screen()->getChildByTag(
                                                                  SceneBermain2PasangNama::kSilhouetteTag)
                                                            : nullptr;
                                 return s ? centreOf(*s) : Vec2(0, 0);
                             },
                             15});
        results.push_back(play("game 2 (answers)", 20, drags, 0.9));
    }
    // Game 4: meaning cards swapped by drags, then the check button.
    openScreen(SceneBermain4PasangArti::scene);
    {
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
        results.push_back(play("game 4 (answers)", 20, moves, 0.9));
    }
    // The result of a perfect game: five stars with their sparkle bursts.
    GlobalVar::resultsGame = 1;
    GlobalVar::resultsScore = 100;
    GlobalVar::resultsStar = QuizFramework::starsFor(100);
    openScreen(SceneResult::scene);
    results.push_back(play("result (stars and particles)", 8));

    openScreen(SceneRapor::scene);
    results.push_back(play("report", 4));
    openScreen(SceneKhususOrangTua::scene);
    results.push_back(play("parents", 4));
    CustomVar::GAME_ID = 1;
    openScreen(SceneBantuan::scene);
    results.push_back(play("help", 4));
    openScreen(SceneBahasa::scene);
    results.push_back(play("language choice", 4));
    openScreen(SceneLoading::scene);
    results.push_back(play("loading", 3));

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
    std::printf("splash while the packs load: %zu frames, longest %.1f us (logic and drawing; aim: under 50000 us)\n",
                loadingFrames, longestLoadingFrame);
}

}  // namespace
