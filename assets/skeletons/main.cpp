// skeleton_assets --out DIR: writes the demo skeletons into DIR/spine/ (Vund, the mascot, and bye, the
// waving figure). Design units are pixels of the page; y up, the origin between the feet.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "Figure.h"

namespace skeletons {
namespace {

// Body colours of the three skins, clothes in three variants each.
constexpr uint32_t kSkinTones[3] = {0xf1c27d, 0xc68642, 0x8d5524};
constexpr uint32_t kPeci[3] = {0x263238, 0x8e2430, 0xeceff1};
constexpr uint32_t kKoko[3] = {0xf5f5f5, 0x66bb6a, 0x42a5f5};
constexpr uint32_t kSarung[3] = {0x6d4c41, 0x1565c0, 0x2e7d32};
constexpr uint32_t kSandal[3] = {0x795548, 0x212121, 0xc62828};

std::string n(const std::string& base, int i) { return base + std::to_string(i); }

// Collects pictures as it goes: nine garments for each of three variants, then five body parts for
// each of three skin tones, 42 in all with distinct region names, as writeFigure requires. A
// bone's position is relative to its parent, so the head bone at (0, 100) under body at (0, 120)
// stands 220 above the root.
Figure vund() {
    Figure f;
    f.name = "Vund";
    f.bones = {
        {"root", "", 0, 0},
        {"body", "root", 0, 120},
        {"head", "body", 0, 100},
        {"armRight", "body", -46, 92},
        {"armLeft", "body", 46, 92},
        {"legRight", "body", -18, 0},
        {"legLeft", "body", 18, 0},
    };
    // Back to front.
    f.slots = {
        {"KakiKiri", "legLeft", "KakiKiri"},
        {"KakiKanan", "legRight", "KakiKanan"},
        {"SandalKiriBawah", "legLeft", "SandalKiriBawah0"},
        {"SandalKiriAtas", "legLeft", "SandalKiriAtas0"},
        {"SandalKananBawah", "legRight", "SandalKananBawah0"},
        {"SandalKananAtas", "legRight", "SandalKananAtas0"},
        {"TanganKiri", "armLeft", "TanganKiri"},
        {"LenganKiri", "armLeft", "LenganKiriKoko0"},
        {"Sarung", "body", "Sarung0"},
        {"Koko", "body", "Koko0"},
        {"Kepala", "head", "Kepala"},
        {"Peci", "head", "Peci0"},
        {"TanganKanan", "armRight", "TanganKanan"},
        {"LenganKanan", "armRight", "LenganKanan1Koko0"},
    };
    std::vector<AttachmentDef> clothes;
    for (int i = 0; i < 3; ++i) {
        f.pictures.push_back({n("Peci", i), 56, 26, kPeci[i], Shape::Box});
        f.pictures.push_back({n("Koko", i), 84, 112, kKoko[i], Shape::Box});
        // The 1 belongs to the base name; the variant is the digit at the end, as in
        // LenganKanan1Koko0, the name the LenganKanan slot starts with.
        f.pictures.push_back({n("LenganKanan1Koko", i), 24, 62, kKoko[i], Shape::Box});
        f.pictures.push_back({n("LenganKiriKoko", i), 24, 62, kKoko[i], Shape::Box});
        f.pictures.push_back({n("Sarung", i), 78, 84, kSarung[i], Shape::Box});
        f.pictures.push_back({n("SandalKananAtas", i), 24, 8, kSandal[i], Shape::Box});
        f.pictures.push_back({n("SandalKananBawah", i), 36, 8, kSandal[i], Shape::Box});
        f.pictures.push_back({n("SandalKiriAtas", i), 24, 8, kSandal[i], Shape::Box});
        f.pictures.push_back({n("SandalKiriBawah", i), 36, 8, kSandal[i], Shape::Box});
        clothes.push_back({"Peci", n("Peci", i), n("Peci", i), 0, 72});
        // From the body bone, Koko spans y -8 to 104 and Sarung -78 to 6, an overlap of 14 px;
        // Koko comes later in the slot list and covers the seam.
        clothes.push_back({"Koko", n("Koko", i), n("Koko", i), 0, 48});
        // Centred 28 below the arm bone and 62 high, the picture reaches from 3 above the bone to
        // 59 below it, so rotating the bone swings it from near its top end.
        clothes.push_back({"LenganKanan", n("LenganKanan1Koko", i), n("LenganKanan1Koko", i), 0, -28});
        clothes.push_back({"LenganKiri", n("LenganKiriKoko", i), n("LenganKiriKoko", i), 0, -28});
        clothes.push_back({"Sarung", n("Sarung", i), n("Sarung", i), 0, -36});
        clothes.push_back({"SandalKananAtas", n("SandalKananAtas", i), n("SandalKananAtas", i), -2, -106});
        // With the leg bone 120 above the root, the picture's lower edge falls at 120 - 116 - 4 =
        // 0, the ground line.
        clothes.push_back({"SandalKananBawah", n("SandalKananBawah", i), n("SandalKananBawah", i), -4, -116});
        clothes.push_back({"SandalKiriAtas", n("SandalKiriAtas", i), n("SandalKiriAtas", i), 2, -106});
        clothes.push_back({"SandalKiriBawah", n("SandalKiriBawah", i), n("SandalKiriBawah", i), 4, -116});
    }
    // Body parts: the same attachment names in every skin, a picture per skin tone.
    auto body = [&](int i) {
        // Each call appends five pictures besides returning the attachments, so a second call with
        // the same i would repeat region names and make writeFigure throw.
        f.pictures.push_back({n("Kepala", i), 72, 78, kSkinTones[i], Shape::Ellipse});
        f.pictures.push_back({n("TanganKanan", i), 22, 22, kSkinTones[i], Shape::Ellipse});
        f.pictures.push_back({n("TanganKiri", i), 22, 22, kSkinTones[i], Shape::Ellipse});
        f.pictures.push_back({n("KakiKanan", i), 18, 100, kSkinTones[i], Shape::Box});
        f.pictures.push_back({n("KakiKiri", i), 18, 100, kSkinTones[i], Shape::Box});
        return std::vector<AttachmentDef>{
            {"Kepala", "Kepala", n("Kepala", i), 0, 38},
            {"TanganKanan", "TanganKanan", n("TanganKanan", i), 0, -66},
            {"TanganKiri", "TanganKiri", n("TanganKiri", i), 0, -66},
            {"KakiKanan", "KakiKanan", n("KakiKanan", i), 0, -58},
            {"KakiKiri", "KakiKiri", n("KakiKiri", i), 0, -58},
        };
    };
    // Braced initialisers run from left to right, so the tones' pictures are added in the order 0,
    // 1, 2 and the atlas order is fixed.
    std::vector<AttachmentDef> skins[3] = {body(0), body(1), body(2)};
    // The default skin: the clothes, and the first skin tone so the figure is whole before any setSkin.
    std::vector<AttachmentDef> defaults = clothes;
    // Clothes go into the default skin alone; Skin0 to Skin2 hold just the five body attachments,
    // under the same names as here.
    defaults.insert(defaults.end(), skins[0].begin(), skins[0].end());
    f.skins = {{"default", defaults}, {"Skin0", skins[0]}, {"Skin1", skins[1]}, {"Skin2", skins[2]}};

    // Every timeline ends on the value it starts with, so a repeat has no jump. The resting value
    // is 0 for rotate and translate but 1 for scale. Arms have opposite signs to mirror each
    // other, except in Auto, where both turn the same way.
    f.animations = {
        {"Idle",
         {{"body", "translate", {{0, 0, 0}, {0.6f, 0, -5}, {1.2f, 0, 0}}},
          {"head", "rotate", {{0, 0}, {0.6f, 4}, {1.2f, 0}}},
          {"armRight", "rotate", {{0, 0}, {0.6f, -5}, {1.2f, 0}}},
          {"armLeft", "rotate", {{0, 0}, {0.6f, 5}, {1.2f, 0}}}}},
        {"Auto",
         {{"head", "rotate", {{0, 0}, {0.5f, 14}, {1.5f, -14}, {2.0f, 0}}},
          {"body", "rotate", {{0, 0}, {0.5f, -4}, {1.5f, 4}, {2.0f, 0}}},
          {"armRight", "rotate", {{0, 0}, {0.5f, 12}, {1.5f, -12}, {2.0f, 0}}},
          {"armLeft", "rotate", {{0, 0}, {0.5f, 12}, {1.5f, -12}, {2.0f, 0}}}}},
        {"Klik",
         {{"body", "scale", {{0, 1, 1}, {0.12f, 1.08f, 0.88f}, {0.28f, 0.96f, 1.08f}, {0.5f, 1, 1}}},
          {"armRight", "rotate", {{0, 0}, {0.2f, -45}, {0.5f, 0}}},
          {"armLeft", "rotate", {{0, 0}, {0.2f, 45}, {0.5f, 0}}}}},
        {"Senang1",
         {{"body", "translate", {{0, 0, 0}, {0.4f, 0, 40}, {0.8f, 0, 0}}},
          {"armRight", "rotate", {{0, 0}, {0.3f, -150}, {0.5f, -150}, {0.8f, 0}}},
          {"armLeft", "rotate", {{0, 0}, {0.3f, 150}, {0.5f, 150}, {0.8f, 0}}},
          {"legRight", "rotate", {{0, 0}, {0.4f, -10}, {0.8f, 0}}},
          {"legLeft", "rotate", {{0, 0}, {0.4f, 10}, {0.8f, 0}}}}},
        {"Senang2",
         {{"armRight", "rotate", {{0, 0}, {0.25f, -120}, {0.5f, -60}, {0.75f, -120}, {1.0f, 0}}},
          {"armLeft", "rotate", {{0, 0}, {0.25f, 120}, {0.5f, 60}, {0.75f, 120}, {1.0f, 0}}},
          {"body", "rotate", {{0, 0}, {0.25f, 6}, {0.5f, -6}, {0.75f, 6}, {1.0f, 0}}},
          {"head", "rotate", {{0, 0}, {0.25f, -8}, {0.5f, 8}, {0.75f, -8}, {1.0f, 0}}}}},
    };
    return f;
}

// Five pictures serve seven slots: both legs show "leg" and both arms show "arm", which works
// because an attachment refers to its picture by region name.
Figure bye() {
    Figure f;
    f.name = "bye";
    f.bones = {
        {"root", "", 0, 0},
        {"body", "root", 0, 110},
        {"head", "body", 0, 96},
        {"armWave", "body", 42, 88},
        {"armRest", "body", -42, 88},
        {"legLeft", "body", 16, 0},
        {"legRight", "body", -16, 0},
    };
    f.pictures = {
        {"body", 80, 104, 0xffa726, Shape::Box},     {"head", 70, 74, 0xf1c27d, Shape::Ellipse},
        {"arm", 22, 64, 0xffa726, Shape::Box},        {"hand", 24, 24, 0xf1c27d, Shape::Ellipse},
        {"leg", 20, 104, 0x5c6bc0, Shape::Box},
    };
    f.slots = {
        {"legLeft", "legLeft", "leg"},   {"legRight", "legRight", "leg"}, {"armRest", "armRest", "arm"},
        {"body", "body", "body"},        {"head", "head", "head"},        {"armWave", "armWave", "arm"},
        {"handWave", "armWave", "hand"},
    };
    // The sign of y decides which way an arm points: at -28 it hangs below the armRest bone, at 28
    // it rises above armWave. The hand at 66 overlaps the arm's upper end at 60 by 6 px.
    f.skins = {{"default",
                {{"legLeft", "leg", "leg", 0, -52},
                 {"legRight", "leg", "leg", 0, -52},
                 {"armRest", "arm", "arm", 0, -28},
                 {"body", "body", "body", 0, 46},
                 {"head", "head", "head", 0, 37},
                 {"armWave", "arm", "arm", 0, 28},
                 {"handWave", "hand", "hand", 0, 66}}}};
    // handWave sits on the armWave bone as well, so this one rotation carries the arm and the hand
    // together.
    f.animations = {
        {"Bye",
         {{"armWave", "rotate", {{0, 0}, {0.25f, -30}, {0.75f, 30}, {1.0f, 0}}},
          {"head", "rotate", {{0, 0}, {0.25f, 5}, {0.75f, -5}, {1.0f, 0}}}}},
    };
    return f;
}

}  // namespace
}  // namespace skeletons

int main(int argc, char** argv) {
    std::string out;
    // Stopping one short keeps argv[i + 1] valid; a lone trailing --out without a directory thus
    // ends in the usage message. If the option is repeated, the last one wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--out") out = argv[i + 1];
    if (out.empty()) {
        std::fprintf(stderr, "usage: skeleton_assets --out DIR\n");
        return 2;
    }
    try {
        std::string folder = out + "/spine";
        // Needed first, because the writers open files but create no folders. An existing folder
        // is no error.
        std::filesystem::create_directories(folder);
        skeletons::writeFigure(skeletons::vund(), folder);
        skeletons::writeFigure(skeletons::bye(), folder);
        std::printf("skeleton_assets: spine/Vund and spine/bye in %s\n", folder.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skeleton_assets: %s\n", e.what());
        return 1;
    }
}
