/*
 * Samples keyframes at a given time and writes the result into a skeleton. apply maps the time
 * into the animation's span, asks valueAt for each bone timeline's value, combines that with the
 * setup pose and blends it into what the bone holds now. With alpha below 1 the outcome therefore
 * depends on the pose applied before. Attachments do not blend; they switch at their keys.
 */
#include "skeleton/Animation.h"

#include <algorithm>
#include <cmath>

#include "skeleton/Skeleton.h"

namespace skeleton {

namespace {
// The signed difference to, in -180..180: blends turn the shorter way round.
float shortestTurn(float from, float to) {
    // fmod leaves a value between -360 and 360, so one correction is enough: from 350 to 10 is
    // -340, which becomes 20.
    float d = std::fmod(to - from, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}

float blend(float current, float target, float alpha) { return alpha >= 1.f ? target : current + (target - current) * alpha; }
}  // namespace

Animation::Animation(std::string name, float duration, std::vector<BoneTimeline> bones,
                     std::vector<AttachmentTimeline> attachments)
    : name_(std::move(name)), duration_(duration), bones_(std::move(bones)), attachments_(std::move(attachments)) {}

BoneKey Animation::valueAt(const std::vector<BoneKey>& keys, float time) {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front();
    if (time >= keys.back().time) return keys.back();
    // The two early returns put time strictly between the first and last key, so both neighbours
    // exist. Keys at 1 s and 3 s with x 10 and 30 give x 15 at 1.5 s.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const BoneKey& k) { return t < k.time; });
    const BoneKey& b = *next;
    const BoneKey& a = *(next - 1);
    float span = b.time - a.time;
    float f = span > 0.f ? (time - a.time) / span : 1.f;
    return {time, a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

void Animation::apply(Skeleton& skeleton, float time, bool loop, float alpha, bool attachments) const {
    if (alpha <= 0.f) return;
    if (loop && duration_ > 0.f) {
        // An exact multiple of the duration wraps to 0, so a finished loop shows the first pose,
        // not the last.
        time = std::fmod(time, duration_);
    } else {
        time = std::min(time, duration_);
    }
    auto& bones = skeleton.bones();
    for (const auto& timeline : bones_) {
        Bone& bone = bones[size_t(timeline.bone)];
        const BoneData& setup = *bone.data;
        BoneKey v = valueAt(timeline.keys, time);
        switch (timeline.kind) {
            case BoneTimeline::Kind::Rotate: {
                // Targets start from the setup pose, not the current one, so applying every frame
                // does not accumulate.
                float target = setup.rotation + v.x;
                bone.rotation = alpha >= 1.f ? target : bone.rotation + shortestTurn(bone.rotation, target) * alpha;
                break;
            }
            case BoneTimeline::Kind::Translate:
                bone.x = blend(bone.x, setup.x + v.x, alpha);
                bone.y = blend(bone.y, setup.y + v.y, alpha);
                break;
            case BoneTimeline::Kind::Scale:
                bone.scaleX = blend(bone.scaleX, setup.scaleX * v.x, alpha);
                bone.scaleY = blend(bone.scaleY, setup.scaleY * v.y, alpha);
                break;
        }
    }
    if (!attachments) return;
    for (const auto& timeline : attachments_) {
        // Besides leaving the slot alone, this check guarantees that next - 1 below is a real key.
        if (timeline.keys.empty() || time < timeline.keys.front().time) continue;
        auto next = std::upper_bound(timeline.keys.begin(), timeline.keys.end(), time,
                                     [](float t, const AttachmentKey& k) { return t < k.time; });
        skeleton.setAttachmentQuietly(timeline.slot, (next - 1)->name);
    }
}

}  // namespace skeleton
