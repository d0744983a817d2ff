// asset_generator: reads assets/manifest.json and writes the demo asset pack.
//   asset_generator --manifest FILE --out DIR [--jobs N] [--stamp FILE]
// The output folder may hold other files (CMake keeps its own files for assets/ in the same build
// folder), so only what the previous run listed in DIR/.generated is removed before writing; scratch
// files go to DIR.work beside it and are removed at the end.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "DataFiles.h"
#include "Image.h"
#include "Manifest.h"
#include "Painter.h"
#include "Process.h"
#include "Sound.h"
#include "TexturePack.h"
#include "TextRenderer.h"

namespace fs = std::filesystem;
using namespace assets;

namespace {

// An empty stamp means no stamp file is written; jobs of 0 is replaced by the processor count in
// parseArgs.
struct Options {
    std::string manifest, out, stamp;
    unsigned jobs = 0;
};

Options parseArgs(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument and moves i past it, so the loop does not read the value as
        // an option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error("missing value for " + a);
            return argv[++i];
        };
        if (a == "--manifest") o.manifest = value();
        else if (a == "--out") o.out = value();
        else if (a == "--stamp") o.stamp = value();
        else if (a == "--jobs") o.jobs = static_cast<unsigned>(std::stoul(value()));
        else throw std::runtime_error("unknown argument " + a);
    }
    if (o.manifest.empty() || o.out.empty())
        throw std::runtime_error("usage: asset_generator --manifest FILE --out DIR [--jobs N] [--stamp FILE]");
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1.
    if (o.jobs == 0) o.jobs = std::max(1u, std::thread::hardware_concurrency());
    return o;
}

// The order of candidates is the order of preference.
std::string firstExisting(const std::vector<std::string>& candidates, const std::string& what) {
    for (const auto& c : candidates)
        if (fs::exists(c)) return c;
    throw std::runtime_error("none of the font files for " + what + " is installed");
}

// Flattens a pack path into one file name, so scratch files need no subfolders: "sfx/ok a" becomes
// "sfx_ok_a".
std::string slug(const std::string& path) {
    std::string s = path;
    for (char& c : s)
        if (c == '/' || c == ' ') c = '_';
    return s;
}

// Holds the manifest and the state the worker threads share during one run. Tasks read m_, which
// does not change while they run, and write either their own slot in frames_ or their own files.
// The set of written paths is shared by all of them and is changed under its mutex.
class Generator {
public:
    Generator(Manifest m, Options o) : m_(std::move(m)), o_(std::move(o)) {
        // Trailing slashes are dropped so that adding ".work" names a sibling: "/b/pack/" gives
        // "/b/pack.work", not a folder inside the pack. removePreviousOutputs also compares path
        // lengths against this form.
        root_ = fs::absolute(o_.out).lexically_normal().string();
        while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
        work_ = root_ + ".work";
    }

    void run() {
        // Checked before anything is deleted, so a manifest with duplicate frame names leaves the
        // previous pack in place.
        checkUnique();
        removePreviousOutputs();
        // An earlier run that failed may have left its scratch folder behind.
        fs::remove_all(work_);
        fs::create_directories(root_);
        fs::create_directories(work_);

        // Stage 1: every frame, picture, sound and file on its own task; the slow ones are the
        // external tools, so the pool is as wide as the machine.
        std::vector<std::function<void()>> tasks;
        // Every slot exists before the first task starts. The tasks then assign to separate
        // elements, and no vector grows under them, so frames_ needs no lock.
        frames_.resize(m_.texturePacks.size());
        for (size_t p = 0; p < m_.texturePacks.size(); ++p) {
            frames_[p].resize(m_.texturePacks[p].frames.size());
            for (size_t f = 0; f < m_.texturePacks[p].frames.size(); ++f)
                tasks.emplace_back([this, p, f] { frames_[p][f] = render(m_.texturePacks[p].frames[f]); });
        }
        // The tasks keep references to elements of m_, which stay valid because runParallel
        // returns only after the tasks have ended.
        for (const auto& img : m_.images)
            tasks.emplace_back([this, &img] {
                Image pic = render(img);
                pic.savePng(output(img.name));
            });
        for (const auto& s : m_.sounds) tasks.emplace_back([this, &s] { makeSound(s); });
        for (const auto& f : m_.fonts)
            tasks.emplace_back([this, &f] {
                fs::copy_file(firstExisting(f.candidates, f.path), output(f.path), fs::copy_options::overwrite_existing);
            });
        for (const auto& c : m_.copies)
            tasks.emplace_back([this, &c] {
                fs::copy_file(fs::path(m_.folder) / c.source, output(c.path), fs::copy_options::overwrite_existing);
            });
        for (size_t i = 0; i < m_.data.size(); ++i)
            tasks.emplace_back([this, i] {
                const DataSpec& d = m_.data[i];
                // Any kind other than "bytes" is a zip split over two parts, so such an entry
                // needs two paths. The index in the scratch name keeps entries apart.
                if (d.kind == "bytes") writeBytes(output(d.path), seededBytes(static_cast<size_t>(d.size), d.seed, false));
                else writeSplitZip(d, output(d.parts[0]), output(d.parts[1]), work_ + "/data" + std::to_string(i) + ".zip");
            });
        // Waiting here is what lets stage 2 read the frames: a sheet cannot be laid out until the
        // sizes of all its frames are known.
        runParallel(std::move(tasks), o_.jobs);

        // Stage 2: one task per sheet.
        std::vector<std::function<void()>> sheets;
        for (size_t p = 0; p < m_.texturePacks.size(); ++p) sheets.emplace_back([this, p] { writePack(p); });
        runParallel(std::move(sheets), o_.jobs);

        fs::remove_all(work_);

        // Written after both stages have succeeded and written_ is complete.
        std::ofstream list(fs::path(root_) / kListName, std::ios::binary | std::ios::trunc);
        for (const auto& f : written_) list << f << "\n";  // std::set: sorted, so the list is stable too
        if (!list) throw std::runtime_error("cannot write the list of generated files");
    }

private:
    static constexpr const char* kListName = ".generated";

    // Must run before new files are written, while the list still describes the previous run. A
    // first run has no list, and the loop then reads nothing.
    void removePreviousOutputs() const {
        std::ifstream list(fs::path(root_) / kListName);
        for (std::string line; std::getline(list, line);) {
            // An empty line would name the root itself.
            if (line.empty() || line.find("..") != std::string::npos) continue;
            fs::path p = fs::path(root_) / line;
            // A listed file that is already gone is not an error.
            fs::remove(p);
            // Drop folders the pack emptied, never the root itself.
            for (fs::path d = p.parent_path(); d.string().size() > root_.size() && fs::is_directory(d) && fs::is_empty(d);
                 d = d.parent_path())
                fs::remove(d);
        }
        fs::remove(fs::path(root_) / kListName);
    }

    // Frame names are global in the engine's sprite-frame cache, so a name may appear in one pack only.
    void checkUnique() const {
        std::map<std::string, std::string> seen;
        for (const auto& pack : m_.texturePacks)
            for (const auto& f : pack.frames) {
                // emplace keeps the first entry when the name is known, so the message can name
                // its pack. A name repeated within one pack is refused as well.
                auto [it, fresh] = seen.emplace(f.name, pack.name);
                if (!fresh) throw std::runtime_error("frame " + f.name + " is in both " + it->second + " and " + pack.name);
            }
    }

    // Absolute path of a pack file; records it for the next run's clean-up. Called from workers.
    std::string output(const std::string& relative) {
        fs::path p = fs::path(root_) / relative;
        fs::create_directories(p.parent_path());
        // The lock covers the set; the folders are created outside it, and create_directories
        // accepts one that already exists.
        std::lock_guard lock(writtenMutex_);
        // Normalised with forward slashes, so "a/./b" and "a/b" become one entry.
        written_.insert(fs::path(relative).lexically_normal().generic_string());
        return p.string();
    }

    TextRenderer& text() {
        // FreeType faces are not shared between threads: one renderer per worker.
        thread_local std::unique_ptr<TextRenderer> renderer;
        // Built on a thread's first label and kept until that thread ends. Threads that draw no
        // label do not open the font.
        if (!renderer) renderer = std::make_unique<TextRenderer>(firstExisting(m_.labelFont, "labels"));
        return *renderer;
    }

    // Sets one name with pango-view and trims it to its ink.
    Image setArabic(const std::string& text, const std::string& colour, const std::string& tmp) {
        // Fixed dpi, margin, hinting and antialiasing, so the set text does not follow desktop settings.
        // Amiri's line box is tall; two-line names are drawn with tighter lines.
        std::vector<std::string> cmd = {"pango-view", "--font=" + m_.arabicFont, "--background=transparent",
                                        "--foreground=" + colour, "--dpi=144", "--margin=8", "--hinting=none",
                                        "--antialias=gray", "--hint-metrics=off", "--rtl", "--align=center", "-q"};
        // Added for text with a line break, so single-line names keep the default spacing.
        if (text.find('\n') != std::string::npos) cmd.emplace_back("--line-spacing=0.6");
        // The text is joined to its option, so spaces and line breaks stay within one argument.
        cmd.insert(cmd.end(), {"-o", tmp, "--text=" + text});
        runTool(cmd);
        // runTool has waited for the program and thrown on failure, so the file is read after it
        // was written. Trimming removes the margin, and sizes from here on are those of the ink.
        return Image::loadPng(tmp).trimmed();
    }

    // The cap of 1.0 means names are shrunk but not enlarged. An ink box of 400x100 in a space of
    // 184x84 gives min(1, 0.46, 0.84) = 0.46. The picture must not be empty, as its sides are
    // divisors.
    static double fitScale(const Image& set, int maxW, int maxH) {
        return std::min({1.0, static_cast<double>(maxW) / set.width(), static_cast<double>(maxH) / set.height()});
    }

    Image render(const PictureDescription& entry) {
        if (entry.kind != "arabic-name") return paintPlaceholder(entry, text());
        // Numbers count from 1, the list from 0.
        const std::string& name = m_.arabicNames[static_cast<size_t>(entry.number - 1)];
        std::string tmp = work_ + "/name" + std::to_string(entry.number) + ".png";
        // Leaves 8 pixels free on each side: a 200x100 entry has 184x84 for the name.
        int maxW = entry.size[0] - 16, maxH = entry.size[1] - 16;
        Image set = setArabic(name, entry.colour, tmp);
        // Stops before fitScale would divide by a zero width.
        if (set.width() == 0) throw std::runtime_error("pango-view drew nothing for name " + std::to_string(entry.number));
        double scale = fitScale(set, maxW, maxH);
        // A long name of several words reads larger on two lines: break at the space nearest the middle.
        if (scale < 0.8) {
            // Positions are bytes of UTF-8. A space is a single byte that does not occur inside a
            // longer sequence, so swapping it for a line break keeps the text valid. In 20 bytes
            // with spaces at 6 and 13, the distances from 10 are 4 and 3, so 13 wins; on a tie the
            // earlier space stays.
            size_t best = std::string::npos;
            for (size_t i = name.find(' '); i != std::string::npos; i = name.find(' ', i + 1))
                if (best == std::string::npos || std::abs(static_cast<long>(i) - static_cast<long>(name.size() / 2)) <
                                                     std::abs(static_cast<long>(best) - static_cast<long>(name.size() / 2)))
                    best = i;
            if (best != std::string::npos) {
                std::string twoLines = name;
                twoLines[best] = '\n';
                Image wrapped = setArabic(twoLines, entry.colour, tmp);
                // The wrapped version replaces the single line only when it can be shown larger.
                if (wrapped.width() > 0 && fitScale(wrapped, maxW, maxH) > scale) {
                    set = std::move(wrapped);
                    scale = fitScale(set, maxW, maxH);
                }
            }
        }
        // Sides are rounded to the nearest pixel and kept at 1 or more, so a very thin name does
        // not vanish.
        if (scale < 1.0)
            set = set.scaled(std::max(1, static_cast<int>(set.width() * scale + 0.5)),
                             std::max(1, static_cast<int>(set.height() * scale + 0.5)));
        // The name is centred on a canvas of the full manifest size, so the frame's size does not
        // depend on how wide the text came out.
        Image frame(entry.size[0], entry.size[1]);
        frame.blit(set, (frame.width() - set.width()) / 2, (frame.height() - set.height()) / 2);
        return frame;
    }

    // Each kind first becomes a WAV in the scratch folder, and one oggenc call at the end encodes
    // it. Kinds other than voice, tone and jingle get the theme.
    void makeSound(const SoundSpec& s) {
        std::string wav = work_ + "/" + slug(s.path) + ".wav";
        if (s.kind == "voice") {
            std::vector<std::string> cmd = {"espeak-ng", "-v", s.voice};
            // Without a positive speed the option is left out and espeak-ng uses its own default.
            if (s.speed > 0) {
                cmd.emplace_back("-s");
                cmd.push_back(std::to_string(s.speed));
            }
            cmd.insert(cmd.end(), {"-w", wav, s.text});
            runTool(cmd);
        } else if (s.kind == "tone") {
            writeWav(wav, synthTone(s.frequency, s.length));
        } else if (s.kind == "jingle") {
            writeWav(wav, synthJingle(s.notes, s.length));
        } else {
            writeWav(wav, synthTheme(s.length));
        }
        // The serial comes from the path inside the pack, not the absolute one, so it is the same
        // in any output folder.
        runTool({"oggenc", "-Q", "--serial=" + std::to_string(oggSerial(s.path)), "-o", output(s.path + ".ogg"), wav});
    }

    void writePack(size_t p) {
        const TexturePackSpec& pack = m_.texturePacks[p];
        std::vector<FrameSize> sizes;
        // Sizes are listed in frame order and packShelves keeps it, so index f means the same
        // frame in both lists below.
        for (size_t f = 0; f < pack.frames.size(); ++f)
            sizes.push_back({pack.frames[f].name, frames_[p][f].width(), frames_[p][f].height()});
        Sheet sheet;
        try {
            sheet = packShelves(sizes);
        } catch (const std::runtime_error& e) {
            // packShelves knows nothing of packs, so the name is added here for whoever must edit
            // the manifest.
            throw std::runtime_error("texture pack " + pack.name + ": " + e.what() + " (move frames to another pack)");
        }
        Image png(sheet.width, sheet.height);
        for (size_t f = 0; f < sheet.frames.size(); ++f) png.blit(frames_[p][f], sheet.frames[f].x, sheet.frames[f].y);
        png.savePng(output("tpack/" + pack.name + ".png"));
        std::ofstream plist(output("tpack/" + pack.name + ".plist"), std::ios::binary);
        // The texture is named without its folder, since both files lie side by side in tpack.
        plist << plistText(sheet, pack.name + ".png");
        if (!plist) throw std::runtime_error("cannot write plist of " + pack.name);
    }

    Manifest m_;
    Options o_;
    // Absolute paths without a trailing slash.
    std::string root_, work_;
    // Guards written_.
    std::mutex writtenMutex_;
    std::set<std::string> written_;
    // Indexed by pack, then frame; filled in stage 1 and read in stage 2.
    std::vector<std::vector<Image>> frames_;
};

}  // namespace

int main(int argc, char** argv) {
    try {
        auto start = std::chrono::steady_clock::now();
        Options options = parseArgs(argc, argv);
        Manifest manifest = loadManifest(options.manifest);
        // The counts are taken now because the manifest is moved into the generator below.
        size_t frames = 0;
        for (const auto& p : manifest.texturePacks) frames += p.frames.size();
        std::string summary = std::to_string(manifest.texturePacks.size()) + " texture packs (" + std::to_string(frames) +
                              " frames), " + std::to_string(manifest.images.size()) + " images, " +
                              std::to_string(manifest.sounds.size()) + " sounds, " + std::to_string(manifest.fonts.size()) +
                              " fonts, " + std::to_string(manifest.data.size()) + " data entries, " +
                              std::to_string(manifest.copies.size()) + " copied files";
        // Options are copied, as the stamp path is still needed afterwards.
        Generator(std::move(manifest), options).run();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("asset_generator: %s in %.1f s\n", summary.c_str(), seconds);
        // Reached only when run did not throw, so a failed run does not renew the stamp.
        if (!options.stamp.empty()) {
            std::ofstream stamp(options.stamp);
            stamp << summary << "\n";  // no time in it: the stamp is only a build marker
        }
        return 0;
    } catch (const std::exception& e) {
        // Errors from worker tasks arrive here too, rethrown by runParallel. The exit code of 1
        // tells the calling build step that it failed.
        std::fprintf(stderr, "asset_generator: %s\n", e.what());
        return 1;
    }
}
