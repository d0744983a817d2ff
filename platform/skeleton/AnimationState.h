#pragma once
// Tracks of animations playing on one skeleton: the current entry of each track, a queue behind it,
// mixes (cross-fades) between named pairs, and completion callbacks. Times are seconds.
//
// Each update the owner resets the bones to the setup pose and applies the tracks in order (track 0
// first; later tracks pose over earlier ones). During a mix the outgoing animation is applied at full
// weight and the incoming one over it with weight mixTime / mixDuration; only the incoming one's
// attachment timelines apply.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "skeleton/SkeletonData.h"

namespace skeleton {

class Skeleton;

class AnimationState {
public:
    // Called once per completed loop (loopCount 1, 2, ...); a non-looping entry completes once, at its end.
    using CompleteListener = std::function<void(int track, const std::string& animation, int loopCount)>;

    // data must outlive the state.
    explicit AnimationState(const SkeletonData& data) : data_(&data) {}

    // Replaces the track's entry (and drops its queue), cross-fading from it when a mix is set for the
    // pair. An unknown name logs one line and changes nothing.
    bool setAnimation(int track, const std::string& name, bool loop);
    // Queues after the track's last entry. delay > 0: starts once the previous entry has played that
    // long; delay <= 0: when the previous entry's loop in progress ends, plus delay (a negative one
    // starts it early, overlapping the mix). On an empty track, like setAnimation after delay.
    bool addAnimation(int track, const std::string& name, bool loop, float delay);
    // Seconds of cross-fade from one named animation to another; 0 (the default) cuts.
    void setMix(const std::string& from, const std::string& to, float seconds);
    void setDefaultMix(float seconds) { defaultMix_ = seconds; }
    float getMix(const std::string& from, const std::string& to) const;
    void clearTracks();
    void clearTrack(int track);
    void setCompleteListener(CompleteListener listener) { listener_ = std::move(listener); }
    // Completions one entry reports in one update: a tiny duration ends millions of loops a frame.
    static constexpr int kMaxCompletionsPerStep = 16;

    // Advances every track by dt seconds, starts queued entries that are due, then calls the listener
    // for the completions of this step (it may change the tracks): one per loop ended, at most the
    // latest kMaxCompletionsPerStep of an entry; loop counts stop at the int range.
    void update(float dt);
    void apply(Skeleton& skeleton) const;

    // The animation the track shows now, or nullptr.
    const Animation* getCurrent(int track) const;
    // Seconds the track's current entry has played; 0 for an empty track.
    float getTrackTime(int track) const;
    size_t trackCount() const { return tracks_.size(); }

private:
    struct Entry {
        const Animation* animation = nullptr;
        bool loop = false;
        float time = 0.f;   // seconds played
        float delay = 0.f;  // queued: previous entry's time at which this one starts
        float mixTime = 0.f, mixDuration = 0.f;
        std::unique_ptr<Entry> mixingFrom;
        int completedLoops = 0;
    };
    struct Track {
        std::unique_ptr<Entry> current;
        std::deque<std::unique_ptr<Entry>> queue;
        // An entry queued on an empty track waits this long (seconds) before it starts.
        float idleTime = 0.f;
    };
    struct Completion {
        int track;
        std::string animation;
        int loopCount;
    };

    const Animation* findOrLog(const std::string& name) const;
    Track& track(int index);
    void start(Track& track, std::unique_ptr<Entry> next);
    void countCompletions(int track, Entry& entry, float until, std::vector<Completion>& out);

    const SkeletonData* data_;
    std::vector<Track> tracks_;
    std::map<std::pair<std::string, std::string>, float> mixes_;
    float defaultMix_ = 0.f;
    CompleteListener listener_;
};

}  // namespace skeleton
