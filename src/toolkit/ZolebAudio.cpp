/*
 * Plays effects and music through AudioEngine and keeps the state that goes with them: the ids of
 * running effects, the id of the one music track, both volumes and the button melody. An effect
 * name goes through resolveEffect, which picks a file or refuses, then to play2d, and its id stays
 * in _EffectsID until the sound ends or is stopped. Music is faded by engine threads that move
 * _musicVol in steps. Those threads share the music volume and the music id with the main thread,
 * so these two are atomic; the other members are plain and the fades do not touch them.
 */
#include "toolkit/ZolebAudio.h"


#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/EngineClock.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/util/Random.h"
#include "shell/HostCall.h"
#include "toolkit/ZolebRes.h"

using engine::AudioEngine;

float ZolebAudio::_effectVol = 1.0f;
std::atomic<float> ZolebAudio::_musicVol{1.0f};
// -1 means no track; playMainTheme and the numbered playGameTheme start music only from that
// state.
std::atomic<int> ZolebAudio::_MusicID{-1};
std::vector<int> ZolebAudio::_EffectsID;
bool ZolebAudio::_autoLanguage = true;
std::vector<int> ZolebAudio::_arrMelody;
// Index of the next note. It may equal the melody's size after the last note; playButtonEffect
// wraps it before use.
int ZolebAudio::_idxArrMelody = 0;

namespace {

constexpr const char* kTag = "ZolebAudio";
constexpr const char* kVoiceFolder = "sfx/voices_id";
// At 0.1 s a step, a rise from 0 to 1 by 0.025 takes about 40 steps, or 4 seconds; a fall from 1
// by 0.2 takes about 5 steps, or half a second.
constexpr float kFadeInStep = 0.025f;
constexpr float kFadeOutStep = 0.2f;
constexpr double kFadeInterval = 0.1;  // seconds of engine time between fade steps

float clampUnit(float v) { return std::clamp(v, 0.f, 1.f); }

bool exists(const std::string& path) { return engine::FileUtils::instance().isFileExist(path); }

// The engine's music volume follows _musicVol. The audio engine is main-thread only, so a fade thread
// posts the change; the task reads both atomics when it runs, so a late task applies the newest state.
void applyMusicVolume() {
    auto& director = engine::Director::instance();
    auto apply = [] {
        const int id = ZolebAudio::_MusicID;
        if (id != AudioEngine::kInvalidId) AudioEngine::setVolume(id, ZolebAudio::_musicVol);
    };
    if (director.isMainThread())
        apply();
    else
        director.postToMainThread(apply);
}

// The resolved path of a sound, or empty when it must not play: steps shared by play, preload and unload.
std::string resolveEffect(const std::string& name, bool direct) {
    std::string path = ZolebAudio::getFullPath(name);
    // A direct name gets only the extension: no resources path, no search in the voice folder and
    // no look at the effects switch.
    if (direct) return path;
    const int where = ZolebAudio::isSFXExist(path);
    if (where == 0 || !ZolebAudio::isEffectEnabled()) return {};
    return where == 1 ? ZolebRes::getResourcesPath() + path : ZolebAudio::getNewPath(path);
}

}  // namespace

// --- switches ---

bool ZolebAudio::isEffectEnabled() { return engine::UserDefault::instance().getBoolForKey("EFFECT", true); }
// Only stores the switch. Running effects play on; resolveEffect reads the new value for the next
// sound that is not direct.
void ZolebAudio::setEffectEnabled(bool enabled) { engine::UserDefault::instance().setBoolForKey("EFFECT", enabled); }
bool ZolebAudio::isMusicEnabled() { return engine::UserDefault::instance().getBoolForKey("MUSIC", true); }
// Read when a theme is about to start, so switching music off does not stop the current track.
void ZolebAudio::setMusicEnabled(bool enabled) { engine::UserDefault::instance().setBoolForKey("MUSIC", enabled); }

// --- effects and voices ---

int ZolebAudio::playEffect(const std::string& name, float volume, bool loop, bool direct) {
    const std::string path = resolveEffect(name, direct);
    if (path.empty()) return AudioEngine::kInvalidId;
    const int id = AudioEngine::play2d(path, loop, volume);
    // Nothing plays: nothing to track, and -1 must never land in the list.
    if (id == AudioEngine::kInvalidId) return id;
    // A sound that ends by itself takes its id out of the list, so the pause, resume and volume
    // loops walk only sounds still in use.
    AudioEngine::setFinishCallback(id, [](int ended, const std::string&) { removeEffect(ended); });
    _EffectsID.push_back(id);
    return id;
}

int ZolebAudio::playEffectLoop(const std::string& name, bool direct) { return playEffect(name, _effectVol, true, direct); }
int ZolebAudio::playVoice(const std::string& name, bool direct) { return playEffect(name, _effectVol, false, direct); }

void ZolebAudio::preloadEffect(const std::string& name, bool direct) {
    const std::string path = resolveEffect(name, direct);
    if (!path.empty()) AudioEngine::preload(path);
}

void ZolebAudio::unloadEffect(const std::string& name, bool direct) {
    const std::string path = resolveEffect(name, direct);
    if (!path.empty()) AudioEngine::uncache(path);
}

void ZolebAudio::stop(int id) {
    AudioEngine::stop(id);
    // A stopped sound does not call back, so its id has to be removed by hand here.
    removeEffect(id);
}

void ZolebAudio::stopAllEffects() {
    // Stopped sounds never call back, so the list is not edited while it is walked.
    for (int id : _EffectsID) AudioEngine::stop(id);
    _EffectsID.clear();
}

void ZolebAudio::pauseAllEffects() {
    for (int id : _EffectsID) AudioEngine::pause(id);
}

void ZolebAudio::resumeAllEffects() {
    for (int id : _EffectsID) AudioEngine::resume(id);
}

void ZolebAudio::removeEffect(int id) {
    // An id that is not in the list changes nothing, so removing the same id twice does no harm.
    auto it = std::find(_EffectsID.begin(), _EffectsID.end(), id);
    if (it != _EffectsID.end()) _EffectsID.erase(it);
}

void ZolebAudio::pause(int id) { AudioEngine::pause(id); }
void ZolebAudio::resume(int id) { AudioEngine::resume(id); }

void ZolebAudio::setEffectsVolume(float volume, bool apply) {
    _effectVol = clampUnit(volume);
    // Without apply, running effects keep their volume and the new one counts for sounds started
    // later with _effectVol.
    if (!apply) return;
    for (int id : _EffectsID) AudioEngine::setVolume(id, _effectVol);
}

// --- music ---

void ZolebAudio::playMainTheme() {
    // A track that is already running is left alone, so a repeated call does not restart the
    // theme.
    if (_MusicID == AudioEngine::kInvalidId && isMusicEnabled()) startBGWith(setBGVolume, "sfx/theme");
}

void ZolebAudio::stopBackgroundMusic() {
    AudioEngine::stop(_MusicID);
    _MusicID = AudioEngine::kInvalidId;
}

void ZolebAudio::pauseBackgroundMusic() {
    AudioEngine::pause(_MusicID);
}

void ZolebAudio::resumeBackgroundMusic() {
    AudioEngine::resume(_MusicID);
}
// Also true while the track is paused, because pausing keeps the id.
bool ZolebAudio::isBackgroundMusicPlaying() { return _MusicID != AudioEngine::kInvalidId; }

void ZolebAudio::playBackgroundMusic(const std::string& name, bool loop) {
    // _MusicID is the only handle on the old track; overwriting it first would leave that track
    // running with no way to stop it.
    if (_MusicID != AudioEngine::kInvalidId) AudioEngine::stop(_MusicID);
    _MusicID = AudioEngine::play2d(ZolebRes::getResourcesPath() + name + ".ogg", loop, _musicVol);
}

void ZolebAudio::startBGWith(VolumeCallback callback, const std::string& name) {
    // Must come before the start: playBackgroundMusic passes _musicVol to play2d, so the track
    // begins silent instead of with a burst at the old volume.
    setMusicsVolume(0, true);
    playBackgroundMusic(name, true);
    // The ramp reads the stored volume anew at each step, so a change from elsewhere shifts it. An
    // engine thread: it sleeps on the engine clock and the engine's end wakes and joins it.
    engine::EngineClock::instance().startThread("music fade-in", [callback = std::move(callback)] {
        auto& clock = engine::EngineClock::instance();
        float v = _musicVol + kFadeInStep;
        while (v < 1.f) {
            // The callback has to store the value in _musicVol, as setBGVolume does. The next step
            // is computed from there, so without the store the volume would never rise and the
            // loop would not end.
            callback(v);
            if (!clock.sleepFor(kFadeInterval)) return;
            v = _musicVol + kFadeInStep;
        }
        // Sets exactly 1 at the end, whatever rounding the added steps left.
        callback(1.0f);
    });
}

void ZolebAudio::stopBGWith(VolumeCallback callback) {
    engine::EngineClock::instance().startThread("music fade-out", [callback = std::move(callback)] {
        auto& clock = engine::EngineClock::instance();
        auto stopOnMainThread = [] { engine::Director::instance().postToMainThread([] { stopBackgroundMusic(); }); };
        // From 0.5 the steps are about 0.3 and 0.1; the next would be -0.1, so the loop ends and
        // the code after it sets 0 and stops the track. The test inside the loop handles a step
        // that lands on 0 exactly.
        float v = _musicVol - kFadeOutStep;
        while (v >= 0.f) {
            callback(v);
            if (v <= 0.f) {
                stopOnMainThread();
                return;
            }
            if (!clock.sleepFor(kFadeInterval)) return;
            v = _musicVol - kFadeOutStep;
        }
        callback(0.f);
        stopOnMainThread();
    });
}

void ZolebAudio::setMusicsVolume(float volume, bool apply) {
    _musicVol = clampUnit(volume);
    // The volume is stored even when no track runs, and playBackgroundMusic starts the next one
    // with it.
    if (apply && _MusicID != AudioEngine::kInvalidId) applyMusicVolume();
}

void ZolebAudio::setBGVolume(float volume) { setMusicsVolume(volume, true); }

void ZolebAudio::playGameTheme() {
    if (!isMusicEnabled()) return;
    // Unlike playMainTheme and the numbered form, this one replaces a running track. The numbered
    // form gives up instead when a track is there.
    stopBackgroundMusic();
    startBGWith(setBGVolume, "sfx/gameplay");
}

void ZolebAudio::playGameTheme(int n) {
    if (!isMusicEnabled() || _MusicID != AudioEngine::kInvalidId) return;
    startBGWith(setBGVolume, "sfx/gameplay" + std::to_string(n));
}

void ZolebAudio::playGameTheme(int from, int to) { playGameTheme(engine::random::uniformInt(from, to)); }

float ZolebAudio::getMusicsVolume() { return _musicVol; }
float ZolebAudio::getEffectsVolume() { return _effectVol; }
int ZolebAudio::getBGMID() { return _MusicID; }

// --- paths ---

std::string ZolebAudio::getFullPath(const std::string& name) { return name + ".ogg"; }

int ZolebAudio::isSFXExist(const std::string& path) {
    // With automatic language off the plain path is accepted without looking at the disk, so 1
    // does not prove that the file exists.
    if (!_autoLanguage || exists(ZolebRes::getResourcesPath() + path)) return 1;
    if (exists(getNewPath(path))) return 2;
    ENGINE_LOGD(kTag, "path/format SALAH!");
    return 0;
}

std::string ZolebAudio::getNewPath(const std::string& path) {
    // Cuts the leading "sfx" and then the extension: "sfx/touch.ogg" becomes "/touch.ogg", then
    // "/touch", and ends as "sfx/voices_id/touch.ogg" under the resources path. A path of three
    // characters or fewer leaves nothing to keep.
    std::string rest = path.size() > 3 ? path.substr(3) : std::string();
    if (_autoLanguage && rest.size() > 4 && rest[rest.size() - 4] == '.') rest.resize(rest.size() - 4);
    return ZolebRes::getResourcesPath() + kVoiceFolder + rest + ".ogg";
}

// --- the rest ---

void ZolebAudio::setAutoLanguage(bool enabled) { _autoLanguage = enabled; }
void ZolebAudio::setMaxStream(int count) { AudioEngine::setMaxAudioInstance(count); }

void ZolebAudio::setButtonMelodyData(const std::string& path) {
    const std::string text = engine::FileUtils::instance().getStringFromFile(path);
    rapidjson::Document doc;
    // Text that does not parse, or has no "song" array, leaves the melody as it was.
    if (!engine::parseJson(text, doc) || !doc.IsObject()) return;
    auto song = doc.FindMember("song");
    if (song == doc.MemberEnd() || !song->value.IsArray()) return;
    // Notes are added behind those already loaded, and entries that are not integers are skipped.
    for (const auto& note : song->value.GetArray())
        if (note.IsInt()) _arrMelody.push_back(note.GetInt());
}

void ZolebAudio::playButtonEffect() {
    // Without a melody the button stays silent; not even the touch sound is played.
    if (_arrMelody.empty()) return;
    // Wraps after the last note: with three notes the index runs 0, 1, 2, reaches 3 and goes back
    // to 0.
    if (_idxArrMelody < 0 || _idxArrMelody >= static_cast<int>(_arrMelody.size())) _idxArrMelody = 0;
    char base[512];
    std::snprintf(base, sizeof base, "%ssfx/melodi/%d", ZolebRes::getResourcesPath().c_str(), _arrMelody[_idxArrMelody]);
    const std::string b = base;
    if (exists(b + ".mp3") || exists(b + ".aac") || exists(b + ".ogg")) {
        playEffect(b, _effectVol, false, false);
        ++_idxArrMelody;
    } else {
        playEffect("sfx/touch", _effectVol, false, false);
    }
}

void ZolebAudio::end() {
    AudioEngine::end();
    // The engine forgot every sound; ids held here would name nothing.
    _EffectsID.clear();
    _MusicID = AudioEngine::kInvalidId;
}

float ZolebAudio::getDurationByID(int id) { return static_cast<float>(AudioEngine::getDuration(id)); }

float ZolebAudio::getDuration(const std::string& name, float) {
    // Asks the host by sound name, so no playing id is needed, unlike getDurationByID.
    return host::call<float>(host::kWrapperClass, "getSoundDuration", name + ".ogg");
}

int playEffect(const std::string& name, bool loop, bool direct) {
    // The volume is read at the moment of the call, so a PlayEffect built earlier plays at the
    // volume set when it fires.
    return ZolebAudio::playEffect(name, ZolebAudio::_effectVol, loop, direct);
}
