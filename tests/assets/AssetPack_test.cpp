// Checks the demo asset pack the build generated into AH_ASSET_ROOT, as the engine will read it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>
#include <stb_image.h>
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>
#include <unzip.h>

namespace fs = std::filesystem;

namespace {

// Only read from here. Tests that run the generator write below AH_ASSET_SCRATCH, so the built
// pack stays as it was.
const fs::path kRoot = AH_ASSET_ROOT;

// A file that cannot be opened gives an empty vector and no error, so callers check existence or
// size before they use the bytes.
std::vector<unsigned char> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Frame {
    Rect rect;
    int sourceW = 0, sourceH = 0;
    // Starts as true so that a plist without a "rotated" key fails the test that wants it false.
    // The zero sizes above work the same way.
    bool rotated = true;
};

struct Plist {
    std::map<std::string, Frame> frames;
    int sheetW = 0, sheetH = 0;
    std::string textureFileName;
};

// Reads the property-list shape the sprite-frame cache expects: dict entries are key/value pairs.
Plist readPlist(const fs::path& path) {
    Plist out;
    pugi::xml_document doc;
    // A failed load is recorded but does not stop the function: ASSERT cannot be used where a
    // value is returned. The node lookups then yield null nodes, and the result stays empty.
    EXPECT_TRUE(doc.load_file(path.c_str())) << path;
    pugi::xml_node top = doc.child("plist").child("dict");
    // Keys and values are siblings, so stepping by the name "key" skips the values. Keys of nested
    // dicts are children and are not visited here.
    for (pugi::xml_node k = top.child("key"); k; k = k.next_sibling("key")) {
        // pugixml drops whitespace-only text by default, so the next sibling is the value element
        // and not the line break between them.
        pugi::xml_node v = k.next_sibling();
        if (std::string(k.text().get()) == "frames") {
            for (pugi::xml_node fk = v.child("key"); fk; fk = fk.next_sibling("key")) {
                Frame f;
                pugi::xml_node fd = fk.next_sibling("dict");
                for (pugi::xml_node a = fd.child("key"); a; a = a.next_sibling("key")) {
                    std::string name = a.text().get();
                    pugi::xml_node val = a.next_sibling();
                    if (name == "frame") {
                        // sscanf returns how many numbers it filled. "{{2,4},{1366,200}}" gives x
                        // 2, y 4, w 1366, h 200 and the count 4; a fraction or a missing part
                        // gives fewer.
                        EXPECT_EQ(std::sscanf(val.text().get(), "{{%d,%d},{%d,%d}}", &f.rect.x, &f.rect.y, &f.rect.w, &f.rect.h), 4);
                    } else if (name == "sourceSize") {
                        EXPECT_EQ(std::sscanf(val.text().get(), "{%d,%d}", &f.sourceW, &f.sourceH), 2);
                    } else if (name == "rotated") {
                        // A property list writes a boolean as an empty element, so the value is
                        // the element's name and not its text.
                        f.rotated = std::string(val.name()) == "true";
                    }
                }
                // A name listed twice overwrites its first entry, so duplicates cannot be seen in
                // the returned map.
                out.frames[fk.text().get()] = f;
            }
        } else if (std::string(k.text().get()) == "metadata") {
            for (pugi::xml_node a = v.child("key"); a; a = a.next_sibling("key")) {
                std::string name = a.text().get();
                pugi::xml_node val = a.next_sibling();
                if (name == "size") {
                    EXPECT_EQ(std::sscanf(val.text().get(), "{%d,%d}", &out.sheetW, &out.sheetH), 2);
                } else if (name == "textureFileName") {
                    out.textureFileName = val.text().get();
                }
            }
        }
    }
    return out;
}

const std::vector<std::string>& packNames() {
    static const std::vector<std::string> names = {"YomkapAsmaulHusna-0", "YomkapAsmaulHusna-1", "YomkapAsmaulHusna-2",
                                                   "YomkapAsmaulHusna-3", "YomkapAsmaulHusna-4", "YomkapAsmaulHusna-5"};
    return names;
}

// Every pack's plist, by pack name.
const std::map<std::string, Plist>& allPacks() {
    // Parsed once, on first use, and shared from then on. A parse failure is therefore reported by
    // whichever test asks first.
    static const std::map<std::string, Plist> packs = [] {
        std::map<std::string, Plist> m;
        for (const auto& n : packNames()) m[n] = readPlist(kRoot / "tpack" / (n + ".plist"));
        return m;
    }();
    return packs;
}

struct Sheet {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    // Counts the pixels that are at least partly visible. The rectangle has to lie inside the
    // sheet, since nothing is checked here.
    int alphaInside(const Rect& r) const {
        int count = 0;
        // Rows follow each other from the top, four bytes to a pixel with alpha last. In a sheet
        // 10 wide, pixel (2, 1) has its alpha at (1 * 10 + 2) * 4 + 3 = 51.
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) count += rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] > 0;
        return count;
    }
};

Sheet loadSheet(const std::string& pack) {
    Sheet s;
    int n = 0;
    std::string path = (kRoot / "tpack" / (pack + ".png")).string();
    // The last argument forces four channels whatever the file holds, which the index sums over
    // rgba depend on; n receives the file's own count.
    unsigned char* data = stbi_load(path.c_str(), &s.w, &s.h, &n, 4);
    // Leaves rgba empty, which is what callers test before they index into it.
    if (!data) return s;
    s.rgba.assign(data, data + static_cast<size_t>(s.w) * s.h * 4);
    stbi_image_free(data);
    return s;
}

TEST(AssetPackSheets, EveryPackHasAPlistAndASheetOfTheSizeItDeclares) {
    for (const auto& name : packNames()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(kRoot / "tpack" / (name + ".plist")));
        ASSERT_TRUE(fs::exists(kRoot / "tpack" / (name + ".png")));
        const Plist& p = allPacks().at(name);
        int w = 0, h = 0, n = 0;
        // Reads the size and channel count without decoding the pixels. n is the file's own
        // channel count, so a sheet saved without alpha fails below.
        ASSERT_TRUE(stbi_info((kRoot / "tpack" / (name + ".png")).c_str(), &w, &h, &n));
        EXPECT_EQ(p.sheetW, w);
        EXPECT_EQ(p.sheetH, h);
        EXPECT_EQ(n, 4) << "sheets are RGBA";
        EXPECT_LE(w, 2048);
        EXPECT_LE(h, 2048);
        EXPECT_EQ(p.textureFileName, name + ".png");
    }
}

TEST(AssetPackSheets, FramesLieInsideTheirSheetWithoutOverlapping) {
    for (const auto& [name, p] : allPacks()) {
        std::vector<std::pair<std::string, Rect>> rects;
        for (const auto& [frame, f] : p.frames) {
            SCOPED_TRACE(name + " " + frame);
            EXPECT_GT(f.rect.w, 0);
            EXPECT_GT(f.rect.h, 0);
            EXPECT_GE(f.rect.x, 0);
            EXPECT_GE(f.rect.y, 0);
            EXPECT_LE(f.rect.x + f.rect.w, p.sheetW);
            EXPECT_LE(f.rect.y + f.rect.h, p.sheetH);
            // The packed size equals the source size, so frames are stored untrimmed and need no
            // offset when drawn.
            EXPECT_EQ(f.sourceW, f.rect.w);
            EXPECT_EQ(f.sourceH, f.rect.h);
            EXPECT_FALSE(f.rotated);
            rects.emplace_back(frame, f.rect);
        }
        // Starting j after i compares each pair once and no frame with itself.
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const Rect &a = rects[i].second, &b = rects[j].second;
                // Two frames are apart when one ends at or before the start of the other along
                // either axis. Touching is allowed: x 0 with width 10 and x 10 gives 10 <= 10.
                bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
                EXPECT_TRUE(apart) << name << ": " << rects[i].first << " overlaps " << rects[j].first;
            }
    }
}

TEST(AssetPackSheets, TheNinetyNineNamesAreSplitOverPacksFourAndFive) {
    // Counted over all packs, because a name that also turned up in a third pack would go
    // unnoticed by the check on four and five alone.
    std::map<std::string, int> seen;
    for (const auto& [name, p] : allPacks())
        for (const auto& [frame, f] : p.frames) ++seen[frame];
    const auto& four = allPacks().at("YomkapAsmaulHusna-4").frames;
    const auto& five = allPacks().at("YomkapAsmaulHusna-5").frames;
    for (int n = 1; n <= 99; ++n) {
        std::string frame = std::to_string(n) + ".png";
        EXPECT_EQ(seen[frame], 1) << frame << " must be in exactly one pack";
        // The split is fixed: 50.png belongs to pack four and 51.png to pack five.
        EXPECT_EQ((n <= 50 ? four : five).count(frame), 1u) << frame;
    }
}

TEST(AssetPackSheets, NameFramesShowInkAndLeaveTheirEdgesClear) {
    for (const std::string pack : {"YomkapAsmaulHusna-4", "YomkapAsmaulHusna-5"}) {
        Sheet sheet = loadSheet(pack);
        ASSERT_FALSE(sheet.rgba.empty()) << pack;
        for (const auto& [frame, f] : allPacks().at(pack).frames) {
            SCOPED_TRACE(frame);
            // Set text covers a good part of the frame, and is fitted inside an 8 px margin.
            EXPECT_GT(sheet.alphaInside(f.rect), f.rect.w * f.rect.h / 50);
            // Looks at the outer 4 px of the top and then of the bottom, half the margin, so small
            // overshoots into it are tolerated.
            EXPECT_EQ(sheet.alphaInside({f.rect.x, f.rect.y, f.rect.w, 4}), 0);
            EXPECT_EQ(sheet.alphaInside({f.rect.x, f.rect.y + f.rect.h - 4, f.rect.w, 4}), 0);
        }
    }
}

TEST(AssetPackSheets, FirstPackHoldsTheLoadingScreenPictures) {
    const auto& frames = allPacks().at("YomkapAsmaulHusna-0").frames;
    for (const char* name : {"LoadingBarPanel.png", "LoadingBar.png", "Forground.png", "OrnamenPohon.png", "OrnamenSemak.png",
                             "SpriteKarakterCowok1.png", "SpriteKarakterCowok2.png", "SpriteKarakterCewek1.png",
                             "SpriteKarakterCewek2.png"})
        EXPECT_EQ(frames.count(name), 1u) << name;
    // Stops the test before at(), which would throw for a missing frame.
    ASSERT_EQ(frames.count("Forground.png"), 1u);
    EXPECT_EQ(frames.at("Forground.png").rect.w, 1366);
    EXPECT_EQ(frames.at("Forground.png").rect.h, 200);
}

TEST(AssetPackSheets, TheTwoPosesOfEachCharacterDiffer) {
    Sheet sheet = loadSheet("YomkapAsmaulHusna-0");
    ASSERT_FALSE(sheet.rgba.empty());
    const auto& frames = allPacks().at("YomkapAsmaulHusna-0").frames;
    for (const std::string who : {"Cowok", "Cewek"}) {
        const auto& a = frames.at("SpriteKarakter" + who + "1.png").rect;
        const auto& b = frames.at("SpriteKarakter" + who + "2.png").rect;
        // The poses are compared at equal offsets, with loops that run over the first one's size,
        // so unequal sizes would read pixels outside the second.
        ASSERT_EQ(a.w, b.w);
        ASSERT_EQ(a.h, b.h);
        int differing = 0;
        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w; ++x) {
                size_t ia = (static_cast<size_t>(a.y + y) * sheet.w + a.x + x) * 4 + 3;
                size_t ib = (static_cast<size_t>(b.y + y) * sheet.w + b.x + x) * 4 + 3;
                // Adds one when a pixel is visible in just one of the poses. Colours are not
                // compared, so a recoloured copy counts as no difference.
                differing += (sheet.rgba[ia] > 0) != (sheet.rgba[ib] > 0);
            }
        // More than the label's last digit: the silhouettes themselves differ.
        EXPECT_GT(differing, a.w * a.h / 20) << who;
    }
}

TEST(AssetPackImages, DirectPicturesHaveTheirSizesAndSdIsHalfOfHd) {
    int w = 0, h = 0, n = 0;
    ASSERT_TRUE(stbi_info((kRoot / "native_data/icon.png").c_str(), &w, &h, &n));
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 128);
    for (const char* name : {"GarisZoleb.png", "LogoZoleb.png", "TextZoleb.png", "TextStudio.png", "TextWeb.png", "TextSlogan.png"}) {
        SCOPED_TRACE(name);
        int hw = 0, hh = 0, sw = 0, sh = 0;
        ASSERT_TRUE(stbi_info((kRoot / "splash/hd_gfx" / name).c_str(), &hw, &hh, &n));
        ASSERT_TRUE(stbi_info((kRoot / "splash/sd_gfx" / name).c_str(), &sw, &sh, &n));
        // The division drops the remainder, so an HD picture 101 px wide needs an SD one of 50.
        EXPECT_EQ(sw, hw / 2);
        EXPECT_EQ(sh, hh / 2);
    }
}

// Length in seconds of an Ogg Vorbis file, or a negative number when it does not decode.
double oggSeconds(const fs::path& p) {
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_filename(p.c_str(), &error, nullptr);
    // The negative length lies below every minimum used in the tests, so a file that does not
    // decode fails the length check.
    if (!v) return -1;
    double s = stb_vorbis_stream_length_in_seconds(v);
    stb_vorbis_close(v);
    return s;
}

bool isOgg(const fs::path& p) {
    auto bytes = readAll(p);
    // The size test comes first so that taking four bytes cannot run past the end of a short or
    // missing file.
    return bytes.size() > 4 && std::string(bytes.begin(), bytes.begin() + 4) == "OggS";
}

TEST(AssetPackSounds, EveryNameHasASpokenVoice) {
    for (int n = 1; n <= 99; ++n) {
        // The number has no leading zeros: ah1.ogg to ah99.ogg.
        fs::path p = kRoot / "sfx" / ("ah" + std::to_string(n) + ".ogg");
        SCOPED_TRACE(p.string());
        ASSERT_TRUE(fs::exists(p));
        EXPECT_TRUE(isOgg(p));
        double s = oggSeconds(p);
        EXPECT_GT(s, 0.3);
        EXPECT_LT(s, 5.0);
    }
}

TEST(AssetPackSounds, EffectsAndVoicesHavePlausibleLengths) {
    struct Case {
        const char* path;
        double minSeconds, maxSeconds;
    };
    // Both limits are inclusive and leave room around the intended length, so small changes to a
    // sound do not break the test.
    const Case cases[] = {
        {"sfx/touch.ogg", 0.03, 0.1},        {"sfx/ui_dialog.ogg", 0.1, 0.25},
        {"splash/sfx/revivuzurez.ogg", 1.2, 1.8}, {"sfx/theme.ogg", 7.5, 8.5},
        {"sfx/voices_id/true1.ogg", 0.2, 3},  {"sfx/voices_id/true2.ogg", 0.2, 3},
        {"sfx/voices_id/true3.ogg", 0.2, 3},  {"sfx/voices_id/true4.ogg", 0.2, 3},
        {"sfx/voices_id/false.ogg", 0.2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(isOgg(kRoot / c.path));
        double s = oggSeconds(kRoot / c.path);
        EXPECT_GE(s, c.minSeconds);
        EXPECT_LE(s, c.maxSeconds);
    }
}

TEST(AssetPackFonts, InstalledFontsAreCopiedUnderTheAppsNames) {
    for (const char* path : {"fonts/Dimbo.ttf", "splash/fonts/glenbold.ttf"}) {
        SCOPED_TRACE(path);
        auto bytes = readAll(kRoot / path);
        // Also makes sure that the four bytes taken next exist, since a missing file reads as
        // empty.
        ASSERT_GT(bytes.size(), 1000u);
        std::string tag(bytes.begin(), bytes.begin() + 4);
        // The length 4 is given because the tag starts with a zero byte; built from the literal
        // alone, the string would be empty.
        EXPECT_TRUE(tag == std::string("\0\1\0\0", 4) || tag == "OTTO" || tag == "true") << "not a TrueType/OpenType file";
    }
}

struct ZipEntry {
    std::string name;
    std::vector<unsigned char> data;
};

// An archive that cannot be opened gives an empty list, so the caller's check on the number of
// entries reports it.
std::vector<ZipEntry> readZip(const fs::path& p) {
    std::vector<ZipEntry> out;
    unzFile zf = unzOpen(p.c_str());
    if (!zf) return out;
    // Moving past the last entry returns a code other than UNZ_OK, which ends the loop; a damaged
    // directory ends it in the same way.
    for (int rc = unzGoToFirstFile(zf); rc == UNZ_OK; rc = unzGoToNextFile(zf)) {
        char name[256];
        unz_file_info info;
        unzGetCurrentFileInfo(zf, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        ZipEntry e{name, std::vector<unsigned char>(info.uncompressed_size)};
        if (unzOpenCurrentFile(zf) == UNZ_OK) {
            // The buffer has the full unpacked size, so one call is enough. It returns the bytes
            // read or a negative error, and anything but the full count empties the entry.
            int got = unzReadCurrentFile(zf, e.data.data(), static_cast<unsigned>(e.data.size()));
            unzCloseCurrentFile(zf);
            if (got != static_cast<int>(e.data.size())) e.data.clear();
        }
        out.push_back(std::move(e));
    }
    unzClose(zf);
    return out;
}

TEST(AssetPackData, KeyFilesJoinIntoAZipWhoseFirstTwoEntriesHoldPrintableKeyBytes) {
    auto first = readAll(kRoot / "internal/data/aadt.zoleb");
    auto second = readAll(kRoot / "internal/data/abdt.zoleb");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    fs::create_directories(AH_ASSET_SCRATCH);
    // The inner block closes the stream, which flushes it before readZip opens the same file.
    fs::path joined = fs::path(AH_ASSET_SCRATCH) / "tbbt.zip";
    {
        std::ofstream out(joined, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(first.data()), static_cast<std::streamsize>(first.size()));
        out.write(reinterpret_cast<const char*>(second.data()), static_cast<std::streamsize>(second.size()));
    }
    auto entries = readZip(joined);
    ASSERT_GE(entries.size(), 2u);
    // These minimums match what ZolebUserData takes for its key: 100 bytes of the first entry and
    // 3 of the second. Shorter entries would switch the app to its fallback key.
    EXPECT_GE(entries[0].data.size(), 100u);
    EXPECT_GE(entries[1].data.size(), 3u);
    for (const auto& e : entries)
        for (unsigned char b : e.data) ASSERT_TRUE(b >= 33 && b <= 126) << e.name << " holds byte " << int(b);
}

TEST(AssetPackData, AppDataFileIsAFewKilobytes) {
    auto size = fs::file_size(kRoot / "internal/data/zoleb.app");
    EXPECT_GE(size, 1024u);
    EXPECT_LE(size, 64u * 1024u);
}

// The paths are quoted so that spaces survive the shell, and the generator's output is thrown
// away. Only zero or non-zero should be read from the result, as the rest is encoded by the
// platform.
int generate(const fs::path& manifest, const fs::path& out) {
    std::string cmd = std::string("\"") + AH_ASSET_GENERATOR + "\" --manifest \"" + manifest.string() + "\" --out \"" +
                      out.string() + "\" >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

// Keys are relative to root, so trees written to different folders can be compared with ==. Only
// regular files are listed; an empty folder does not show up.
std::map<std::string, std::vector<unsigned char>> tree(const fs::path& root) {
    std::map<std::string, std::vector<unsigned char>> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = readAll(e.path());
    return files;
}

TEST(AssetGenerator, WritesTheSameBytesOnEveryRun) {
    fs::path a = fs::path(AH_ASSET_SCRATCH) / "run-a", b = fs::path(AH_ASSET_SCRATCH) / "run-b";
    // Clears what an interrupted run may have left, so that stale files cannot enter the
    // comparison.
    fs::remove_all(a);
    fs::remove_all(b);
    ASSERT_EQ(generate(AH_ASSET_MANIFEST, a), 0);
    ASSERT_EQ(generate(AH_ASSET_MANIFEST, b), 0);
    auto ta = tree(a), tb = tree(b);
    // Two empty trees would be equal as well, so one file of each kind has to be there before the
    // comparison means anything.
    for (const char* path : {"tpack/YomkapAsmaulHusna-4.png", "sfx/ah99.ogg", "internal/data/abdt.zoleb", ".generated"})
        EXPECT_EQ(ta.count(path), 1u) << path;
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print the contents of whole files when
    // they differ.
    EXPECT_TRUE(ta == tb) << "two runs differ";
    // The build's pack shares its folder with CMake's own files for assets/; every generated file matches.
    for (const auto& [path, bytes] : ta) {
        fs::path built = kRoot / path;
        ASSERT_TRUE(fs::exists(built)) << path;
        EXPECT_TRUE(readAll(built) == bytes) << path << " differs from the build's pack";
    }
    EXPECT_FALSE(fs::exists(a.string() + ".work")) << "scratch files are removed";
    fs::remove_all(a);
    fs::remove_all(b);
}

TEST(AssetGenerator, RemovesWhatItWroteBeforeAndNothingElse) {
    fs::path dir = fs::path(AH_ASSET_SCRATCH) / "rerun", out = dir / "out";
    fs::remove_all(dir);
    fs::create_directories(out);
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the generator starts.
    std::ofstream(out / "keep.txt") << "not ours";
    std::ofstream(dir / "one.json") << R"({"images": {"old/a.png": {"size": [8, 8]}, "b.png": {"size": [8, 8]}}})";
    std::ofstream(dir / "two.json") << R"({"images": {"b.png": {"size": [8, 8]}}})";
    ASSERT_EQ(generate(dir / "one.json", out), 0);
    // Makes sure the first run wrote the file; otherwise its absence after the second run would
    // prove nothing.
    ASSERT_TRUE(fs::exists(out / "old/a.png"));
    // The second manifest drops old/a.png and keeps b.png. The same output folder is used, so the
    // generator has to tell its own earlier files from keep.txt.
    ASSERT_EQ(generate(dir / "two.json", out), 0);
    EXPECT_FALSE(fs::exists(out / "old/a.png"));
    EXPECT_FALSE(fs::exists(out / "old")) << "a folder the pack emptied goes too";
    EXPECT_TRUE(fs::exists(out / "b.png"));
    EXPECT_TRUE(fs::exists(out / "keep.txt"));
    fs::remove_all(dir);
}

TEST(AssetGenerator, RejectsManifestsItCannotHonour) {
    struct Case {
        const char* what;
        const char* json;
    };
    // Each manifest has one fault. In the height case, two frames 1500 wide cannot stand side by
    // side within 2048, and stacked they need 2 * 1100 = 2200.
    const Case cases[] = {
        {"a frame name in two packs",
         R"({"texturePacks": {"A": {"x.png": {"size": [10, 10]}}, "B": {"x.png": {"size": [10, 10]}}}})"},
        {"a sheet taller than 2048",
         R"({"texturePacks": {"A": {"a.png": {"size": [1500, 1100]}, "b.png": {"size": [1500, 1100]}}}})"},
        {"a frame wider than 2048", R"({"texturePacks": {"A": {"a.png": {"size": [2100, 10]}}}})"},
        {"a picture without a size", R"({"images": {"a.png": {"colour": "#ffffff"}}})"},
        {"a bad colour", R"({"images": {"a.png": {"size": [4, 4], "colour": "white"}}})"},
        {"an unknown sound kind", R"({"sounds": {"sfx/x": {"kind": "noise"}}})"},
        {"a name number out of range",
         R"({"settings": {"arabicNames": "names.txt"}, "texturePacks": {"A": {"100.png": {"kind": "arabic-name", "number": 100}}}})"},
        {"broken JSON", R"({"images": )"},
    };
    fs::path dir = fs::path(AH_ASSET_SCRATCH) / "bad";
    fs::create_directories(dir);
    {
        // The names file has to exist, so that the case with number 100 fails for its number and
        // not for a missing file. It holds a single name.
        std::ofstream names(dir / "names.txt");
        names << "one\n";
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path manifest = dir / "manifest.json";
        std::ofstream(manifest, std::ios::trunc) << c.json;
        EXPECT_NE(generate(manifest, dir / "out"), 0);
    }
    fs::remove_all(dir);
}

TEST(AssetGenerator, EmptyManifestGivesAnEmptyList) {
    fs::path dir = fs::path(AH_ASSET_SCRATCH) / "empty";
    fs::create_directories(dir);
    std::ofstream(dir / "manifest.json", std::ios::trunc) << "{}";
    ASSERT_EQ(generate(dir / "manifest.json", dir / "out"), 0);
    auto files = tree(dir / "out");
    // The list file is written even when there is nothing to generate. The ASSERT also protects
    // the use of begin() below.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.begin()->first, ".generated");
    EXPECT_TRUE(files.begin()->second.empty());
    fs::remove_all(dir);
}

}  // namespace

// Placed after the unnamed namespace has closed, but in the same translation unit, so generate and
// readPlist can still be called.
TEST(AssetGenerator, FragmentsBesideTheManifestAddToItsSections) {
    fs::path dir = fs::path(AH_ASSET_SCRATCH) / "fragments", out = dir / "out";
    fs::remove_all(dir);
    fs::create_directories(dir / "manifest.d");
    std::ofstream(dir / "manifest.json") << R"({"texturePacks": {"A": {"main.png": {"size": [8, 8]}}}})";
    // Covers both ways a fragment can add to the packs: a frame for A, which the main manifest
    // already has, and a new pack B.
    std::ofstream(dir / "manifest.d/b.json") << R"({"texturePacks": {"A": {"later.png": {"size": [8, 8]}}, "B": {"own.png": {"size": [8, 8]}}}})";
    std::ofstream(dir / "manifest.d/a.json") << R"({"images": {"pic/one.png": {"size": [4, 4]}}})";
    std::ofstream(dir / "manifest.d/notes.txt") << "not a fragment";
    ASSERT_EQ(generate(dir / "manifest.json", out), 0);
    // Reads the plist directly, because allPacks() is cached and covers only the built pack.
    Plist a = readPlist(out / "tpack/A.plist");
    EXPECT_EQ(a.frames.count("main.png"), 1u);
    EXPECT_EQ(a.frames.count("later.png"), 1u) << "a pack named again joins the first";
    EXPECT_EQ(readPlist(out / "tpack/B.plist").frames.count("own.png"), 1u);
    EXPECT_TRUE(fs::exists(out / "pic/one.png"));

    // Describes pic/one.png with 5 x 5 while a.json says 4 x 4, so neither size can be chosen and
    // the run has to fail.
    std::ofstream(dir / "manifest.d/c.json") << R"({"images": {"pic/one.png": {"size": [5, 5]}}})";
    EXPECT_NE(generate(dir / "manifest.json", out), 0) << "one file described two ways";
    // Replaces the conflicting fragment, so the settings section is now the only reason left for a
    // failure.
    std::ofstream(dir / "manifest.d/c.json", std::ios::trunc) << R"({"settings": {"voice": "en"}})";
    EXPECT_NE(generate(dir / "manifest.json", out), 0) << "settings stay in the main manifest";
    fs::remove_all(dir);
}

TEST(AssetGenerator, AFrameTwoFragmentsDescribeAlikeIsOneFrame) {
    fs::path dir = fs::path(AH_ASSET_SCRATCH) / "shared-frames", out = dir / "out";
    fs::remove_all(dir);
    fs::create_directories(dir / "manifest.d");
    std::ofstream(dir / "manifest.json") << R"({})";
    const char* shared = R"({"texturePacks": {"A": {"Back.png": {"size": [8, 8], "colour": "#102030"}}}})";
    std::ofstream(dir / "manifest.d/one.json") << shared;
    std::ofstream(dir / "manifest.d/two.json") << shared;
    ASSERT_EQ(generate(dir / "manifest.json", out), 0);
    std::stringstream plist;
    // The plist is searched as plain text because the map from readPlist would hide a second entry
    // of the same name.
    plist << std::ifstream(out / "tpack/A.plist").rdbuf();
    const std::string text = plist.str();
    const size_t first = text.find("<key>Back.png</key>");
    ASSERT_NE(first, std::string::npos);
    // The search resumes one character after the first match, so it finds only a further entry.
    EXPECT_EQ(text.find("<key>Back.png</key>", first + 1), std::string::npos) << "listed once";

    // one.json stays as it was, and only the colour differs now. Agreement on name and size alone
    // does not make two descriptions one frame.
    std::ofstream(dir / "manifest.d/two.json")
        << R"({"texturePacks": {"A": {"Back.png": {"size": [8, 8], "colour": "#ffffff"}}}})";
    EXPECT_NE(generate(dir / "manifest.json", out), 0) << "one name, two looks";
    // Back to the same look but under pack B, which shows that equal descriptions are merged only
    // within one pack.
    std::ofstream(dir / "manifest.d/two.json") << R"({"texturePacks": {"B": {"Back.png": {"size": [8, 8], "colour": "#102030"}}}})";
    EXPECT_NE(generate(dir / "manifest.json", out), 0) << "one name in two packs";
    fs::remove_all(dir);
}
