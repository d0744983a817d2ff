#pragma once
// A named animation: bone timelines (rotate, translate, scale; linear between keys) and slot attachment
// timelines. Part of SkeletonData, immutable after load.

#include <string>
#include <vector>

namespace skeleton {

class Skeleton;

struct BoneKey {
    float time = 0.f;  // seconds from the animation's start
    float x = 0.f;     // rotate: degrees added to the setup rotation; translate: added to setup x;
                       // scale: multiplies setup scaleX
    float y = 0.f;     // translate: added to setup y; scale: multiplies setup scaleY
};

struct BoneTimeline {
    enum class Kind { Rotate, Translate, Scale };
    Kind kind = Kind::Rotate;
    int bone = -1;
    std::vector<BoneKey> keys;  // ascending time, at least one
};

struct AttachmentKey {
    float time = 0.f;
    std::string name;  // "" hides the slot's attachment
};

struct AttachmentTimeline {
    int slot = -1;
    std::vector<AttachmentKey> keys;  // ascending time, at least one
};

class Animation {
public:
    Animation(std::string name, float duration, std::vector<BoneTimeline> bones,
              std::vector<AttachmentTimeline> attachments);

    const std::string& name() const { return name_; }
    // Seconds; the end of the last key unless the file gives its own.
    float duration() const { return duration_; }
    const std::vector<BoneTimeline>& boneTimelines() const { return bones_; }
    const std::vector<AttachmentTimeline>& attachmentTimelines() const { return attachments_; }

    // Poses the skeleton at time seconds (wrapped by the duration when looping, else held at the end).
    // alpha (0..1) blends from the current pose towards this one; rotation takes the shorter way round
    // while blending. attachments: also apply the attachment timelines (at their last key at or before
    // the time; before the first key they leave the slot alone).
    void apply(Skeleton& skeleton, float time, bool loop, float alpha, bool attachments) const;

    // The timeline's value at time (seconds, already wrapped): the keys' values, linear in between,
    // held before the first key and after the last.
    static BoneKey valueAt(const std::vector<BoneKey>& keys, float time);

private:
    std::string name_;
    float duration_ = 0.f;
    std::vector<BoneTimeline> bones_;
    std::vector<AttachmentTimeline> attachments_;
};

}  // namespace skeleton
