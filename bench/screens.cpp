// Screen logic cost: the table of names, booted as on a phone (the host VM with the recording host,
// the app's library) and run headless on the virtual clock, while one drag of the scroll thumb
// scrolls the list from its top to its end and back. Every frame carries one move of the touch, so
// all 99 rows are moved each frame. Prints the median and 95th-percentile logic time per frame (the
// move event plus the frame's update, no drawing) in microseconds, wall clock and this thread's CPU
// time (the steadier figure on a busy machine). Aim: a median under 300 us.

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "AppHarness.h"
#include "activities/SceneBelajarTable.h"

namespace {

// Thumb units per frame: 270 frames from the top to the end, 270 back.
constexpr float kStep = 2;
constexpr float kTravel = 540;

double threadCpuMicros() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

double percentile(std::vector<double> v, int p) {
    std::sort(v.begin(), v.end());
    return v[v.size() * static_cast<size_t>(p) / 100];
}

class TableScrollBench : public harness::AppScreenTest {};

TEST_F(TableScrollBench, ThumbDragEndToEndAndBack) {
    openScreen(SceneBelajarTable::scene);
    auto* table = screenAs<SceneBelajarTable>();
    ASSERT_NE(table, nullptr);
    advance(1.5);

    engine::Vec2 at = centreOf(*table->scrollThumb);
    std::vector<double> wall, cpu;
    touchBegan(0, at);
    for (float dir : {-1.f, 1.f}) {
        for (float moved = 0; moved < kTravel; moved += kStep) {
            at.y += dir * kStep;
            const auto w0 = std::chrono::steady_clock::now();
            const double c0 = threadCpuMicros();
            touchMoved(0, at);
            frame();
            cpu.push_back(threadCpuMicros() - c0);
            wall.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - w0).count());
        }
        // The drag really reached the end (and then the top) without springing back.
        ASSERT_TRUE(table->isThumbDrag);
        const float offset = table->rowsClip->getChildByTag(0)->getPositionY() - table->rowTopY;
        ASSERT_NEAR(offset, dir < 0 ? table->maxScroll : 0, 0.01);
    }
    touchEnded(0, at);

    std::printf("table of names, thumb drag end to end and back: %zu frames, 99 rows\n", wall.size());
    std::printf("logic per frame (us): median %.1f wall / %.1f cpu, p95 %.1f wall / %.1f cpu (aim: median < 300)\n",
                percentile(wall, 50), percentile(cpu, 50), percentile(wall, 95), percentile(cpu, 95));
}

}  // namespace
