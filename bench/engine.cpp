// Engine frame cost: 2,000 nodes, each running a RepeatForever of a Sequence of eased moves, fades and
// scales, stepped 600 frames headless at 1/60 s. Prints the median and 95th-percentile update time
// per frame (microseconds, wall clock and this thread's CPU time: on a busy machine the CPU figure is
// the steadier one), the time to build and to tear down the scene, and the peak resident memory.

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kDefaultNodes = 2000;
constexpr int kFrames = 600;
constexpr double kFrame = 1.0 / 60.0;

engine::ActionPtr makeLoop(int i) {
    using namespace engine;
    // Vary the lengths so passes end on different frames.
    const float d = 0.25f + 0.05f * static_cast<float>(i % 7);
    return RepeatForever::create(Sequence::create(
        EaseSineInOut::create(MoveBy::create(d, {40, 0})), EaseBackOut::create(MoveBy::create(d, {0, 30})),
        Spawn::create(FadeTo::create(d, 80), EaseBounceOut::create(ScaleTo::create(d, 1.5f))),
        EaseElasticOut::create(MoveBy::create(d, {-40, -30})),
        Spawn::create(FadeIn::create(d), EaseSineOut::create(ScaleTo::create(d, 1.f)))));
}

double threadCpuMicros() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

using Clock = std::chrono::steady_clock;
double microsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double p95(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() * 95 / 100];
}

}  // namespace

int main(int argc, char** argv) {
    // An optional node count, for probing how the cost scales.
    const int kNodes = argc > 1 ? std::atoi(argv[1]) : kDefaultNodes;
    rusage atStart{};
    getrusage(RUSAGE_SELF, &atStart);
    auto& director = engine::Director::instance();
    auto scene = engine::Scene::create();
    director.runWithScene(scene);
    director.mainLoop(0, true);
    auto build0 = Clock::now();
    for (int i = 0; i < kNodes; ++i) {
        auto n = engine::Node::create();
        n->setPosition(static_cast<float>(i % 50) * 20.f, static_cast<float>(i / 50) * 15.f);
        scene->addChild(n);
        n->runAction(makeLoop(i));
    }
    const double buildMicros = microsSince(build0);

    std::vector<double> wall, cpu;
    wall.reserve(kFrames);
    cpu.reserve(kFrames);
    for (int f = 0; f < kFrames; ++f) {
        auto t0 = Clock::now();
        const double c0 = threadCpuMicros();
        director.mainLoop(kFrame, true);
        cpu.push_back(threadCpuMicros() - c0);
        wall.push_back(microsSince(t0));
    }

    // Tear down through a scene change, as the app does.
    auto teardown0 = Clock::now();
    director.replaceScene(engine::Scene::create());
    scene.reset();
    director.mainLoop(kFrame, true);
    const double teardownMicros = microsSince(teardown0);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("bench_engine: %d nodes, %d frames of 1/60 s\n", kNodes, kFrames);
    std::printf("median update per frame: %.1f us (wall), %.1f us (cpu)\n", median(wall), median(cpu));
    std::printf("p95 update per frame: %.1f us (wall), %.1f us (cpu)\n", p95(wall), p95(cpu));
    std::printf("build scene: %.1f ms, tear down: %.1f ms\n", buildMicros / 1e3, teardownMicros / 1e3);
    std::printf("peak memory (ru_maxrss): %ld KiB (%ld KiB before the scene: the library and its deps)\n",
                usage.ru_maxrss, atStart.ru_maxrss);
    director.end();
    return 0;
}
