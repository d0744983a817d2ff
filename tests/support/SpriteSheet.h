#pragma once
// Texture-pack lists in the layout the asset generator writes, for tests that make their own sheets.

#include <string>
#include <vector>

namespace testutil {

struct PlistFrame {
    std::string name;
    std::string rect;  // "{{x,y},{w,h}}", y from the top of the sheet
    std::string offset = "{0,0}";
    bool rotated = false;
    std::string sourceSize;  // "{w,h}"
};

// An unrotated, untrimmed frame at x, y (from the top) of w x h pixels.
inline PlistFrame packFrame(const std::string& name, int x, int y, int w, int h) {
    const std::string size = "{" + std::to_string(w) + "," + std::to_string(h) + "}";
    return {name, "{{" + std::to_string(x) + "," + std::to_string(y) + "}," + size + "}", "{0,0}", false, size};
}

// The list text of frames.
inline std::string plistText(const std::vector<PlistFrame>& frames, const std::string& textureFileName) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    for (const auto& f : frames) {
        s += "<key>" + f.name + "</key>\n<dict>\n";
        s += "<key>frame</key><string>" + f.rect + "</string>\n";
        s += "<key>offset</key><string>" + f.offset + "</string>\n";
        s += std::string("<key>rotated</key>") + (f.rotated ? "<true/>" : "<false/>") + "\n";
        s += "<key>sourceColorRect</key><string>{{0,0}," + f.sourceSize + "}</string>\n";
        s += "<key>sourceSize</key><string>" + f.sourceSize + "</string>\n";
        s += "</dict>\n";
    }
    s += "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>2</integer>\n";
    s += "<key>textureFileName</key><string>" + textureFileName + "</string>\n";
    s += "</dict>\n</dict>\n</plist>\n";
    return s;
}

// A frame by its place in the sheet: x, y (from the top), w x h pixels, unrotated and untrimmed.
struct PackFrame {
    std::string name;
    int x, y, w, h;
};

// The list text of such frames.
inline std::string plistText(const std::vector<PackFrame>& frames, const std::string& textureFileName) {
    std::vector<PlistFrame> full;
    for (const auto& f : frames) full.push_back(packFrame(f.name, f.x, f.y, f.w, f.h));
    return plistText(full, textureFileName);
}

}  // namespace testutil
