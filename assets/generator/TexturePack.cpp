/*
 * Places frames on the shelves of one sheet and writes the layout as a property list. packShelves
 * works on sizes alone and returns positions in input order, so a caller can match each place to
 * its picture by index. plistText then turns that layout into text without changing it.
 */
#include "TexturePack.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace assets {

Sheet packShelves(const std::vector<FrameSize>& frames, int maxWidth, int maxHeight, int padding) {
    Sheet sheet;
    sheet.frames.resize(frames.size());
    // Sorting goes through indices, which leaves frames untouched and lets each place be stored at
    // its input index.
    std::vector<size_t> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable: equal sizes keep manifest order, so the layout never depends on the sort implementation.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (frames[a].height != frames[b].height) return frames[a].height > frames[b].height;
        return frames[a].width > frames[b].width;
    });
    int x = padding, y = padding, shelfHeight = 0, right = 0;
    for (size_t i : order) {
        const FrameSize& f = frames[i];
        if (f.width + 2 * padding > maxWidth)
            throw std::runtime_error("frame " + f.name + " is wider than the sheet");
        // For example, with padding 2 and a sheet 128 wide, a 100x50 frame goes to (2,2) and moves
        // x to 104. A 60x40 frame would need 166, so it opens a shelf at y = 2 + 50 + 2 = 54. The
        // sheet ends up 104x96. The first frame on a shelf passed the width check above, so it
        // always fits.
        if (x + f.width + padding > maxWidth) {
            y += shelfHeight + padding;
            x = padding;
            shelfHeight = 0;
        }
        sheet.frames[i] = {f.name, x, y, f.width, f.height};
        x += f.width + padding;
        right = std::max(right, x);
        // With the tallest frames first, the first on a shelf already sets its height.
        shelfHeight = std::max(shelfHeight, f.height);
    }
    // right already includes the padding after the widest shelf.
    sheet.width = std::max(right, 2 * padding);
    sheet.height = y + shelfHeight + padding;
    if (frames.empty()) sheet.height = 2 * padding;
    if (sheet.height > maxHeight)
        throw std::runtime_error("frames need a sheet " + std::to_string(sheet.height) + " px tall, more than " +
                                 std::to_string(maxHeight));
    return sheet;
}

namespace {
// Frame and file names may hold characters that would break the XML. Each character is replaced
// once, so the ampersands added here are not escaped again.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}
std::string pair(int a, int b) { return "{" + std::to_string(a) + "," + std::to_string(b) + "}"; }
}  // namespace

std::string plistText(const Sheet& sheet, const std::string& textureFileName) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>\n";
    for (const auto& f : sheet.frames) {
        out += "<key>" + xmlEscape(f.name) + "</key><dict>";
        // Rectangles are nested pairs, such as {{2,2},{64,32}} for a 64x32 frame at (2,2).
        out += "<key>frame</key><string>{" + pair(f.x, f.y) + "," + pair(f.width, f.height) + "}</string>";
        // Packing neither trims nor turns a frame, so the offset is zero, rotated is false and the
        // source size equals the packed size.
        out += "<key>offset</key><string>{0,0}</string>";
        out += "<key>rotated</key><false/>";
        out += "<key>sourceColorRect</key><string>{{0,0}," + pair(f.width, f.height) + "}</string>";
        out += "<key>sourceSize</key><string>" + pair(f.width, f.height) + "</string></dict>\n";
    }
    out += "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>";
    out += "<key>size</key><string>" + pair(sheet.width, sheet.height) + "</string>";
    out += "<key>textureFileName</key><string>" + xmlEscape(textureFileName) + "</string></dict></dict></plist>\n";
    return out;
}

}  // namespace assets
