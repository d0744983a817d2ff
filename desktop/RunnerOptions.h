#pragma once
// Command-line options of the desktop runner.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct RunnerOptions {
    bool headless = false;      // no window: EGL surfaceless, virtual clock
    std::string shotsDir;       // headless only: a PNG per new running scene, plus "final.png"
    int64_t frames = -1;        // stop after this many frames; -1: until the engine ends (headless: 600)
    std::optional<uint32_t> seed;  // seeds engine::random
    std::string assetRoot;      // defaults to the build's generated pack
};

// Frames a headless run without --frames takes (10 s at 60 frames a second).
inline constexpr int64_t kDefaultHeadlessFrames = 600;

// False with a message in error for an unknown option or a missing or bad value.
bool parseRunnerOptions(const std::vector<std::string>& args, RunnerOptions& options, std::string& error);
const char* runnerUsage();

}  // namespace desktop
