/*
 * Turns atlas text into pages and regions. readText goes through the lines once, collecting pages
 * and half-read regions, then gets each page's picture and settles its size, and last checks the
 * regions against those sizes and works out their texture coordinates. That order matters, as a
 * region can be checked only once its page's size is known. createFromFile and createFromText take
 * the same path with pictures from the texture cache. A bad line, page or region gives up the
 * whole atlas with a log line, while a missing picture alone does not.
 */
#include "skeleton/Atlas.h"

#include <charconv>
#include <cstdint>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/scene/TextureCache.h"
#include "engine/storage/FileUtils.h"

namespace skeleton {

namespace {
constexpr const char* kTag = "skeleton";

// Strips blanks, tabs and the carriage return that getline leaves on files with Windows line ends;
// blanks alone give "".
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// One whole decimal int, surrounding blanks allowed; false when out of range.
bool readInt(const std::string& text, int& out) {
    const std::string t = trim(text);
    // from_chars takes a minus sign but no plus, so one leading plus is skipped by hand; a lone
    // "+" is left in and fails.
    const char* first = t.c_str() + (t.size() > 1 && t[0] == '+' ? 1 : 0);
    const char* last = t.c_str() + t.size();
    auto [end, error] = std::from_chars(first, last, out);
    // Having to reach last makes it a whole number: "12px" stops at the p and is refused.
    return error == std::errc() && end == last && first != last;
}

// "12, 34" or "12,34".
bool readPair(const std::string& text, int& a, int& b) {
    // Splits at the first comma; in "1,2,3" the second part is "2,3", which readInt refuses.
    const size_t comma = text.find(',');
    return comma != std::string::npos && readInt(text.substr(0, comma), a) && readInt(text.substr(comma + 1), b);
}

// A region as read so far. It holds its page's index, not a pointer, as pages_ may still grow and
// move its elements. The -1 values mark a missing xy or size, which the last loop of readText
// refuses.
struct PendingRegion {
    std::string name;
    size_t page = 0;
    int x = -1, y = -1, width = -1, height = -1;
};

// Pages of the main-thread loads: the cache reads each file once for every atlas that names it.
engine::Texture2DPtr fromTextureCache(const std::string& path) {
    return engine::TextureCache::instance().addImage(path);
}
}  // namespace

AtlasPtr Atlas::createFromFile(const std::string& path) { return readFile(path, fromTextureCache); }

AtlasPtr Atlas::createFromText(const std::string& text, const std::string& folder) {
    return readText(text, folder, fromTextureCache);
}

std::shared_ptr<Atlas> Atlas::readFile(const std::string& path, const PagePictures& pictures) {
    auto& files = engine::FileUtils::instance();
    if (!files.isFileExist(path)) {
        ENGINE_LOGE(kTag, "atlas %s not found", path.c_str());
        return nullptr;
    }
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    return readText(files.getStringFromFile(path), folder, pictures);
}

std::shared_ptr<Atlas> Atlas::readText(const std::string& text, const std::string& folder,
                                       const PagePictures& pictures) {
    std::shared_ptr<Atlas> atlas(new Atlas());
    std::vector<PendingRegion> pending;
    std::istringstream in(text);
    int lineNumber = 0;
    bool inRegion = false;  // the lines after "region:" describe it; after "page:", the page
    auto fail = [&](const char* why) {
        ENGINE_LOGE(kTag, "atlas line %d: %s", lineNumber, why);
        return nullptr;
    };
    for (std::string raw; std::getline(in, raw);) {
        ++lineNumber;
        // "#" starts a comment, to the end of the line.
        std::string line = trim(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;
        // The first colon splits the line, so a value may hold more of them.
        size_t colon = line.find(':');
        if (colon == std::string::npos) return fail("expected \"key: value\"");
        std::string key = trim(line.substr(0, colon));
        std::string value = trim(line.substr(colon + 1));
        if (key == "page") {
            if (value.empty()) return fail("page without a file name");
            atlas->pages_.push_back({value, 0, 0, nullptr});
            inRegion = false;
        } else if (key == "region") {
            if (atlas->pages_.empty()) return fail("region before any page");
            if (value.empty()) return fail("region without a name");
            pending.push_back({value, atlas->pages_.size() - 1});
            inRegion = true;
        } else if (key == "size" && inRegion) {
            if (!readPair(value, pending.back().width, pending.back().height)) return fail("bad region size");
        } else if (key == "size") {
            if (atlas->pages_.empty()) return fail("size before any page");
            if (!readPair(value, atlas->pages_.back().width, atlas->pages_.back().height)) return fail("bad page size");
        } else if (key == "xy") {
            if (!inRegion) return fail("xy outside a region");
            if (!readPair(value, pending.back().x, pending.back().y)) return fail("bad xy");
        } else {
            return fail("unknown key");
        }
    }
    for (auto& page : atlas->pages_) {
        page.texture = pictures ? pictures(folder + page.file) : nullptr;
        // A size line in the atlas wins over the picture's own size. A page with neither fails
        // just below.
        if (page.texture && page.width == 0 && page.height == 0) {
            page.width = page.texture->getPixelsWide();
            page.height = page.texture->getPixelsHigh();
        }
        if (page.width <= 0 || page.height <= 0) {
            ENGINE_LOGE(kTag, "atlas page %s has no size", page.file.c_str());
            return nullptr;
        }
    }
    atlas->regions_.reserve(pending.size());
    for (const auto& p : pending) {
        if (p.x < 0 || p.y < 0 || p.width <= 0 || p.height <= 0) {
            ENGINE_LOGE(kTag, "atlas region %s needs xy and size", p.name.c_str());
            return nullptr;
        }
        const AtlasPage& page = atlas->pages_[p.page];
        // Wide sums: coordinates near the int range would overflow.
        if (std::int64_t{p.x} + p.width > page.width || std::int64_t{p.y} + p.height > page.height) {
            ENGINE_LOGE(kTag, "atlas region %s lies outside its page", p.name.c_str());
            return nullptr;
        }
        AtlasRegion r;
        r.name = p.name;
        // pages_ no longer grows at this point, so the address of its element holds.
        r.page = &page;
        r.x = p.x;
        r.y = p.y;
        r.width = p.width;
        r.height = p.height;
        // On a 256 x 128 page, xy 64,32 with size 32,16 gives u 0.25, v 0.25, u2 0.375, v2 0.375.
        r.u = float(p.x) / float(page.width);
        r.v = float(p.y) / float(page.height);
        // The int sum cannot overflow here: the check above has kept it within the page.
        r.u2 = float(double(p.x + p.width) / page.width);
        r.v2 = float(double(p.y + p.height) / page.height);
        atlas->regions_.push_back(std::move(r));
    }
    return atlas;
}

void Atlas::adoptPageTextures() {
    auto& cache = engine::TextureCache::instance();
    // Only the textures are exchanged; the pages stay in place, so the regions' page pointers
    // hold.
    for (auto& page : pages_) page.texture = cache.adoptImage(std::move(page.texture));
}

const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    // Reading does not refuse a repeated name; the first one in file order wins.
    for (const auto& r : regions_)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace skeleton
