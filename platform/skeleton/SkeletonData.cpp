/*
 * Reads skeleton JSON into a SkeletonData and looks up its parts by name. SkeletonReader goes
 * through bones, slots, skins and animations in that order, because each section names things from
 * earlier ones and has those names turned into indices at once. Errors in the content are thrown
 * as ReadError from any depth and end in createFromJson or createFromFile, which log one line and
 * return nullptr, so a caller gets complete data or none. An atlas region that cannot be found is
 * milder: the attachment stays, undrawn.
 */
#include "skeleton/SkeletonData.h"


#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <stdexcept>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace skeleton {

namespace {
constexpr const char* kTag = "skeleton";

// Carries the message of the first error out of the nested readers. The create functions catch
// this type alone, so other exceptions pass through to their caller.
struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Value = rapidjson::Value;

// A missing key gives the fallback, but a key that is present must hold a number: null throws
// here, while text() takes it as missing.
float number(const Value& object, const char* key, float fallback) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return fallback;
    // Checked in double: a value beyond the float range has no float to convert to.
    if (!it->value.IsNumber() || !(std::fabs(it->value.GetDouble()) <= std::numeric_limits<float>::max()))
        throw ReadError(std::string("\"") + key + "\" must be a number in the float range");
    return it->value.GetFloat();
}

std::string text(const Value& object, const char* key, const std::string& fallback) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || it->value.IsNull()) return fallback;
    if (!it->value.IsString()) throw ReadError(std::string("\"") + key + "\" must be a string");
    return it->value.GetString();
}

// An optional array or object: nullptr when the key is absent, an error when it holds another
// kind. isKind is the rapidjson test to run, and kind is its wording for the message.
const Value* member(const Value& object, const char* key, bool (Value::*isKind)() const, const char* kind) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return nullptr;
    if (!(it->value.*isKind)()) throw ReadError(std::string("\"") + key + "\" must be " + kind);
    return &it->value;
}

// "rrggbbaa" (or "rrggbb"), hex.
engine::Color4B color(const std::string& hex) {
    unsigned r = 255, g = 255, b = 255, a = 255;
    int read = 0;
    // Six digits leave a at 255, and their three values are reported as 4 so that one check below
    // serves both forms: "ff8000" gives 255, 128, 0, 255. Any other length leaves read at 0 and
    // throws.
    if (hex.size() == 8) read = std::sscanf(hex.c_str(), "%2x%2x%2x%2x", &r, &g, &b, &a);
    else if (hex.size() == 6) read = std::sscanf(hex.c_str(), "%2x%2x%2x", &r, &g, &b) == 3 ? 4 : 0;
    if (read != 4) throw ReadError("bad colour \"" + hex + "\"");
    return {uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
}
}  // namespace

// Builds one SkeletonData. data_ is filled section by section, and the find functions called on it
// meanwhile see only what has been read so far; the checks for order and duplicates rest on that.
// The loader may be null, and is only borrowed for the read.
class SkeletonReader {
public:
    SkeletonReader(const AttachmentLoader* loader, float scale) : loader_(loader), scale_(scale) {}

    std::shared_ptr<SkeletonData> read(const std::string& json) {
        rapidjson::Document doc;
        std::string error;
        if (!engine::parseJson(json, doc, &error)) throw ReadError("JSON: " + error);
        if (!doc.IsObject()) throw ReadError("top level must be an object");
        data_.reset(new SkeletonData());
        data_->scale_ = scale_;
        // Attachments will hold plain pointers to this atlas's regions, so the data holds on to
        // the atlas as well.
        if (loader_) data_->atlas_ = loader_->atlas();
        readBones(doc);
        readSlots(doc);
        readSkins(doc);
        readAnimations(doc);
        // data_ is a member, so it needs the explicit move to be handed over without a copy; the
        // reader is left empty.
        return std::move(data_);
    }

private:
    void readBones(const Value& doc) {
        const Value* bones = member(doc, "bones", &Value::IsArray, "an array");
        if (!bones || bones->Empty()) throw ReadError("needs at least one bone");
        for (const auto& b : bones->GetArray()) {
            if (!b.IsObject()) throw ReadError("a bone must be an object");
            BoneData bone;
            bone.name = text(b, "name", "");
            if (bone.name.empty()) throw ReadError("a bone needs a name");
            // Names are the only way the rest of the JSON refers to a bone, so a second one of the
            // same name could never be reached.
            if (data_->findBone(bone.name) >= 0) throw ReadError("bone " + bone.name + " twice");
            std::string parent = text(b, "parent", "");
            if (!parent.empty()) {
                // The bone itself is not in bones_ yet, so a parent's index is lower than its
                // child's, and neither a cycle nor a bone that is its own parent can get through.
                // Skeleton::updateWorldTransform needs this order for its single pass. Without a
                // parent the bone is a root, and there may be several.
                bone.parent = data_->findBone(parent);
                if (bone.parent < 0) throw ReadError("bone " + bone.name + ": parent " + parent + " must come first");
            }
            // scale_ applies to lengths only. With scale 0.5, x 40 becomes 20, while a rotation of
            // 90 and a scaleX of 2 stay as they are.
            bone.x = number(b, "x", 0.f) * scale_;
            bone.y = number(b, "y", 0.f) * scale_;
            bone.rotation = number(b, "rotation", 0.f);
            bone.scaleX = number(b, "scaleX", 1.f);
            bone.scaleY = number(b, "scaleY", 1.f);
            data_->bones_.push_back(std::move(bone));
        }
    }

    void readSlots(const Value& doc) {
        const Value* slots = member(doc, "slots", &Value::IsArray, "an array");
        if (!slots) return;
        for (const auto& s : slots->GetArray()) {
            if (!s.IsObject()) throw ReadError("a slot must be an object");
            SlotData slot;
            slot.name = text(s, "name", "");
            if (slot.name.empty()) throw ReadError("a slot needs a name");
            if (data_->findSlot(slot.name) >= 0) throw ReadError("slot " + slot.name + " twice");
            std::string bone = text(s, "bone", "");
            // A missing "bone" arrives as "", which matches nothing because bones with empty names
            // are refused, so it fails like an unknown one.
            slot.bone = data_->findBone(bone);
            if (slot.bone < 0) throw ReadError("slot " + slot.name + ": no bone " + bone);
            // Not checked against the skins, which are read later. A name no skin has leaves the
            // slot empty when Skeleton looks it up.
            slot.attachment = text(s, "attachment", "");
            slot.color = color(text(s, "color", "ffffffff"));
            data_->slots_.push_back(std::move(slot));
        }
    }

    void readSkins(const Value& doc) {
        // Added before the JSON is looked at, so that a default skin exists even without a "skins"
        // section and is the first element, which the loop below counts on.
        data_->skins_.push_back(std::make_unique<Skin>(SkeletonData::kDefaultSkin));
        const Value* skins = member(doc, "skins", &Value::IsObject, "an object");
        if (!skins) return;
        for (const auto& s : skins->GetObject()) {
            std::string name = s.name.GetString();
            if (!s.value.IsObject()) throw ReadError("skin " + name + " must be an object");
            Skin* skin = nullptr;
            if (name == SkeletonData::kDefaultSkin) {
                // A "default" entry fills the skin made above; going through the duplicate check
                // would refuse it, since findSkin already finds that skin.
                skin = data_->skins_.front().get();
            } else {
                if (data_->findSkin(name)) throw ReadError("skin " + name + " twice");
                data_->skins_.push_back(std::make_unique<Skin>(name));
                skin = data_->skins_.back().get();
            }
            for (const auto& slotEntry : s.value.GetObject()) {
                std::string slotName = slotEntry.name.GetString();
                // Skins key their attachments by slot index and name, so the same attachment name
                // may be used in several slots.
                int slot = data_->findSlot(slotName);
                if (slot < 0) throw ReadError("skin " + name + ": no slot " + slotName);
                if (!slotEntry.value.IsObject()) throw ReadError("skin " + name + "." + slotName + " must be an object");
                for (const auto& a : slotEntry.value.GetObject())
                    skin->add(slot, readAttachment(a.name.GetString(), a.value));
            }
        }
    }

    RegionAttachment readAttachment(const std::string& name, const Value& a) {
        if (!a.IsObject()) throw ReadError("attachment " + name + " must be an object");
        RegionAttachment r;
        r.name = name;
        // Without "region" the attachment's own name is the region's name.
        r.regionName = text(a, "region", name);
        r.x = number(a, "x", 0.f) * scale_;
        r.y = number(a, "y", 0.f) * scale_;
        r.rotation = number(a, "rotation", 0.f);
        r.scaleX = number(a, "scaleX", 1.f);
        r.scaleY = number(a, "scaleY", 1.f);
        r.width = number(a, "width", 0.f) * scale_;
        r.height = number(a, "height", 0.f) * scale_;
        // Tested after scaling, so a scale of 0 or below fails here for any attachment with a
        // positive size. Missing sizes read as 0 and fail too.
        if (r.width <= 0.f || r.height <= 0.f) throw ReadError("attachment " + name + " needs a width and a height");
        r.computeOffsets();
        if (loader_) loader_->resolve(r);  // an unknown region logs and leaves the attachment undrawn
        return r;
    }

    void readAnimations(const Value& doc) {
        const Value* animations = member(doc, "animations", &Value::IsObject, "an object");
        if (!animations) return;
        for (const auto& entry : animations->GetObject()) {
            std::string name = entry.name.GetString();
            if (!entry.value.IsObject()) throw ReadError("animation " + name + " must be an object");
            // The latest key time over all timelines of this animation; it becomes the duration
            // unless the JSON gives one.
            float end = 0.f;
            std::vector<BoneTimeline> boneTimelines;
            std::vector<AttachmentTimeline> attachmentTimelines;
            if (const Value* bones = member(entry.value, "bones", &Value::IsObject, "an object")) {
                for (const auto& b : bones->GetObject()) {
                    int bone = data_->findBone(b.name.GetString());
                    if (bone < 0) throw ReadError("animation " + name + ": no bone " + b.name.GetString());
                    if (!b.value.IsObject()) throw ReadError("animation " + name + ": bone entry must be an object");
                    for (const auto& t : b.value.GetObject()) {
                        std::string kind = t.name.GetString();
                        BoneTimeline timeline;
                        timeline.bone = bone;
                        if (kind == "rotate") timeline.kind = BoneTimeline::Kind::Rotate;
                        else if (kind == "translate") timeline.kind = BoneTimeline::Kind::Translate;
                        else if (kind == "scale") timeline.kind = BoneTimeline::Kind::Scale;
                        else throw ReadError("animation " + name + ": unknown timeline " + kind);
                        timeline.keys = readBoneKeys(name, timeline.kind, t.value);
                        // back() is the latest key: readBoneKeys never returns an empty list and
                        // has checked the order.
                        end = std::max(end, timeline.keys.back().time);
                        boneTimelines.push_back(std::move(timeline));
                    }
                }
            }
            if (const Value* slots = member(entry.value, "slots", &Value::IsObject, "an object")) {
                for (const auto& s : slots->GetObject()) {
                    int slot = data_->findSlot(s.name.GetString());
                    if (slot < 0) throw ReadError("animation " + name + ": no slot " + s.name.GetString());
                    // An entry that is no object gives nullptr here and so shares the error below
                    // with missing or empty keys.
                    const Value* keys = s.value.IsObject() ? member(s.value, "attachment", &Value::IsArray, "an array")
                                                           : nullptr;
                    if (!keys || keys->Empty()) throw ReadError("animation " + name + ": slot entry needs attachment keys");
                    AttachmentTimeline timeline;
                    timeline.slot = slot;
                    for (const auto& k : keys->GetArray()) {
                        if (!k.IsObject()) throw ReadError("animation " + name + ": a key must be an object");
                        // A missing or null name becomes "", which Skeleton::setAttachmentQuietly
                        // takes as clearing the slot, so such a key hides the attachment.
                        timeline.keys.push_back({number(k, "time", 0.f), text(k, "name", "")});
                    }
                    checkAscending(name, timeline.keys);
                    end = std::max(end, timeline.keys.back().time);
                    attachmentTimelines.push_back(std::move(timeline));
                }
            }
            // With last keys at 0.8 and 1.2 the duration is 1.2; a "duration" of 2 overrides that.
            // An animation with no timelines and no "duration" gets 0.
            float duration = number(entry.value, "duration", end);
            if (data_->findAnimation(name)) throw ReadError("animation " + name + " twice");
            data_->animations_.emplace_back(name, duration, std::move(boneTimelines), std::move(attachmentTimelines));
        }
    }

    // Reads the keys of one timeline, at least one. The kind decides which JSON fields are read,
    // what a missing one means and whether scale_ applies.
    std::vector<BoneKey> readBoneKeys(const std::string& animation, BoneTimeline::Kind kind, const Value& keys) {
        if (!keys.IsArray() || keys.Empty()) throw ReadError("animation " + animation + ": a timeline needs keys");
        std::vector<BoneKey> out;
        for (const auto& k : keys.GetArray()) {
            if (!k.IsObject()) throw ReadError("animation " + animation + ": a key must be an object");
            BoneKey key;
            key.time = number(k, "time", 0.f);
            switch (kind) {
                // A rotation has a single value and keeps it in x; y stays at its default.
                case BoneTimeline::Kind::Rotate: key.x = number(k, "value", 0.f); break;
                case BoneTimeline::Kind::Translate:
                    // Translations are lengths in the same units as bone positions, so they are
                    // scaled like them.
                    key.x = number(k, "x", 0.f) * scale_;
                    key.y = number(k, "y", 0.f) * scale_;
                    break;
                case BoneTimeline::Kind::Scale:
                    // A missing scale component means 1, since 0 would flatten the bone along that
                    // axis.
                    key.x = number(k, "x", 1.f);
                    key.y = number(k, "y", 1.f);
                    break;
            }
            out.push_back(key);
        }
        checkAscending(animation, out);
        return out;
    }

    // A template because bone keys and attachment keys are different types that share only time.
    // Equal neighbours are allowed and the first key may come later than 0: 0, 0.5, 0.5, 1 passes,
    // while 0.5, 0.2 or a negative time throws.
    template <class Key>
    static void checkAscending(const std::string& animation, const std::vector<Key>& keys) {
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].time < 0.f || (i > 0 && keys[i].time < keys[i - 1].time))
                throw ReadError("animation " + animation + ": key times must rise from 0");
        }
    }

    const AttachmentLoader* loader_;
    float scale_;
    std::shared_ptr<SkeletonData> data_;
};

// The pointer leads into the skin's own storage, so it is good only as long as the skin is.
// nullptr means this skin has nothing of that name for that slot; the caller decides whether to
// try another skin.
const RegionAttachment* Skin::find(int slot, const std::string& attachment) const {
    auto it = attachments_.find({slot, attachment});
    return it == attachments_.end() ? nullptr : &it->second;
}

// Files the attachment under its slot and its own name; adding the same pair again replaces the
// earlier one.
void Skin::add(int slot, RegionAttachment attachment) {
    std::string key = attachment.name;
    attachments_.insert_or_assign({slot, key}, std::move(attachment));
}

// The reader is a temporary, so after an error the half-built data goes away with it. With a null
// loader the attachments get their corners but no region, which is enough for bounds and not for
// drawing.
SkeletonDataPtr SkeletonData::createFromJson(const std::string& json, const AttachmentLoader* loader, float scale) {
    try {
        return SkeletonReader(loader, scale).read(json);
    } catch (const ReadError& e) {
        ENGINE_LOGE(kTag, "skeleton data: %s", e.what());
        return nullptr;
    }
}

SkeletonDataPtr SkeletonData::createFromFile(const std::string& path, const AttachmentLoader* loader, float scale) {
    auto& files = engine::FileUtils::instance();
    if (!files.isFileExist(path)) {
        ENGINE_LOGE(kTag, "skeleton file %s not found", path.c_str());
        return nullptr;
    }
    try {
        // Reads directly instead of through createFromJson, so that the log line for an error can
        // name the file.
        return SkeletonReader(loader, scale).read(files.getStringFromFile(path));
    } catch (const ReadError& e) {
        ENGINE_LOGE(kTag, "%s: %s", path.c_str(), e.what());
        return nullptr;
    }
}

// The atlas is loaded first, and without it the JSON is not read at all. The loader may end with
// this call because the data has taken its own reference to the atlas.
SkeletonDataPtr SkeletonData::createFromFiles(const std::string& jsonPath, const std::string& atlasPath, float scale) {
    AtlasPtr atlas = Atlas::createFromFile(atlasPath);
    if (!atlas) return nullptr;
    AttachmentLoader loader(std::move(atlas));
    return createFromFile(jsonPath, &loader, scale);
}

// A linear search returning the index, or -1. The index stands for the same bone in Skeleton's own
// list, which is built in this order.
int SkeletonData::findBone(const std::string& name) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == name) return int(i);
    return -1;
}

int SkeletonData::findSlot(const std::string& name) const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].name == name) return int(i);
    return -1;
}

// Skins are held by pointer, so the address returned stays good when the list grows during
// reading.
const Skin* SkeletonData::findSkin(const std::string& name) const {
    for (const auto& s : skins_)
        if (s->name() == name) return s.get();
    return nullptr;
}

// Returns the address of the stored animation, not a copy, so the data has to outlive whoever
// keeps it.
const Animation* SkeletonData::findAnimation(const std::string& name) const {
    for (const auto& a : animations_)
        if (a.name() == name) return &a;
    return nullptr;
}

}  // namespace skeleton
