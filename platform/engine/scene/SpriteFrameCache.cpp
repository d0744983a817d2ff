/*
 * Reads texture-pack property lists and keeps their frames by name. Adding a list goes through the
 * same steps whether the sheet loads at once or in the background: resolve the key, parse the XML,
 * choose and load the sheet, then registerFrames. Two maps share the frames: one finds a frame by
 * name, the other remembers what each list registered, which both stops a second load and allows
 * removal by list. The XML helpers accept several key spellings and return empty values for absent
 * entries, so callers can chain them without checks.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/scene/TextureCache.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

constexpr const char* kTag = "SpriteFrameCache";

// The numbers of "{{x,y},{w,h}}", "{x,y}" and the like, in order.
std::vector<float> numbersIn(const char* text) {
    // Brackets, commas and spaces merely separate, so "{{2,4},{30,40}}" gives 2, 4, 30, 40. The
    // nesting is not checked; callers test how many numbers came back.
    std::vector<float> out;
    const char* p = text;
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // A lone sign or dot starts like a number but converts to nothing. Stepping over it
            // keeps the loop from standing still.
            if (end == p) {
                ++p;
                continue;
            }
            out.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

// A <dict>'s entries: each <key> followed by its value element.
struct DictEntry {
    std::string key;
    pugi::xml_node value;
};

std::vector<DictEntry> entriesOf(pugi::xml_node dict) {
    std::vector<DictEntry> out;
    for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element || std::strcmp(n.name(), "key") != 0) continue;
        // Text and comments may stand between a key and its value, so the search goes on to the
        // next element.
        pugi::xml_node value = n.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        // A last key with no value after it is dropped.
        if (!value) break;
        out.push_back({n.child_value(), value});
        // Continues after the value, so the value element itself is not looked at as a possible
        // key.
        n = value;
    }
    return out;
}

// The first entry matching either spelling wins. When none does, the result is a null node, whose
// child_value() is "" and which tests false.
pugi::xml_node valueFor(const std::vector<DictEntry>& entries, const char* key, const char* altKey = nullptr) {
    for (auto& e : entries)
        if (e.key == key || (altKey && e.key == altKey)) return e.value;
    return {};
}

// Property lists write booleans as empty elements, so the element's name is the value. Anything
// else is read as a number: <integer>1</integer> is true, and text that is not a number is false.
bool boolOf(pugi::xml_node v) {
    if (!v) return false;
    if (std::strcmp(v.name(), "true") == 0) return true;
    if (std::strcmp(v.name(), "false") == 0) return false;
    return std::atoi(v.child_value()) != 0;
}

float floatOf(pugi::xml_node v) { return v ? std::strtof(v.child_value(), nullptr) : 0.f; }

// Keeps the slash so a file name can be appended directly: "ui/menu.plist" gives "ui/", and
// "menu.plist" gives "".
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// One frame's dict in any of the list layouts; false when its rect cannot be read.
bool readFrame(pugi::xml_node dict, Rect& rect, bool& rotated, Vec2& offset, Size& original) {
    auto entries = entriesOf(dict);
    if (pugi::xml_node r = valueFor(entries, "frame", "textureRect")) {
        auto n = numbersIn(r.child_value());
        // Four numbers are the least that make a rect; with fewer the frame is refused, not
        // guessed.
        if (n.size() < 4) return false;
        rect = {n[0], n[1], n[2], n[3]};
        rotated = boolOf(valueFor(entries, "rotated", "textureRotated"));
        auto o = numbersIn(valueFor(entries, "offset", "spriteOffset").child_value());
        // Offset and original size are optional: without them the picture counts as centred and
        // untrimmed.
        offset = o.size() >= 2 ? Vec2{o[0], o[1]} : Vec2{};
        auto s = numbersIn(valueFor(entries, "sourceSize", "spriteSourceSize").child_value());
        original = s.size() >= 2 ? Size{s[0], s[1]} : rect.size;
        return true;
    }
    // The oldest layout: separate numbers.
    if (valueFor(entries, "x") && valueFor(entries, "width")) {
        // Only x and width decide that this layout is in use; other numbers that are absent read
        // as 0.
        rect = {floatOf(valueFor(entries, "x")), floatOf(valueFor(entries, "y")), floatOf(valueFor(entries, "width")),
                floatOf(valueFor(entries, "height"))};
        rotated = false;
        offset = {floatOf(valueFor(entries, "offsetX")), floatOf(valueFor(entries, "offsetY"))};
        original = {floatOf(valueFor(entries, "originalWidth")), floatOf(valueFor(entries, "originalHeight"))};
        // An original size that is absent or not positive falls back to the rect's own size, which
        // means untrimmed.
        if (original.width <= 0 || original.height <= 0) original = rect.size;
        return true;
    }
    return false;
}

// The sheet a list names in its metadata, or "" when it names none.
std::string textureFileNameOf(const pugi::xml_document& doc) {
    auto root = entriesOf(doc.child("plist").child("dict"));
    auto meta = entriesOf(valueFor(root, "metadata"));
    return valueFor(meta, "textureFileName").child_value();
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    // Never destroyed, like the texture cache its frames point into.
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return *cache;
}

// Lists are known by resolved path, so a lookup uses the same key that readList returned when the
// list was registered.
std::string SpriteFrameCache::keyFor(const std::string& plistPath) const {
    return FileUtils::instance().fullPathForFilename(plistPath);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    return addSpriteFramesWithFile(plistPath, "");
}

std::string SpriteFrameCache::readList(const std::string& plistPath, pugi::xml_document& doc) const {
    std::string key = keyFor(plistPath);
    auto& files = FileUtils::instance();
    if (!files.isFileExist(key)) {
        ENGINE_LOGW(kTag, "sprite sheet list missing: %s", key.c_str());
        return {};
    }
    // The key doubles as the success flag: callers take an empty string as failure and have no
    // separate result to test.
    return parseList(files.getStringFromFile(key), key, doc) ? key : std::string();
}

std::string SpriteFrameCache::sheetOf(const pugi::xml_document& doc, const std::string& plistPath,
                                      const std::string& texturePath) {
    if (!texturePath.empty()) return texturePath;
    std::string sheet = textureFileNameOf(doc);
    // The name in the metadata is relative to the list: "ui/menu.plist" naming "menu_hd.png" gives
    // "ui/menu_hd.png".
    if (!sheet.empty()) return folderOf(plistPath) + sheet;
    sheet = plistPath;
    auto dot = sheet.find_last_of('.');
    // Cuts the extension only when the last dot is in the file name itself. "ui/menu.plist"
    // becomes "ui/menu.png", while "ui.v2/menu" keeps its folder and becomes "ui.v2/menu.png".
    if (dot != std::string::npos && sheet.find('/', dot) == std::string::npos) sheet.erase(dot);
    return sheet + ".png";
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath, const std::string& texturePath) {
    // Checked before any reading, so asking again for a loaded list costs only the path lookup.
    if (framesOfFile_.count(keyFor(plistPath))) return true;
    pugi::xml_document doc;
    const std::string key = readList(plistPath, doc);
    if (key.empty()) return false;
    // The sheet is loaded before any frame is registered, so a failure here leaves both maps as
    // they were.
    Texture2DPtr texture = TextureCache::instance().addImage(sheetOf(doc, plistPath, texturePath));
    if (!texture) return false;  // the texture cache has logged the sheet
    registerFrames(doc, std::move(texture), key);
    return true;
}

void SpriteFrameCache::addSpriteFramesWithFileAsync(const std::string& plistPath, const std::string& texturePath,
                                                    std::function<void(bool)> done) {
    if (framesOfFile_.count(keyFor(plistPath))) {
        if (done) done(true);
        return;
    }
    // Held by shared pointer because the parsed document must outlive this call and cannot itself
    // be copied into the callback.
    auto doc = std::make_shared<pugi::xml_document>();
    std::string key = readList(plistPath, *doc);
    if (key.empty()) {
        if (done) done(false);
        return;
    }
    // Worked out before the callback is built, since that moves the document pointer away.
    const std::string sheet = sheetOf(*doc, plistPath, texturePath);
    TextureCache::instance().addImageAsync(
        sheet, [this, doc = std::move(doc), key = std::move(key), done = std::move(done)](Texture2DPtr texture) {
            // Loaded meanwhile (the same list asked for twice, or at once): registered once.
            const bool registered = framesOfFile_.count(key) != 0 || texture;
            // The list is looked up again because another request may have registered it while
            // this sheet was loading. The answer for done was taken above, before the texture
            // pointer is moved from here.
            if (!framesOfFile_.count(key) && texture) registerFrames(*doc, std::move(texture), key);
            if (done) done(registered);
        });
}

bool SpriteFrameCache::addSpriteFramesWithData(const std::string& plistText, Texture2DPtr texture,
                                               const std::string& key) {
    // The key is used exactly as given, with no path lookup, which is why the loaded check and the
    // removal also try the plain name.
    if (framesOfFile_.count(key)) return true;
    pugi::xml_document doc;
    if (!texture || !parseList(plistText, key, doc)) return false;
    registerFrames(doc, std::move(texture), key);
    return true;
}

bool SpriteFrameCache::parseList(const std::string& text, const std::string& key, pugi::xml_document& doc) const {
    pugi::xml_parse_result parsed = doc.load_string(text.c_str());
    // Well-formed XML is not enough: the <plist><dict> root is tested as well, because the later
    // steps read from it.
    if (!parsed || !doc.child("plist").child("dict")) {
        ENGINE_LOGW(kTag, "sprite sheet list cannot be read: %s (%s)", key.c_str(),
                    parsed ? "no <plist><dict>" : parsed.description());
        return false;
    }
    return true;
}

// Expects a document that parseList accepted and a texture that is not null. All frames made here
// share that one texture.
void SpriteFrameCache::registerFrames(const pugi::xml_document& doc, Texture2DPtr texture, const std::string& key) {
    pugi::xml_node framesDict = valueFor(entriesOf(doc.child("plist").child("dict")), "frames");
    std::vector<std::pair<std::string, SpriteFramePtr>> added;
    for (auto& entry : entriesOf(framesDict)) {
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size original;
        // One unreadable frame is logged and skipped, and the rest of the list still loads.
        if (!readFrame(entry.value, rect, rotated, offset, original)) {
            ENGINE_LOGW(kTag, "frame \"%s\" in %s has no rect", entry.key.c_str(), key.c_str());
            continue;
        }
        auto frame = SpriteFrame::create(texture, rect, rotated, offset, original, entry.key);
        // A name already taken now points to the new frame. Sprites showing the old one keep it
        // through their own pointer.
        frames_[entry.key] = frame;
        added.emplace_back(entry.key, std::move(frame));
    }
    // Recorded even when no frame could be read, so the list counts as loaded and is not parsed
    // again.
    framesOfFile_[key] = std::move(added);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plistPath) const {
    // The first test finds lists loaded from a file, the second those added from memory under a
    // plain key.
    return framesOfFile_.count(keyFor(plistPath)) != 0 || framesOfFile_.count(plistPath) != 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistPath) {
    auto it = framesOfFile_.find(keyFor(plistPath));
    if (it == framesOfFile_.end()) it = framesOfFile_.find(plistPath);
    if (it == framesOfFile_.end()) return;
    for (auto& [name, frame] : it->second) {
        auto f = frames_.find(name);
        // Compares the frame and not just the name. If lists A and B both registered "ok.png", B
        // last, then removing A finds B's frame under the name and leaves it there.
        if (f != frames_.end() && f->second == frame) frames_.erase(f);
    }
    framesOfFile_.erase(it);
}

// The frame is shared, so naming it is seen by its other holders; one that already has a name
// keeps it and is merely filed under this one too.
void SpriteFrameCache::addSpriteFrame(SpriteFramePtr frame, const std::string& name) {
    if (!frame || name.empty()) return;
    if (frame->getName().empty()) frame->setName(name);
    frames_[name] = std::move(frame);
}

SpriteFramePtr SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

SpriteFramePtr SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto frame = findSpriteFrame(name);
    if (!frame) ENGINE_LOGW(kTag, "sprite frame not found: %s", name.c_str());
    return frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

// Both maps are emptied together; if the list records stayed, a later add would take its list as
// loaded and register nothing. Frames still used by sprites live on through their shared pointers.
void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    framesOfFile_.clear();
}

}  // namespace engine
