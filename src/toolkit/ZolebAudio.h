#pragma once
// The audio manager over the engine's audio engine: effects and voices by sound name (a path without
// extension such as "sfx/touch": ".ogg" behind, the resources root in front, the voice folder
// "sfx/voices_id" as fallback), the live-effect list that lets a screen stop or pause what it started,
// the menu music with its fade-in, and the stored switches "EFFECT" and "MUSIC". Static members only.
//
// Main thread only, except the fade threads: they write _musicVol (atomic) and hand every change of
// the engine's music volume to the main thread, since the audio engine is main-thread only.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

class ZolebAudio {
public:
    ZolebAudio() = delete;

    // Receives each step of a fade, 0 to 1.
    using VolumeCallback = std::function<void(float volume)>;

    // Volume of every effect and voice; screens pass it to playEffect. 1.0.
    static float _effectVol;
    // Music volume, 0 to 1: 0 at each theme start, raised by the fade-in thread.
    static std::atomic<float> _musicVol;
    // Audio id of the background music, -1 when none.
    static std::atomic<int> _MusicID;
    // Ids started here and not yet finished or stopped, in start order.
    static std::vector<int> _EffectsID;
    // Turns on the existence test and the voice fallback for non-direct sounds. True.
    static bool _autoLanguage;
    // Notes of the button melody and the index of the next one.
    static std::vector<int> _arrMelody;
    static int _idxArrMelody;

    // --- switches (plain settings, default on) ---
    static bool isEffectEnabled();
    static void setEffectEnabled(bool enabled);
    static bool isMusicEnabled();
    // Stores only; starts or stops nothing.
    static void setMusicEnabled(bool enabled);

    // --- effects and voices ---
    // The audio id, or -1 when nothing plays: a non-direct sound found neither at the root nor in the
    // voice folder (logs "path/format SALAH!"), "EFFECT" off for a non-direct sound, or a sound the
    // engine cannot play. Direct: name + ".ogg" as it is, no root, test, fallback or switch.
    static int playEffect(const std::string& name, float volume, bool loop, bool direct);
    static int playEffectLoop(const std::string& name, bool direct);
    static int playVoice(const std::string& name, bool direct);
    // Resolve as playEffect does; a missing sound or "EFFECT" off leaves the engine alone.
    static void preloadEffect(const std::string& name, bool direct);
    static void unloadEffect(const std::string& name, bool direct);
    static void stop(int id);
    // Stops every live effect and empties the list; the music goes on.
    static void stopAllEffects();
    static void pauseAllEffects();
    static void resumeAllEffects();
    // Erases the first occurrence of id from the live-effect list.
    static void removeEffect(int id);
    static void pause(int id);
    static void resume(int id);
    // Clamped to [0, 1]; with apply, set on every live effect.
    static void setEffectsVolume(float volume, bool apply);

    // --- music ---
    // "sfx/theme" with the fade-in, only when no music is held and "MUSIC" is on.
    static void playMainTheme();
    static void stopBackgroundMusic();
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    // A music id is held (also while paused).
    static bool isBackgroundMusicPlaying();
    // Stops held music, then plays root + name + ".ogg" at _musicVol; no switch, test or fallback.
    static void playBackgroundMusic(const std::string& name, bool loop);
    // Volume 0, the music started looping, then a fade thread raising the volume by 0.025 every 0.1 s
    // of engine time through callback, ending with callback(1.0).
    static void startBGWith(VolumeCallback callback, const std::string& name);
    // Fade-out by 0.2 every 0.1 s through callback, then the music stops.
    static void stopBGWith(VolumeCallback callback);
    // Clamped to [0, 1] into _musicVol; with apply and music held, the music follows (on the main
    // thread; from a fade thread the change is posted there).
    static void setMusicsVolume(float volume, bool apply);
    // setMusicsVolume(volume, true): the callback of every theme start.
    static void setBGVolume(float volume);
    // "sfx/gameplay": when "MUSIC" is on, any music is stopped and this theme starts.
    static void playGameTheme();
    // "sfx/gameplay<n>" when "MUSIC" is on and no music is held.
    static void playGameTheme(int n);
    // With n drawn uniformly from [from, to] by the engine's shared generator.
    static void playGameTheme(int from, int to);
    static float getMusicsVolume();
    static float getEffectsVolume();
    static int getBGMID();

    // --- paths ---
    static std::string getFullPath(const std::string& name);
    // 1: root + path exists (or _autoLanguage is off); 2: only the voice fallback exists; 0: neither,
    // after logging "path/format SALAH!".
    static int isSFXExist(const std::string& path);
    // "sfx/ah12.ogg" -> root + "sfx/voices_id/ah12.ogg".
    static std::string getNewPath(const std::string& path);

    // --- the rest ---
    static void setAutoLanguage(bool enabled);
    static void setMaxStream(int count);
    // Appends the integers of the JSON array "song" of the file to _arrMelody.
    static void setButtonMelodyData(const std::string& path);
    // The next melody note ("sfx/melodi/<n>"), or "sfx/touch" when the note has no file.
    static void playButtonEffect();
    static void end();
    // Seconds; the engine's duration of a playing id.
    static float getDurationByID(int id);
    // Seconds, as the host reports the length of name + ".ogg"; 0 without the host. unused has no effect.
    static float getDuration(const std::string& name, float unused);
};

// playEffect at ZolebAudio::_effectVol.
int playEffect(const std::string& name, bool loop, bool direct);
