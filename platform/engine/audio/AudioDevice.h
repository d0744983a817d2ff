#pragma once
// The SDL_mixer side of the audio engine (internal): a cached sample per file, a mixer channel per
// playing sound. Knows nothing of ids; the engine maps channels to its sounds. Main thread only.
//
// SDL_mixer reports a finished channel on its audio thread (or inside a halt call); that report is
// only posted to the main thread, to the handler set with setChannelDoneHandler.

#include <functional>
#include <map>
#include <string>

struct Mix_Chunk;

namespace engine {

class AudioDevice {
public:
    static AudioDevice& instance();

    bool open();
    // Halts every channel and frees every sample.
    void close();
    bool isOpen() const { return open_; }

    // Loads (once) the sample of a resolved path; false when SDL_mixer cannot read it.
    bool load(const std::string& fullPath);
    void unload(const std::string& fullPath);
    void unloadAll();

    // A channel number, or -1 (device closed, sample unreadable, every channel busy).
    int play(const std::string& fullPath, bool loop, float volume);
    void pause(int channel);
    void resume(int channel);
    void halt(int channel);
    void setVolume(int channel, float volume);
    // Playing or paused on the device right now.
    bool isBusy(int channel) const;

    // Runs on the main thread, with the channel SDL_mixer reported finished.
    void setChannelDoneHandler(std::function<void(int channel)> handler) { doneHandler_ = std::move(handler); }

private:
    AudioDevice() = default;
    static void onChannelFinishedAudioThread(int channel);

    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::function<void(int)> doneHandler_;
};

}  // namespace engine
