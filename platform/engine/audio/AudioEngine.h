#pragma once
// Sound effects and music by id, on the engine clock.
//
// A static API over one engine-wide state (the app calls it as `AudioEngine::play2d(...)` from anywhere
// on the main thread; there is nothing to construct or pass around). Every call is main-thread only.
//
// The clock is the director's animation time: a sound ends once it has been playing for its decoded
// duration of running frames. Frames with the loop stopped, and time spent paused, do not count, so
// every end is deterministic under the virtual clock. The SDL device, when open, mirrors play, pause,
// resume, stop and volume; without it the engine behaves exactly the same, silently.

#include <functional>
#include <string>

namespace engine {

enum class AudioState { Error = -1, Initializing = 0, Playing = 1, Paused = 2 };

// A sound starting, stopped or ending by itself: what a sound log or a debug overlay shows.
struct AudioEvent {
    enum class Kind { Started, Stopped, Finished };
    Kind kind = Kind::Started;
    int id = -1;
    std::string path;  // as given to play2d
    double time = 0;   // the director's animation time (the clock sounds play on)
};

class AudioEngine {
public:
    static constexpr int kInvalidId = -1;
    static constexpr double kTimeUnknown = -1.0;
    static constexpr int kDefaultMaxInstances = 32;

    // id and the path exactly as given to play2d.
    using FinishCallback = std::function<void(int id, const std::string& path)>;

    // Opens the SDL audio device once (SDL_AUDIODRIVER picks the driver: "dummy" in CI, "disk" writes a
    // file). False when it cannot be opened; the engine then stays silent. The runner calls it; logic
    // tests need not.
    static bool openDevice();
    // Stops the device's channels and closes it; sounds keep their ids and clocks, silently.
    static void closeDevice();
    static bool isDeviceOpen();

    // A new id (never reused), or -1 when the file is missing or not a decodable Ogg file (one log
    // line), or when the instance limit is reached. volume in [0, 1].
    [[nodiscard]] static int play2d(const std::string& path, bool loop = false, float volume = 1.0f);

    // Stopped sounds never call their finish callback. Unknown ids are ignored.
    static void stop(int id);
    static void stopAll();
    static void pause(int id);
    static void resume(int id);
    static void pauseAll();
    static void resumeAll();

    static void setVolume(int id, float volume);
    // 0 for unknown ids.
    static float getVolume(int id);
    static bool isLoop(int id);

    // Runs on the main thread when the sound ends by itself (never for loops or stopped sounds).
    // Replaces an earlier one; ignored for unknown ids.
    static void setFinishCallback(int id, FinishCallback callback);

    // Called on the main thread for every sound's start, stop (stop, stopAll, uncache, end) and finish,
    // before the sound's own finish callback. Replaces an earlier handler; an empty one removes it.
    using EventHandler = std::function<void(const AudioEvent& event)>;
    static void setEventHandler(EventHandler handler);

    // Seconds, decoded from the file; kTimeUnknown for unknown ids or undecodable files.
    static double getDuration(int id);
    static double getDurationOfFile(const std::string& path);
    // Seconds played so far (running, unpaused time); 0 for unknown ids.
    static double getCurrentTime(int id);
    static AudioState getState(int id);

    // Decodes the duration (and loads the device's sample) ahead of the first play.
    static void preload(const std::string& path);
    // Stops the file's sounds (without callbacks) and forgets its decoded data.
    static void uncache(const std::string& path);
    static void uncacheAll();

    // n > 0; plays beyond it return -1. False (and no change) for n <= 0.
    static bool setMaxAudioInstance(int n);
    static int getMaxAudioInstance();
    // Sounds playing or paused.
    static int getPlayingAudioCount();

    // Stops everything without callbacks, drops caches and closes the device. Ids stay unique after
    // it; the engine may be used again (silently until openDevice()).
    static void end();
    // The end of the older audio engine, which the app also calls at exit; nothing to release here.
    static void endLegacy();
};

}  // namespace engine
