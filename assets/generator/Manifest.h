#pragma once
// The asset manifest (assets/manifest.json), read once into plain structs. The format is described in
// assets/README.md; every check that can fail here fails with the entry's path in the message.
#include <array>
#include <string>
#include <vector>

namespace assets {

struct PictureDescription {
    std::string name;  // frame name ("LoadingBar.png") or output path ("native_data/icon.png")
    std::string kind = "label";  // label | ground | tree | bush | figure | arabic-name
    std::array<int, 2> size{0, 0};
    std::string colour = "#cccccc";
    std::string label;  // drawn text; empty means the name without folder and extension
    int pose = 1;        // figure
    int number = 0;      // arabic-name: 1..99
    bool operator==(const PictureDescription&) const = default;
};

struct TexturePackSpec {
    std::string name;
    std::vector<PictureDescription> frames;  // manifest order, which is also the plist order
};

struct SoundSpec {
    std::string path;  // without extension; ".ogg" is appended
    std::string kind;  // voice | tone | jingle | theme
    std::string text;  // voice
    std::string voice;  // voice: espeak-ng voice name
    int speed = 0;      // voice: words per minute, 0 = espeak-ng default
    double frequency = 0;  // tone, hertz
    double length = 0;     // seconds
    std::vector<double> notes;  // jingle, hertz
};

struct FontSpec {
    std::string path;
    std::vector<std::string> candidates;  // installed files, first existing one wins
};

struct ZipEntrySpec {
    std::string name;
    int size = 0;
    unsigned seed = 0;
};

struct DataSpec {
    std::string kind;  // bytes | split-zip
    std::string path;  // bytes
    int size = 0;      // bytes
    unsigned seed = 0;  // bytes
    std::vector<std::string> parts;  // split-zip: output files, joined in this order
    std::vector<ZipEntrySpec> entries;  // split-zip
};

struct CopySpec {
    std::string path;    // output path
    std::string source;  // relative to the manifest's folder
};

struct Manifest {
    std::string folder;  // folder of manifest.json; relative sources resolve against it
    std::vector<std::string> labelFont = {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
                                          "/usr/share/fonts/truetype/comic-neue/ComicNeue-Bold.ttf",
                                          "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    std::string arabicFont = "Amiri 72";
    std::vector<std::string> arabicNames;  // index 0 = name 1
    std::array<int, 2> arabicFrameSize{400, 200};
    std::string arabicColour = "#3e2723";
    std::string voice = "id";

    std::vector<TexturePackSpec> texturePacks;
    std::vector<PictureDescription> images;
    std::vector<SoundSpec> sounds;
    std::vector<FontSpec> fonts;
    std::vector<DataSpec> data;
    std::vector<CopySpec> copies;  // the "skeletons" and "files" sections: copied as they are
};

// Reads path, then every manifest.d/*.json beside it in name order; throws std::runtime_error.
Manifest loadManifest(const std::string& path);

}  // namespace assets
