#pragma once
// A demo skeleton described in code (pictures, bones, slots, skins, animations) and the writer that
// turns it into the runtime's three files: NAME.json, NAME.atlas and the page picture NAME.png.
// Plain shapes without anti-aliasing, packed in a fixed order: the same figure gives the same bytes.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace skeletons {

enum class Shape { Box, Ellipse };

// One region of the page: a filled shape of width x height pixels with a darker 2 px rim.
struct Picture {
    std::string region;
    int width = 0, height = 0;
    uint32_t colour = 0xffffffff;  // 0xRRGGBB (opaque)
    Shape shape = Shape::Box;
};

struct BoneDef {
    std::string name, parent;
    float x = 0.f, y = 0.f, rotation = 0.f;
};

struct SlotDef {
    std::string name, bone, attachment;
};

// Attachment `name` of `slot`, showing `region` at its own size centred on (x, y) of the slot's bone.
struct AttachmentDef {
    std::string slot, name, region;
    float x = 0.f, y = 0.f;
};

struct KeyDef {
    float time = 0.f, a = 0.f, b = 0.f;  // rotate: a degrees; translate and scale: a = x, b = y
};

struct TimelineDef {
    std::string bone, kind;  // "rotate", "translate" or "scale"
    std::vector<KeyDef> keys;
};

struct AnimationDef {
    std::string name;
    std::vector<TimelineDef> timelines;
};

struct Figure {
    std::string name;
    std::vector<Picture> pictures;
    std::vector<BoneDef> bones;
    std::vector<SlotDef> slots;
    std::vector<std::pair<std::string, std::vector<AttachmentDef>>> skins;  // "default" first
    std::vector<AnimationDef> animations;
};

// Writes folder/NAME.json, folder/NAME.atlas, folder/NAME.png; throws std::runtime_error on failure.
void writeFigure(const Figure& figure, const std::string& folder);

}  // namespace skeletons
