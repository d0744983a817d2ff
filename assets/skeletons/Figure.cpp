/*
 * Lays a figure's pictures out on one page of fixed width, paints them into an RGBA buffer, and
 * writes that buffer as a PNG beside a text atlas and a JSON skeleton. writeFigure runs the steps
 * in an order they depend on: pack fixes the positions and the page height, the buffer is sized
 * from that height, and paint then fills it. The placements and the map handed to json hold
 * pointers into figure.pictures, so that vector must not change during the call. The PNG and atlas
 * are on disk before json runs, so an unknown region found there throws with those two already
 * written.
 */
#include "Figure.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace skeletons {

namespace {

constexpr int kPageWidth = 512;
constexpr int kPadding = 2;

struct Placed {
    const Picture* picture;
    int x, y;
};

// Shelf packing, tallest first (ties by region name), so placement depends only on the pictures.
std::vector<Placed> pack(const std::vector<Picture>& pictures, int& pageHeight) {
    // Sorts pointers instead of the pictures, so the figure keeps its own order, which writeFigure
    // needs again for the atlas.
    std::vector<const Picture*> order;
    for (const auto& p : pictures) order.push_back(&p);
    std::stable_sort(order.begin(), order.end(), [](const Picture* a, const Picture* b) {
        if (a->height != b->height) return a->height > b->height;
        return a->region < b->region;
    });
    std::vector<Placed> placed;
    int x = kPadding, y = kPadding, shelf = 0;
    for (const Picture* p : order) {
        // The widest picture accepted is 508 px (512 less 2 on either side). A wider one would run
        // past the right edge even at the start of a shelf, and paint would write its pixels into
        // the next row.
        if (p->width + 2 * kPadding > kPageWidth) throw std::runtime_error("picture too wide: " + p->region);
        // The right-hand padding counts too: at x = 450 a picture 60 wide ends at exactly 512 and
        // stays, one of 61 starts a new shelf.
        if (x + p->width + kPadding > kPageWidth) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        placed.push_back({p, x, y});
        x += p->width + kPadding;
        shelf = std::max(shelf, p->height);
    }
    // An empty list still gives 2 + 0 + 2 = 4 rows, so the page has a positive height.
    pageHeight = y + shelf + kPadding;
    return placed;
}

// Writes just the pixels inside the shape, so the page must arrive zeroed for the surroundings,
// padding included, to stay transparent.
void paint(std::vector<uint8_t>& page, const Placed& at) {
    const Picture& p = *at.picture;
    uint8_t r = (p.colour >> 16) & 0xff, g = (p.colour >> 8) & 0xff, b = p.colour & 0xff;
    auto dark = [](uint8_t c) { return uint8_t(c * 3 / 5); };
    for (int row = 0; row < p.height; ++row) {
        for (int col = 0; col < p.width; ++col) {
            bool inside = true, rim = false;
            if (p.shape == Shape::Box) {
                rim = row < 2 || col < 2 || row >= p.height - 2 || col >= p.width - 2;
            } else {
                // Pixel centres against the ellipse filling the picture; the rim is the outer 2 px.
                float rx = p.width * 0.5f, ry = p.height * 0.5f;
                float dx = (col + 0.5f - rx), dy = (row + 0.5f - ry);
                float outer = dx * dx / (rx * rx) + dy * dy / (ry * ry);
                // Radii of the fill inside the rim. In a 22 x 22 ellipse they are 9: near the
                // middle row, column 0 lies 10.5 from the centre, within 11 but beyond 9, so it is
                // rim, while column 2 at 8.5 is fill.
                float ix = rx - 2.f, iy = ry - 2.f;
                float inner = dx * dx / (ix * ix) + dy * dy / (iy * iy);
                inside = outer <= 1.f;
                rim = inner > 1.f;
            }
            if (!inside) continue;
            size_t i = (size_t(at.y + row) * kPageWidth + size_t(at.x + col)) * 4;
            page[i] = rim ? dark(r) : r;
            page[i + 1] = rim ? dark(g) : g;
            page[i + 2] = rim ? dark(b) : b;
            page[i + 3] = 255;
        }
    }
}

// Whole values lose their decimal point and the rest keep four significant digits, which hides
// float noise: 0.12f prints as 0.12, and 123.46 as 123.5.
std::string num(float v) {
    if (std::fabs(v - std::round(v)) < 1e-6f) return std::to_string(long(std::lround(v)));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4g", double(v));
    return buffer;
}

// Does no escaping, so names must be free of quotes, backslashes and control characters.
std::string quoted(const std::string& s) { return "\"" + s + "\""; }

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string json(const Figure& f, const std::map<std::string, const Picture*>& pictures) {
    std::ostringstream o;
    o << "{\n  \"skeleton\": {\"name\": " << quoted(f.name) << ", \"atlas\": " << quoted(f.name + ".atlas") << "},\n";
    o << "  \"bones\": [\n";
    for (size_t i = 0; i < f.bones.size(); ++i) {
        const BoneDef& b = f.bones[i];
        o << "    {\"name\": " << quoted(b.name);
        if (!b.parent.empty()) o << ", \"parent\": " << quoted(b.parent);
        o << ", \"x\": " << num(b.x) << ", \"y\": " << num(b.y) << ", \"rotation\": " << num(b.rotation) << "}"
          << (i + 1 < f.bones.size() ? ",\n" : "\n");
    }
    o << "  ],\n  \"slots\": [\n";
    for (size_t i = 0; i < f.slots.size(); ++i) {
        const SlotDef& s = f.slots[i];
        o << "    {\"name\": " << quoted(s.name) << ", \"bone\": " << quoted(s.bone) << ", \"attachment\": "
          << quoted(s.attachment) << ", \"color\": \"ffffffff\"}" << (i + 1 < f.slots.size() ? ",\n" : "\n");
    }
    o << "  ],\n  \"skins\": {\n";
    for (size_t k = 0; k < f.skins.size(); ++k) {
        const auto& [skinName, attachments] = f.skins[k];
        o << "    " << quoted(skinName) << ": {\n";
        // Grouped by slot, in slot order.
        bool firstSlot = true;
        // An attachment whose slot name isn't in f.slots matches nothing here and is left out
        // without an error.
        for (const SlotDef& slot : f.slots) {
            std::vector<const AttachmentDef*> mine;
            for (const auto& a : attachments)
                if (a.slot == slot.name) mine.push_back(&a);
            if (mine.empty()) continue;
            o << (firstSlot ? "" : ",\n") << "      " << quoted(slot.name) << ": {\n";
            firstSlot = false;
            for (size_t i = 0; i < mine.size(); ++i) {
                const AttachmentDef& a = *mine[i];
                auto it = pictures.find(a.region);
                if (it == pictures.end()) throw std::runtime_error("no picture " + a.region);
                o << "        " << quoted(a.name) << ": {\"region\": " << quoted(a.region) << ", \"x\": " << num(a.x)
                  << ", \"y\": " << num(a.y) << ", \"width\": " << it->second->width << ", \"height\": "
                  << it->second->height << "}" << (i + 1 < mine.size() ? ",\n" : "\n");
            }
            o << "      }";
        }
        o << "\n    }" << (k + 1 < f.skins.size() ? ",\n" : "\n");
    }
    o << "  },\n  \"animations\": {\n";
    for (size_t n = 0; n < f.animations.size(); ++n) {
        const AnimationDef& a = f.animations[n];
        o << "    " << quoted(a.name) << ": {\"bones\": {\n";
        // Bones in order of first appearance. Timelines of one bone may lie apart in the list, and
        // gathering them keeps the bone's key from appearing twice in the object.
        std::vector<std::string> bones;
        for (const auto& t : a.timelines)
            if (std::find(bones.begin(), bones.end(), t.bone) == bones.end()) bones.push_back(t.bone);
        for (size_t b = 0; b < bones.size(); ++b) {
            o << "      " << quoted(bones[b]) << ": {";
            bool firstTimeline = true;
            for (const auto& t : a.timelines) {
                if (t.bone != bones[b]) continue;
                o << (firstTimeline ? "" : ", ") << quoted(t.kind) << ": [";
                firstTimeline = false;
                for (size_t i = 0; i < t.keys.size(); ++i) {
                    const KeyDef& key = t.keys[i];
                    o << (i ? ", " : "") << "{\"time\": " << num(key.time);
                    // Any kind other than "rotate" is written as an x, y pair; the kind itself is
                    // not checked.
                    if (t.kind == "rotate") o << ", \"value\": " << num(key.a) << "}";
                    else o << ", \"x\": " << num(key.a) << ", \"y\": " << num(key.b) << "}";
                }
                o << "]";
            }
            o << "}" << (b + 1 < bones.size() ? ",\n" : "\n");
        }
        o << "    }}" << (n + 1 < f.animations.size() ? ",\n" : "\n");
    }
    o << "  }\n}\n";
    return o.str();
}

}  // namespace

void writeFigure(const Figure& figure, const std::string& folder) {
    std::map<std::string, const Picture*> byName;
    for (const auto& p : figure.pictures)
        if (!byName.emplace(p.region, &p).second) throw std::runtime_error("picture twice: " + p.region);

    int pageHeight = 0;
    std::vector<Placed> placed = pack(figure.pictures, pageHeight);
    std::vector<uint8_t> page(size_t(kPageWidth) * size_t(pageHeight) * 4, 0);
    for (const auto& at : placed) paint(page, at);
    std::string png = folder + "/" + figure.name + ".png";
    if (!stbi_write_png(png.c_str(), kPageWidth, pageHeight, 4, page.data(), kPageWidth * 4))
        throw std::runtime_error("cannot write " + png);

    std::ostringstream atlas;
    atlas << "page: " << figure.name << ".png\nsize: " << kPageWidth << ", " << pageHeight << "\n";
    // Regions in the figure's own order, whatever the packing order.
    for (const auto& p : figure.pictures) {
        // Matches by address, and pack places every picture once, so the search cannot come up
        // empty.
        auto it = std::find_if(placed.begin(), placed.end(), [&](const Placed& q) { return q.picture == &p; });
        atlas << "region: " << p.region << "\n  xy: " << it->x << ", " << it->y << "\n  size: " << p.width << ", "
              << p.height << "\n";
    }
    writeFile(folder + "/" + figure.name + ".atlas", atlas.str());
    writeFile(folder + "/" + figure.name + ".json", json(figure, byName));
}

}  // namespace skeletons
