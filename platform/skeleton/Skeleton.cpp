/*
 * Poses one skeleton: copies the setup pose into bones and slots, picks attachments by skin and
 * turns local bone poses into skeleton-space transforms. Bones and slots keep the data's order, so
 * an index found in the data serves here as well. A change to a bone's local pose reaches
 * worldVertices and bounds only after updateWorldTransform has run again, while a slot's new
 * attachment shows at once. Attachments are borrowed from the data's skins, and each slot
 * remembers the skin it took its own from so that setSkin can tell which to swap.
 */
#include "skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"

namespace skeleton {

namespace {
constexpr const char* kTag = "skeleton";
// Degrees in one radian: multiply by it to get degrees, divide by it to get radians.
constexpr float kDegrees = 180.f / std::numbers::pi_v<float>;
}  // namespace

Skeleton::Skeleton(const SkeletonData& data) : data_(&data) {
    bones_.resize(data.bones().size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        bones_[i].data = &data.bones()[i];
        bones_[i].parent = data.bones()[i].parent;
    }
    slots_.resize(data.slots().size());
    for (size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data.slots()[i];
    setToSetupPose();
    updateWorldTransform();
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (auto& b : bones_) {
        b.x = b.data->x;
        b.y = b.data->y;
        b.rotation = b.data->rotation;
        b.scaleX = b.data->scaleX;
        b.scaleY = b.data->scaleY;
    }
}

void Skeleton::setSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        s.color = s.data->color;
        // Cleared first, as lookup writes nothing on a miss: a setup name found in neither skin
        // leaves the slot empty.
        s.attachment = nullptr;
        s.attachmentSkin = nullptr;
        if (!s.data->attachment.empty()) s.attachment = lookup(int(i), s.data->attachment, &s.attachmentSkin);
    }
}

void Skeleton::updateWorldTransform() {
    for (auto& b : bones_) {
        float radians = b.rotation / kDegrees;
        float cosR = std::cos(radians), sinR = std::sin(radians);
        engine::AffineTransform local{cosR * b.scaleX, sinR * b.scaleX, -sinR * b.scaleY, cosR * b.scaleY, b.x, b.y};
        b.world = b.parent < 0 ? local : bones_[size_t(b.parent)].world.concat(local);
        b.worldX = b.world.tx;
        b.worldY = b.world.ty;
        // The angle of the bone's x axis, so scale along it drops out: a root bone with rotation
        // 90 and scaleX 2 has a = 0 and b = 2 and reads 90. A negative scaleX shifts the reading
        // by half a turn.
        b.worldRotation = std::atan2(b.world.b, b.world.a) * kDegrees;
    }
}

const Bone* Skeleton::findBone(const std::string& name) const {
    int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[size_t(i)];
}

const Slot* Skeleton::findSlot(const std::string& name) const {
    int i = data_->findSlot(name);
    return i < 0 ? nullptr : &slots_[size_t(i)];
}

// Writes from only on a hit, so callers set it to null beforehand.
const RegionAttachment* Skeleton::lookup(int slot, const std::string& name, const Skin** from) const {
    if (skin_) {
        if (const RegionAttachment* a = skin_->find(slot, name)) {
            *from = skin_;
            return a;
        }
    }
    const Skin& fallback = data_->defaultSkin();
    if (const RegionAttachment* a = fallback.find(slot, name)) {
        *from = &fallback;
        return a;
    }
    return nullptr;
}

bool Skeleton::setSkin(const std::string& name) {
    const Skin* next = data_->findSkin(name);
    if (!next) {
        ENGINE_LOGW(kTag, "no skin %s", name.c_str());
        return false;
    }
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.attachment) continue;
        // Before any skin, a slot showing its setup attachment counts as taken from the old skin.
        bool fromOldSkin = skin_ ? s.attachmentSkin == skin_ : s.attachment->name == s.data->attachment;
        if (!fromOldSkin) continue;
        // A slot whose attachment name the new skin lacks keeps what it shows.
        if (const RegionAttachment* a = next->find(int(i), s.attachment->name)) {
            s.attachment = a;
            s.attachmentSkin = next;
        }
    }
    // Set after the loop, which has to compare the slots with the old skin.
    skin_ = next;
    return true;
}

bool Skeleton::setAttachment(const std::string& slot, const std::string& attachment) {
    int index = data_->findSlot(slot);
    if (index < 0) {
        ENGINE_LOGW(kTag, "no slot %s", slot.c_str());
        return false;
    }
    Slot& s = slots_[size_t(index)];
    if (attachment.empty()) {
        s.attachment = nullptr;
        s.attachmentSkin = nullptr;
        return true;
    }
    const Skin* from = nullptr;
    const RegionAttachment* a = lookup(index, attachment, &from);
    if (!a) {
        ENGINE_LOGW(kTag, "slot %s has no attachment %s", slot.c_str(), attachment.c_str());
        return false;
    }
    s.attachment = a;
    s.attachmentSkin = from;
    return true;
}

void Skeleton::setAttachmentQuietly(int slot, const std::string& attachment) {
    // The slot comes as an index here, not as a name looked up in the data, so its range is
    // checked.
    if (slot < 0 || size_t(slot) >= slots_.size()) return;
    Slot& s = slots_[size_t(slot)];
    if (attachment.empty()) {
        s.attachment = nullptr;
        s.attachmentSkin = nullptr;
        return;
    }
    const Skin* from = nullptr;
    if (const RegionAttachment* a = lookup(slot, attachment, &from)) {
        s.attachment = a;
        s.attachmentSkin = from;
    }
}

bool Skeleton::worldVertices(const Slot& slot, engine::Vec2 out[4]) const {
    if (!slot.attachment) return false;
    // The slot's bone index is used on this skeleton's bones, so the slot must be one of its own.
    // When it shows nothing, out is left unwritten.
    const engine::AffineTransform& world = bones_[size_t(slot.data->bone)].world;
    for (int i = 0; i < 4; ++i) out[i] = world.apply(slot.attachment->offsets[i]);
    return true;
}

engine::Rect Skeleton::bounds() const {
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    engine::Vec2 corners[4];
    for (const auto& s : slots_) {
        if (!worldVertices(s, corners)) continue;
        for (const auto& p : corners) {
            // The first corner seeds the box. Starting from 0 would pull the origin in: corners
            // from 10 to 20 would give a box from 0 to 20.
            if (!any) {
                minX = maxX = p.x;
                minY = maxY = p.y;
                any = true;
            }
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace skeleton
