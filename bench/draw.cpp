// Drawing cost: a 1366 x 768 headless frame of 500 sprites from two texture packs (grouped by pack in
// draw order), 20 labels and a particle system, 300 frames on the virtual clock. Prints the median and
// 90th-percentile CPU time of this thread per frame (director frame: schedules, particles, visit,
// batching and GL submission), the wall time with the GPU finished (Mesa's software rasteriser, so
// that one depends on the machine's cores), draw calls per frame and the peak resident memory.
//
// Uses the demo pack's sheets under the asset root when they are there; otherwise two sheets it makes.

#include <sys/resource.h>
#include <time.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/util/Random.h"

namespace {

using namespace engine;

constexpr int kWidth = 1366;
constexpr int kHeight = 768;
constexpr int kSprites = 500;
constexpr int kLabels = 20;
constexpr int kFrames = 300;

double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

// Frames of the demo pack's two sheets, or of two sheets made here (16 cells of 64 x 64 each).
std::vector<std::vector<SpriteFramePtr>> loadFrames(bool& fromPack) {
    auto& cache = SpriteFrameCache::instance();
    std::vector<std::vector<SpriteFramePtr>> packs(2);
    const char* figures[] = {"OrnamenPohon.png", "OrnamenSemak.png", "SpriteKarakterCowok1.png",
                             "SpriteKarakterCowok2.png", "SpriteKarakterCewek1.png", "SpriteKarakterCewek2.png"};
    if (FileUtils::instance().isFileExist("tpack/YomkapAsmaulHusna-0.plist") &&
        FileUtils::instance().isFileExist("tpack/YomkapAsmaulHusna-4.plist") &&
        cache.addSpriteFramesWithFile("tpack/YomkapAsmaulHusna-0.plist") &&
        cache.addSpriteFramesWithFile("tpack/YomkapAsmaulHusna-4.plist")) {
        for (const char* name : figures)
            if (auto f = cache.getSpriteFrameByName(name)) packs[0].push_back(f);
        for (int i = 1; i <= 99; ++i)
            if (auto f = cache.getSpriteFrameByName(std::to_string(i) + ".png")) packs[1].push_back(f);
    }
    fromPack = !packs[0].empty() && !packs[1].empty();
    if (fromPack) return packs;
    for (int p = 0; p < 2; ++p) {
        packs[p].clear();
        std::vector<uint8_t> rgba(256 * 256 * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            size_t px = i / 4;
            rgba[i] = static_cast<uint8_t>(px * 7 + p * 90);
            rgba[i + 1] = static_cast<uint8_t>(px / 256);
            rgba[i + 2] = static_cast<uint8_t>(200 - p * 100);
            rgba[i + 3] = 255;
        }
        auto sheet = Texture2D::createWithRGBA(256, 256, std::move(rgba));
        for (int c = 0; c < 16; ++c)
            packs[p].push_back(SpriteFrame::create(sheet, Rect(float(c % 4 * 64), float(c / 4 * 64), 64, 64)));
    }
    return packs;
}

}  // namespace

int main() {
    setLogToStderr(false);
    auto& director = Director::instance();
    director.setMainThread(std::this_thread::get_id());
    FileUtils::instance().setAssetRoot(AH_ASSET_ROOT);
    random::seed(7);
    auto view = GLView::create("bench_draw", {kWidth, kHeight});
    view->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::ShowAll);
    director.setOpenGLView(view);

    auto context = HeadlessContext::create(kWidth, kHeight);
    if (!context) {
        std::printf("bench_draw: no headless EGL context, nothing measured\n");
        return 0;
    }
    auto renderer = std::make_unique<Renderer>();
    if (!renderer->valid()) return 1;
    renderer->setTarget(context->framebuffer(), kWidth, kHeight);
    renderer->install();

    bool fromPack = false;
    auto packs = loadFrames(fromPack);
    auto scene = Scene::create();
    scene->addChild(LayerGradient::create({40, 80, 160, 255}, {170, 215, 240, 255}, {0, -1}));
    std::vector<Sprite*> sprites;
    for (int i = 0; i < kSprites; ++i) {
        const auto& frames = packs[i < kSprites / 2 ? 0 : 1];
        auto sprite = Sprite::createWithSpriteFrame(frames[static_cast<size_t>(i) % frames.size()]);
        sprite->setPosition(random::uniformReal(0, kWidth), random::uniformReal(0, kHeight));
        sprite->setScale(random::uniformReal(0.2f, 0.5f));
        sprite->setRotation(random::uniformReal(-20, 20));
        sprite->setOpacity(static_cast<uint8_t>(random::uniformInt(160, 255)));
        sprites.push_back(sprite.get());
        scene->addChild(sprite);
    }
    std::vector<Label*> labels;
    for (int i = 0; i < kLabels; ++i) {
        auto label = Label::createWithTTF("Label " + std::to_string(i + 1), Label::kDefaultSystemFontPath, 28);
        label->setPosition(80.f + float(i % 5) * 280.f, 120.f + float(i / 5) * 160.f);
        labels.push_back(label.get());
        scene->addChild(label);
    }
    auto particles = ParticleSystem::createWithTotalParticles(250);
    particles->setDuration(ParticleSystem::kDurationInfinity);
    particles->setEmissionRate(125);
    particles->setLife(2);
    particles->setAngle(90);
    particles->setAngleVar(360);
    particles->setSpeed(120);
    particles->setSpeedVar(40);
    particles->setStartSize(24);
    particles->setStartSizeVar(8);
    particles->setStartColor({1, 0.8f, 0.3f, 1});
    particles->setEndColor({1, 0.3f, 0.1f, 0});
    particles->setBlendAdditive(true);
    particles->setPosition(kWidth / 2.f, kHeight / 2.f);
    scene->addChild(particles);
    director.runWithScene(scene);

    std::vector<double> cpu, cpuWithDriver, wall;
    unsigned maxDrawCalls = 0, totalDrawCalls = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        // Everything moves a little, so every world transform is computed afresh each frame.
        float wobble = std::sin(float(frame) * 0.1f);
        for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->setRotation(wobble * float(i % 13));
        // One label changes its text every ten frames, as a score or timer would.
        if (frame % 10 == 0) labels[0]->setString("Score " + std::to_string(frame));
        auto wallStart = std::chrono::steady_clock::now();
        double cpuStart = threadSeconds();
        director.mainLoop(1.0 / 60.0, true);
        cpu.push_back((threadSeconds() - cpuStart) * 1e3);
        glFinish();
        cpuWithDriver.push_back((threadSeconds() - cpuStart) * 1e3);
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count());
        maxDrawCalls = std::max(maxDrawCalls, renderer->drawCallsLastFrame());
        totalDrawCalls += renderer->drawCallsLastFrame();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);

    std::printf("bench_draw: %d sprites (%s), %d labels, %d particles live, %d frames of %d x %d\n", kSprites,
                fromPack ? "demo pack sheets" : "made-up sheets", kLabels, particles->getParticleCount(), kFrames,
                kWidth, kHeight);
    std::printf("  CPU per frame (this thread): median %.3f ms, p90 %.3f ms\n", percentile(cpu, 0.5),
                percentile(cpu, 0.9));
    std::printf("  CPU per frame of this thread including glFinish: median %.3f ms\n",
                percentile(cpuWithDriver, 0.5));
    std::printf("  wall per frame with glFinish: median %.3f ms, p90 %.3f ms\n", percentile(wall, 0.5),
                percentile(wall, 0.9));
    std::printf("  draw calls per frame: %.1f average, %u at most\n", double(totalDrawCalls) / kFrames, maxDrawCalls);
    std::printf("  peak resident memory: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    renderer.reset();
    return 0;
}
