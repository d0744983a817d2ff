/*
 * Reads the main manifest and the fragments beside it into one Manifest, checking structure and
 * types on the way. loadManifest parses a file into a document and gives it to addSections, which
 * adds to the shared Manifest section by section. The small readers at the top fetch one value and
 * stop the load through fail when it has the wrong type. Settings have to be in place before
 * pictures and sounds are read, because those take defaults from them.
 */
#include "Manifest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <rapidjson/document.h>

#include "engine/base/Json.h"

namespace assets {

namespace {
using Value = rapidjson::Value;

// Marked noreturn because the callers rely on it: they go on to use the value they have just
// checked, without a return or else of their own.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw std::runtime_error("manifest: " + where + ": " + what);
}

// For required arrays and lists, whose type the caller checks. The reference points into the
// document, so it must not outlive it. obj has to be a JSON object already, as FindMember expects
// one.
const Value& member(const Value& obj, const char* key, const std::string& where) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) fail(where, std::string("missing \"") + key + "\"");
    return it->value;
}

// The default stands in for an absent key and nothing else: a key that is present with another
// type, null included, stops the load. With required set, def is not used.
std::string str(const Value& obj, const char* key, const std::string& where, const std::string& def = {}, bool required = false) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) {
        if (required) fail(where, std::string("missing \"") + key + "\"");
        return def;
    }
    if (!it->value.IsString()) fail(where, std::string("\"") + key + "\" must be a string");
    return it->value.GetString();
}

// Follows the same rules as str. Integers and fractions are both accepted, and callers that need
// an int cast the result, so 1.9 would become 1.
double num(const Value& obj, const char* key, const std::string& where, double def, bool required = false) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) {
        if (required) fail(where, std::string("missing \"") + key + "\"");
        return def;
    }
    if (!it->value.IsNumber()) fail(where, std::string("\"") + key + "\" must be a number");
    return it->value.GetDouble();
}

std::array<int, 2> size2(const Value& v, const std::string& where) {
    // The order of the tests matters: the elements may be looked at once v is known to be an array
    // of two. IsInt also turns down numbers written with a fraction, such as 64.0.
    if (!v.IsArray() || v.Size() != 2 || !v[0].IsInt() || !v[1].IsInt() || v[0].GetInt() <= 0 || v[1].GetInt() <= 0)
        fail(where, "\"size\" must be [width, height] in positive pixels");
    return {v[0].GetInt(), v[1].GetInt()};
}

// A single string is taken as a list of one, so "a" and ["a"] give the same result. An empty list
// passes and gives an empty vector.
std::vector<std::string> strings(const Value& v, const std::string& where) {
    std::vector<std::string> out;
    if (v.IsString()) {
        out.emplace_back(v.GetString());
        return out;
    }
    if (!v.IsArray()) fail(where, "expected a string or a list of strings");
    for (const auto& s : v.GetArray()) {
        if (!s.IsString()) fail(where, "expected a list of strings");
        out.emplace_back(s.GetString());
    }
    return out;
}

// Reads one frame or image entry. m must already hold the settings, since an arabic-name entry
// takes its size and colour from there and its number is checked against the names loaded so far.
// The colour text is stored as it is; parseColour judges it at painting time.
PictureDescription picture(const std::string& name, const Value& v, const Manifest& m, const std::string& where) {
    if (!v.IsObject()) fail(where, "entry must be an object");
    PictureDescription p;
    p.name = name;
    p.kind = str(v, "kind", where, "label");
    p.label = str(v, "label", where);
    p.pose = static_cast<int>(num(v, "pose", where, 1));
    if (p.kind == "arabic-name") {
        p.number = static_cast<int>(num(v, "number", where, 0, true));
        // Numbers count from 1, so with 99 names 1 and 99 pass while 0 and 100 fail. With no names
        // loaded, no number passes.
        if (p.number < 1 || p.number > static_cast<int>(m.arabicNames.size()))
            fail(where, "\"number\" out of range 1.." + std::to_string(m.arabicNames.size()));
        p.size = m.arabicFrameSize;
        p.colour = m.arabicColour;
    } else if (p.kind != "label" && p.kind != "ground" && p.kind != "tree" && p.kind != "bush" && p.kind != "figure") {
        fail(where, "unknown kind \"" + p.kind + "\"");
    }
    // An arabic-name entry already has the frame size from the settings, which an explicit size
    // replaces. The other kinds have no default and must give one.
    if (auto it = v.FindMember("size"); it != v.MemberEnd()) p.size = size2(it->value, where);
    else if (p.kind != "arabic-name") fail(where, "missing \"size\"");
    // p.colour is passed as the default, so an absent key keeps the colour from the settings or
    // the struct.
    p.colour = str(v, "colour", where, p.colour);
    return p;
}

// Binary mode keeps line ends as they are on disk, so text read line by line may still carry a
// carriage return.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

rapidjson::Document parseFile(const std::string& path) {
    std::string text = readFile(path);
    rapidjson::Document doc;
    std::string error;
    // The path serves as the place in the message here, since no entry is known yet.
    if (!engine::parseJson(text, doc, &error)) fail(path, error);
    if (!doc.IsObject()) fail(path, "top level must be an object");
    return doc;
}

// Adds one file's sections to m. Frames of a pack named again join that pack.
void addSections(Manifest& m, const rapidjson::Document& doc) {
    // Has to stay the first section handled: picture and the sound entries below read the values
    // set here.
    if (auto it = doc.FindMember("settings"); it != doc.MemberEnd()) {
        const Value& s = it->value;
        if (auto f = s.FindMember("labelFont"); f != s.MemberEnd()) m.labelFont = strings(f->value, "settings.labelFont");
        // The present value is passed as the default, so a key left out keeps what the Manifest
        // struct starts with.
        m.arabicFont = str(s, "arabicFont", "settings", m.arabicFont);
        m.arabicColour = str(s, "arabicColour", "settings", m.arabicColour);
        m.voice = str(s, "voice", "settings", m.voice);
        if (auto f = s.FindMember("arabicFrameSize"); f != s.MemberEnd()) m.arabicFrameSize = size2(f->value, "settings.arabicFrameSize");
        std::string names = str(s, "arabicNames", "settings");
        if (!names.empty()) {
            // The file is looked up relative to m.folder, which loadManifest sets before it calls
            // this function.
            std::istringstream lines(readFile((std::filesystem::path(m.folder) / names).string()));
            // Trailing spaces and carriage returns are cut and lines left empty are skipped
            // without using up a number. The lines "A", "", "B" make B name 2.
            for (std::string line; std::getline(lines, line);) {
                while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
                if (!line.empty()) m.arabicNames.push_back(line);
            }
        }
    }

    if (auto it = doc.FindMember("texturePacks"); it != doc.MemberEnd()) {
        if (!it->value.IsObject()) fail("texturePacks", "must be an object");
        for (const auto& pack : it->value.GetObject()) {
            std::string name = pack.name.GetString();
            if (!pack.value.IsObject()) fail("texturePacks." + name, "must be an object of frames");
            auto tp = std::find_if(m.texturePacks.begin(), m.texturePacks.end(),
                                   [&](const TexturePackSpec& p) { return p.name == name; });
            // insert may move the vector's storage, so tp is taken anew from its result instead of
            // being kept from the search.
            if (tp == m.texturePacks.end()) tp = m.texturePacks.insert(m.texturePacks.end(), TexturePackSpec{name, {}});
            for (const auto& frame : pack.value.GetObject()) {
                std::string fname = frame.name.GetString();
                std::string where = "texturePacks." + name + "." + fname;
                PictureDescription described = picture(fname, frame.value, m, where);
                // Screens that share a frame each name it in their own fragment; it is one frame as long
                // as they describe it alike.
                auto same = std::find_if(tp->frames.begin(), tp->frames.end(),
                                         [&](const PictureDescription& f) { return f.name == fname; });
                // A new name goes to the end, which keeps the frames in the order they were first
                // met. A repeat must match in every field after defaults are filled in, so leaving
                // out the colour equals writing the default colour.
                if (same == tp->frames.end())
                    tp->frames.push_back(std::move(described));
                else if (!(*same == described))
                    fail(where, "described differently in another file");
            }
        }
    }

    if (auto it = doc.FindMember("images"); it != doc.MemberEnd()) {
        if (!it->value.IsObject()) fail("images", "must be an object");
        for (const auto& img : it->value.GetObject()) {
            std::string p = img.name.GetString();
            // The key is both the output path and the name, from which a caption is later derived
            // when no label is given.
            PictureDescription described = picture(p, img.value, m, "images." + p);
            // One output file: fragments may share it only by describing it alike.
            auto same = std::find_if(m.images.begin(), m.images.end(), [&](const PictureDescription& i) { return i.name == p; });
            if (same == m.images.end())
                m.images.push_back(std::move(described));
            else if (!(*same == described))
                fail("images." + p, "described differently in another file");
        }
    }

    if (auto it = doc.FindMember("sounds"); it != doc.MemberEnd()) {
        if (!it->value.IsObject()) fail("sounds", "must be an object");
        for (const auto& snd : it->value.GetObject()) {
            // Entries are appended as they come, without the comparison by name that images get.
            // Fields that belong to another kind are not looked at.
            SoundSpec s;
            s.path = snd.name.GetString();
            std::string where = "sounds." + s.path;
            if (!snd.value.IsObject()) fail(where, "entry must be an object");
            const Value& v = snd.value;
            s.kind = str(v, "kind", where, {}, true);
            if (s.kind == "voice") {
                s.text = str(v, "text", where, {}, true);
                // A voice entry without its own voice takes the one from the settings.
                s.voice = str(v, "voice", where, m.voice);
                s.speed = static_cast<int>(num(v, "speed", where, 0));
            } else if (s.kind == "tone") {
                s.frequency = num(v, "frequency", where, 0, true);
                s.length = num(v, "length", where, 0, true);
            } else if (s.kind == "jingle") {
                s.length = num(v, "length", where, 1.5);
                const Value& notes = member(v, "notes", where);
                if (!notes.IsArray() || notes.Empty()) fail(where, "\"notes\" must be a list of frequencies");
                for (const auto& n : notes.GetArray()) {
                    if (!n.IsNumber()) fail(where, "\"notes\" must be a list of frequencies");
                    s.notes.push_back(n.GetDouble());
                }
            } else if (s.kind == "theme") {
                s.length = num(v, "length", where, 8);
            } else {
                fail(where, "unknown kind \"" + s.kind + "\"");
            }
            // Placed after the branches so that one test covers tone, jingle and theme. Voice
            // entries are left out because their length stays 0.
            if (s.kind != "voice" && s.length <= 0) fail(where, "\"length\" must be positive");
            m.sounds.push_back(std::move(s));
        }
    }

    if (auto it = doc.FindMember("fonts"); it != doc.MemberEnd()) {
        if (!it->value.IsObject()) fail("fonts", "must be an object");
        for (const auto& f : it->value.GetObject()) {
            std::string p = f.name.GetString();
            // The order of the candidates is kept, as it decides which font is preferred.
            m.fonts.push_back({p, strings(f.value, "fonts." + p)});
        }
    }

    if (auto it = doc.FindMember("data"); it != doc.MemberEnd()) {
        if (!it->value.IsArray()) fail("data", "must be a list");
        // Data entries have no key to name them, so messages use the position, such as data[0].
        // The count starts again with each document.
        int index = 0;
        for (const auto& v : it->value.GetArray()) {
            std::string where = "data[" + std::to_string(index++) + "]";
            if (!v.IsObject()) fail(where, "entry must be an object");
            DataSpec d;
            d.kind = str(v, "kind", where, {}, true);
            if (d.kind == "bytes") {
                d.path = str(v, "path", where, {}, true);
                d.size = static_cast<int>(num(v, "size", where, 0, true));
                d.seed = static_cast<unsigned>(num(v, "seed", where, 0));
            } else if (d.kind == "split-zip") {
                d.parts = strings(member(v, "parts", where), where + ".parts");
                // strings also accepts a lone string, which ends up here as one part and is
                // refused. writeSplitZip takes exactly two paths.
                if (d.parts.size() != 2) fail(where, "\"parts\" must name two files");
                const Value& entries = member(v, "entries", where);
                if (!entries.IsArray() || entries.Empty()) fail(where, "\"entries\" must be a non-empty list");
                for (const auto& e : entries.GetArray()) {
                    if (!e.IsObject()) fail(where, "entries must be objects");
                    // The braces fill ZipEntrySpec by position, so the order must stay name, size,
                    // seed.
                    d.entries.push_back({str(e, "name", where, {}, true), static_cast<int>(num(e, "size", where, 0, true)),
                                         static_cast<unsigned>(num(e, "seed", where, 0))});
                }
            } else {
                fail(where, "unknown kind \"" + d.kind + "\"");
            }
            m.data.push_back(std::move(d));
        }
    }

    // Both sections copy files as they are: skeleton sources, and the rest (web pages and their pictures).
    for (const char* section : {"skeletons", "files"}) {
        auto it = doc.FindMember(section);
        if (it == doc.MemberEnd()) continue;
        if (!it->value.IsObject()) fail(section, "must be an object");
        for (const auto& f : it->value.GetObject()) {
            std::string p = f.name.GetString();
            if (!f.value.IsString()) fail(std::string(section) + "." + p, "must name a source file");
            // The key is the output path and the value is the source, in the order of the fields
            // of CopySpec.
            m.copies.push_back({p, f.value.GetString()});
        }
    }
}
}  // namespace

// Loads the main file first and the fragments after it, all into one Manifest. An error in one of
// them ends the load with an exception, so a caller never gets a partly filled result.
Manifest loadManifest(const std::string& path) {
    Manifest m;
    // Set before addSections, which needs it to find the names file. For a bare file name the
    // folder is empty and paths resolve against the working directory.
    m.folder = std::filesystem::path(path).parent_path().string();
    addSections(m, parseFile(path));
    // Each screen keeps its assets in a fragment of its own, so they do not all meet in one file.
    std::filesystem::path fragments = std::filesystem::path(m.folder) / "manifest.d";
    std::vector<std::filesystem::path> files;
    // The folder of fragments is optional; without it the main manifest stands alone.
    if (std::filesystem::is_directory(fragments))
        for (const auto& e : std::filesystem::directory_iterator(fragments))
            if (e.path().extension() == ".json") files.push_back(e.path());
    // directory_iterator gives no fixed order. Sorting keeps the order of packs, frames and the
    // other lists the same from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        rapidjson::Document doc = parseFile(f.string());
        // Settings in a fragment would change the defaults for the files sorted after it but not
        // for those before it.
        if (doc.HasMember("settings")) fail(f.string(), "settings belong in the main manifest");
        addSections(m, doc);
    }
    return m;
}

}  // namespace assets
