/*
 * Keeps a table of sounds by id and decides from the director's animation time when each one ends;
 * the device only makes them audible. Playing adds an entry, makes sure the clock is scheduled and
 * takes a device channel if one is to be had. The clock's tick removes sounds that have run their
 * duration and then calls the handlers. A sound without a channel goes through the same life in
 * silence. Entries leave the table before their end is reported, so handlers may start or stop
 * sounds.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/OggDuration.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

constexpr const char* kTag = "AudioEngine";
constexpr const char* kClockKey = "AudioEngine.clock";
// Float sums of frame lengths fall a hair short of the exact duration.
constexpr double kEndSlack = 1e-9;

// One sound, running or paused. Its position is not stored but worked out by playedSeconds from
// paused, playedBefore and resumedAt.
struct Sound {
    std::string path;      // as given to play2d (what the finish callback reports)
    std::string fullPath;  // resolved; key of the caches
    bool loop = false;
    float volume = 1.f;
    double duration = 0;  // seconds
    bool paused = false;
    double playedBefore = 0;  // running seconds before the last resume (or start)
    double resumedAt = 0;     // animation time of the last resume (or start)
    int channel = -1;         // device channel, -1 when silent
    AudioEngine::FinishCallback onFinish;
};

// Main thread only; lives as long as the process (the app may call end() while statics go away).
struct State {
    std::map<int, Sound> sounds;                // by id; ordered so same-frame ends run by id
    std::map<std::string, double> durations;    // seconds, by resolved path
    std::map<int, int> channelOwners;           // device channel -> id
    // Not reset by end(), so an id kept from before does not come to name a newer sound.
    int nextId = 0;
    int maxInstances = AudioEngine::kDefaultMaxInstances;
    AudioEngine::EventHandler onEvent;
};

State& state() {
    static State* s = new State();
    return *s;
}

double animationNow() { return Director::instance().animationTime(); }

// Started at 10, paused at 13 and resumed at 20, a sound has playedBefore = 3 and at 22 has played
// 3 + 2 = 5 seconds.
double playedSeconds(const Sound& s) { return s.paused ? s.playedBefore : s.playedBefore + (animationNow() - s.resumedAt); }

// The pointer leads into the map: it survives changes to other entries but not the erasure of its
// own, so do not hold it across a handler call.
Sound* find(int id) {
    auto it = state().sounds.find(id);
    return it == state().sounds.end() ? nullptr : &it->second;
}

void report(AudioEvent::Kind kind, int id, const std::string& path) {
    // A copy: the handler may replace itself.
    if (AudioEngine::EventHandler handler = state().onEvent) handler({kind, id, path, animationNow()});
}

// Unlinks the sound and the channel in both directions before halting, because the halt itself
// makes SDL_mixer report the channel as finished.
void releaseChannel(Sound& s) {
    if (s.channel < 0) return;
    state().channelOwners.erase(s.channel);
    const int channel = s.channel;
    s.channel = -1;
    AudioDevice::instance().halt(channel);
}

// A channel SDL_mixer reported finished (posted from its audio thread). The engine's clock decides when a
// sound ends; this only forgets a channel that no longer plays our sound, so a later stop never halts
// a channel given to another sound.
void onChannelDone(int channel) {
    // The report arrives late; by now the channel may be playing a newer sound, whose ownership
    // must stay.
    if (AudioDevice::instance().isBusy(channel)) return;
    auto it = state().channelOwners.find(channel);
    if (it == state().channelOwners.end()) return;
    // The sound stays in the table without a channel until tick() or a stop removes it.
    if (Sound* s = find(it->second)) s->channel = -1;
    state().channelOwners.erase(it);
}

// Decoded once per resolved path.
double durationOfResolved(const std::string& fullPath) {
    auto it = state().durations.find(fullPath);
    if (it != state().durations.end()) return it->second;
    const double d = oggDurationSeconds(fullPath);
    // A failure is not cached, so the file is tried again at the next request.
    if (d >= 0) state().durations[fullPath] = d;
    return d;
}

// Works in two passes, since callbacks may change the table and break an iteration over it.
// Looping and paused sounds are not collected.
void tick() {
    std::vector<int> ended;
    for (auto& [id, s] : state().sounds)
        if (!s.loop && !s.paused && playedSeconds(s) + kEndSlack >= s.duration) ended.push_back(id);
    for (int id : ended) {
        auto it = state().sounds.find(id);
        if (it == state().sounds.end()) continue;  // stopped by an earlier callback of this frame
        // Taken out before the callbacks run: inside them the id is already unknown, its place
        // under the instance limit is free, and the path and callback outlive the entry.
        Sound s = std::move(it->second);
        state().sounds.erase(it);
        releaseChannel(s);
        // The general handler hears of the end before the sound's own callback does.
        report(AudioEvent::Kind::Finished, id, s.path);
        if (s.onFinish) s.onFinish(id, s.path);
    }
}

// Director::restart drops every schedule, so this is checked on every play.
void ensureClockScheduled() {
    Scheduler& scheduler = Director::instance().scheduler();
    // The address of the process-long state serves as a stable key for the schedule.
    State* target = &state();
    if (!scheduler.isScheduled(kClockKey, target)) scheduler.schedule([](float) { tick(); }, target, 0.f, false, kClockKey);
}

// Reports Stopped but does not run the finish callback, which is kept for sounds that reach their
// end. An unknown id is ignored.
void stopSound(int id) {
    auto it = state().sounds.find(id);
    if (it == state().sounds.end()) return;
    releaseChannel(it->second);
    // Saved before the erase because the report still needs it.
    const std::string path = std::move(it->second.path);
    state().sounds.erase(it);
    report(AudioEvent::Kind::Stopped, id, path);
}

void pauseSound(Sound& s) {
    if (s.paused) return;
    // Must precede setting the flag: once paused, playedSeconds returns the old playedBefore and
    // the time since the last resume would be lost.
    s.playedBefore = playedSeconds(s);
    s.paused = true;
    AudioDevice::instance().pause(s.channel);
}

void resumeSound(Sound& s) {
    // Without this check, resuming a running sound would move resumedAt forward and lose the time
    // played since.
    if (!s.paused) return;
    s.resumedAt = animationNow();
    s.paused = false;
    AudioDevice::instance().resume(s.channel);
}

}  // namespace

bool AudioEngine::openDevice() {
    AudioDevice& device = AudioDevice::instance();
    device.setChannelDoneHandler(&onChannelDone);
    return device.open();
}

void AudioEngine::closeDevice() {
    // Forgets the channels before the device halts them. The sounds stay in the table and run on
    // silently.
    for (auto& [id, s] : state().sounds) s.channel = -1;
    state().channelOwners.clear();
    AudioDevice::instance().close();
}

bool AudioEngine::isDeviceOpen() { return AudioDevice::instance().isOpen(); }

int AudioEngine::play2d(const std::string& path, bool loop, float volume) {
    State& st = state();
    // Paused and silent sounds count towards the limit too.
    if (static_cast<int>(st.sounds.size()) >= st.maxInstances) {
        ENGINE_LOGW(kTag, "play2d %s: %d sounds already playing", path.c_str(), st.maxInstances);
        return kInvalidId;
    }
    const std::string fullPath = FileUtils::instance().fullPathForFilename(path);
    const double duration = FileUtils::instance().isFileExist(fullPath) ? durationOfResolved(fullPath) : kTimeUnknown;
    if (duration < 0) {
        ENGINE_LOGW(kTag, "play2d: cannot play %s (missing or not Ogg Vorbis)", path.c_str());
        return kInvalidId;
    }
    ensureClockScheduled();
    const int id = st.nextId++;
    Sound s;
    s.path = path;
    s.fullPath = fullPath;
    s.loop = loop;
    s.volume = std::clamp(volume, 0.f, 1.f);
    s.duration = duration;
    s.resumedAt = animationNow();
    // A result of -1 is no failure here: the sound runs on the clock without being heard and still
    // reports its end.
    s.channel = AudioDevice::instance().play(fullPath, loop, s.volume);
    if (s.channel >= 0) {
        // A channel SDL_mixer handed out again belonged to a sound the device already finished.
        auto old = st.channelOwners.find(s.channel);
        // The earlier owner must let go, or stopping it later would halt the new sound.
        if (old != st.channelOwners.end())
            if (Sound* prev = find(old->second)) prev->channel = -1;
        st.channelOwners[s.channel] = id;
    }
    // Stored before the report, so a handler can already use the id, even to stop the sound.
    st.sounds.emplace(id, std::move(s));
    report(AudioEvent::Kind::Started, id, path);
    return id;
}

void AudioEngine::stop(int id) { stopSound(id); }

void AudioEngine::stopAll() {
    // The ids are copied first because stopSound erases entries and calls the handler; sounds
    // started by the handler meanwhile are not stopped.
    std::vector<int> ids;
    for (auto& [id, s] : state().sounds) ids.push_back(id);
    for (int id : ids) stopSound(id);
}

void AudioEngine::pause(int id) {
    if (Sound* s = find(id)) pauseSound(*s);
}

void AudioEngine::resume(int id) {
    if (Sound* s = find(id)) resumeSound(*s);
}

void AudioEngine::pauseAll() {
    // Iterating the table directly works because pausing erases nothing and calls no handler.
    for (auto& [id, s] : state().sounds) pauseSound(s);
}

void AudioEngine::resumeAll() {
    for (auto& [id, s] : state().sounds) resumeSound(s);
}

void AudioEngine::setVolume(int id, float volume) {
    Sound* s = find(id);
    if (!s) return;
    // Kept in the entry even without a channel, so getVolume answers for silent sounds as well.
    s->volume = std::clamp(volume, 0.f, 1.f);
    AudioDevice::instance().setVolume(s->channel, s->volume);
}

float AudioEngine::getVolume(int id) {
    const Sound* s = find(id);
    return s ? s->volume : 0.f;
}

bool AudioEngine::isLoop(int id) {
    const Sound* s = find(id);
    return s && s->loop;
}

void AudioEngine::setEventHandler(EventHandler handler) { state().onEvent = std::move(handler); }

void AudioEngine::setFinishCallback(int id, FinishCallback callback) {
    // Replaces an earlier callback; for an unknown id the callback is dropped.
    if (Sound* s = find(id)) s->onFinish = std::move(callback);
}

double AudioEngine::getDuration(int id) {
    const Sound* s = find(id);
    return s ? s->duration : kTimeUnknown;
}

double AudioEngine::getDurationOfFile(const std::string& path) {
    const std::string fullPath = FileUtils::instance().fullPathForFilename(path);
    if (!FileUtils::instance().isFileExist(fullPath)) return kTimeUnknown;
    const double d = durationOfResolved(fullPath);
    return d < 0 ? kTimeUnknown : d;
}

double AudioEngine::getCurrentTime(int id) {
    const Sound* s = find(id);
    if (!s) return 0;
    const double t = playedSeconds(*s);
    // For a loop the whole rounds are taken off: 7.5 seconds into a 3 second sound gives 7.5 - 3 *
    // 2 = 1.5. Otherwise the time is capped, as it can pass the end before the next tick.
    return s->loop && s->duration > 0 ? t - s->duration * static_cast<long long>(t / s->duration) : std::min(t, s->duration);
}

AudioState AudioEngine::getState(int id) {
    const Sound* s = find(id);
    // Finished and stopped sounds have left the table, so their ids give the same answer as ids
    // never handed out.
    if (!s) return AudioState::Error;
    return s->paused ? AudioState::Paused : AudioState::Playing;
}

void AudioEngine::preload(const std::string& path) {
    const std::string fullPath = FileUtils::instance().fullPathForFilename(path);
    if (!FileUtils::instance().isFileExist(fullPath) || durationOfResolved(fullPath) < 0) {
        ENGINE_LOGW(kTag, "preload: cannot decode %s", path.c_str());
        return;
    }
    // The result is ignored: with the device closed the duration is cached all the same.
    AudioDevice::instance().load(fullPath);
}

void AudioEngine::uncache(const std::string& path) {
    const std::string fullPath = FileUtils::instance().fullPathForFilename(path);
    std::vector<int> ids;
    for (auto& [id, s] : state().sounds)
        if (s.fullPath == fullPath) ids.push_back(id);
    // Stopped before the sample is freed, so each sound gives up its channel and is reported.
    for (int id : ids) stopSound(id);
    state().durations.erase(fullPath);
    AudioDevice::instance().unload(fullPath);
}

void AudioEngine::uncacheAll() {
    stopAll();
    state().durations.clear();
    AudioDevice::instance().unloadAll();
}

bool AudioEngine::setMaxAudioInstance(int n) {
    if (n <= 0) return false;
    // Lowering the limit stops nothing; new sounds are refused until enough have gone.
    state().maxInstances = n;
    return true;
}

int AudioEngine::getMaxAudioInstance() { return state().maxInstances; }

int AudioEngine::getPlayingAudioCount() { return static_cast<int>(state().sounds.size()); }

// Stops the sounds while the device is still open, then closes it. The event handler stays set,
// and the next play2d schedules the clock again.
void AudioEngine::end() {
    uncacheAll();
    closeDevice();
    state().maxInstances = kDefaultMaxInstances;
    Director::instance().scheduler().unschedule(kClockKey, &state());
}

void AudioEngine::endLegacy() { ENGINE_LOGD(kTag, "the older audio engine ended (nothing to release)"); }

}  // namespace engine
