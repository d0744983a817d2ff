#pragma once
// Command-line options of the desktop runner.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/LocalTime.h"

namespace desktop {

// An extra headless shot: the frame at `seconds` of the virtual clock, written as "t<text>.png".
struct ShotTime {
    double seconds = 0;
    std::string text;  // the seconds as given on the command line ("2.0"), so the file name is predictable
};

// A person's input in a headless run, at a time of the virtual clock; points in design units.
struct ScriptedInput {
    enum class Kind { Tap, Drag, Back };
    Kind kind = Kind::Tap;
    float x = 0, y = 0;        // the tap, or where the drag starts
    float toX = 0, toY = 0;    // where the drag ends
    double seconds = 0;
};

// How long a scripted drag takes from its first point to its last.
inline constexpr double kScriptedDragSeconds = 0.25;

struct RunnerOptions {
    bool headless = false;          // no window: EGL surfaceless, virtual clock
    std::string shotsDir;           // headless only: a PNG per new running scene, plus "final.png"
    std::vector<ShotTime> shotTimes;  // with shotsDir; in the order given
    std::vector<ScriptedInput> inputs;  // headless only; in the order given
    int64_t frames = -1;            // stop after this many frames; -1: until the app ends (headless: 600)
    std::optional<uint32_t> seed;   // seeds engine::random and the C rand before the launch
    std::string assetRoot;          // empty: the build's generated pack
    std::string writablePath;       // empty: FileUtils' default; with --headless --shots a fresh temporary folder
    int width = 1366;               // the window's (or headless frame's) size, pixels
    int height = 768;
    bool audio = false;             // headless: open the audio device too (a window always tries)
    std::optional<engine::LocalTime> date;  // the device clock stands at this local time; none: the system's
    std::string language;           // two lower-case letters: the device language; empty: the environment's
    bool help = false;              // print the usage and exit
};

// Frames a headless run without --frames takes (10 s at 60 frames a second).
inline constexpr int64_t kDefaultHeadlessFrames = 600;

// False with a message in error for an unknown option, a missing or bad value, or options that do not
// go together.
[[nodiscard]] bool parseRunnerOptions(const std::vector<std::string>& args, RunnerOptions& options,
                                      std::string& error);
const char* runnerUsage();

}  // namespace desktop
