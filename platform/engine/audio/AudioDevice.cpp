#include "engine/audio/AudioDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"

namespace engine {

namespace {
constexpr const char* kTag = "AudioDevice";
// More channels than sounds the engine allows at once by default, so a play rarely finds none free.
constexpr int kChannels = 32;

int mixVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

AudioDevice& AudioDevice::instance() {
    static AudioDevice* device = new AudioDevice();  // never destroyed: SDL's audio thread may outlive statics
    return *device;
}

void AudioDevice::onChannelFinishedAudioThread(int channel) {
    // Audio thread (or a halt call on the main thread, with SDL's audio lock held): touch nothing here.
    Director::instance().postToMainThread([channel] {
        AudioDevice& d = AudioDevice::instance();
        if (d.doneHandler_) d.doneHandler_(channel);
    });
}

bool AudioDevice::open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ENGINE_LOGW(kTag, "no audio device (SDL: %s); sounds stay silent", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        ENGINE_LOGW(kTag, "cannot open the mixer (%s); sounds stay silent", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ChannelFinished(&AudioDevice::onChannelFinishedAudioThread);
    open_ = true;
    ENGINE_LOGI(kTag, "audio device open (driver %s)", SDL_GetCurrentAudioDriver());
    return true;
}

void AudioDevice::close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    unloadAll();
    Mix_ChannelFinished(nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

bool AudioDevice::load(const std::string& fullPath) {
    if (!open_) return false;
    if (chunks_.count(fullPath)) return true;
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    if (!chunk) {
        ENGINE_LOGW(kTag, "cannot load %s (%s)", fullPath.c_str(), Mix_GetError());
        return false;
    }
    chunks_[fullPath] = chunk;
    return true;
}

void AudioDevice::unload(const std::string& fullPath) {
    auto it = chunks_.find(fullPath);
    if (it == chunks_.end()) return;
    Mix_FreeChunk(it->second);  // halts the channels still playing it
    chunks_.erase(it);
}

void AudioDevice::unloadAll() {
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
}

int AudioDevice::play(const std::string& fullPath, bool loop, float volume) {
    if (!load(fullPath)) return -1;
    // The mixer thread must not mix the new channel before it has its volume.
    SDL_LockAudio();
    const int channel = Mix_PlayChannel(-1, chunks_[fullPath], loop ? -1 : 0);
    if (channel >= 0) Mix_Volume(channel, mixVolume(volume));
    SDL_UnlockAudio();
    if (channel < 0) {
        ENGINE_LOGD(kTag, "no free channel for %s", fullPath.c_str());
        return -1;
    }
    return channel;
}

void AudioDevice::pause(int channel) {
    if (open_ && channel >= 0) Mix_Pause(channel);
}

void AudioDevice::resume(int channel) {
    if (open_ && channel >= 0) Mix_Resume(channel);
}

void AudioDevice::halt(int channel) {
    if (open_ && channel >= 0) Mix_HaltChannel(channel);
}

void AudioDevice::setVolume(int channel, float volume) {
    if (open_ && channel >= 0) Mix_Volume(channel, mixVolume(volume));
}

bool AudioDevice::isBusy(int channel) const { return open_ && channel >= 0 && Mix_Playing(channel) != 0; }

}  // namespace engine
