// ZolebRes: the resource archive (unpacking the package file, extracting it on an engine thread).
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/director/EngineClock.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/ZipReader.h"
#include "engine/util/Environment.h"
#include "toolkit/ZolebRes.h"
#include "toolkit/ZolebUserData.h"

// These three values carry the state of an extraction from the thread running unzipFile to the
// progress getters. As atomics they can be read there without a lock, but each on its own and not
// as one snapshot.
std::atomic<int> ZolebRes::unzTotal{0};
std::atomic<int> ZolebRes::unzProcessed{0};
std::atomic<bool> ZolebRes::unzDone{false};

const char* const ZolebRes::kArchiveMarker = "zOlEb!";

// The full password is this piece followed by the package's "internal/data/log_xs.bdc" and is never
// stored.
const std::string& ZolebRes::archivePasswordPiece() {
    // The initialiser runs once, on the first call, so changing the environment variable
    // afterwards has no effect. An empty value selects the built-in piece.
    static const std::string piece = [] {
        const std::string value = engine::environmentValue("AH_ARCHIVE_PASSWORD_PIECE");
        return value.empty() ? std::string(kDefaultArchivePasswordPiece) : value;
    }();
    return piece;
}

namespace {

constexpr const char* kTag = "ZolebRes";
// Must stay equal to the character count of kArchiveMarker, since both the comparison and the cut
// rely on it.
constexpr size_t kMarkerLength = 6;
constexpr size_t kMarkerSearchPositions = 20000;

}  // namespace

// Returns the part before the last slash or backslash, so "a/b/c.png" gives "a/b"; a path with no
// separator comes back unchanged.
std::string ZolebRes::basename(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(0, slash);
}

// Cuts out the first marker found and joins the bytes on either side of it. For 10 bytes with the
// marker at index 4, lastStart is min(20000, 10 - 6 + 1) = 5, so index 4 is still tried and the
// first 4 bytes remain.
std::vector<unsigned char> ZolebRes::stripArchiveMarker(const std::vector<unsigned char>& data) {
    if (data.size() < kMarkerLength) return {};
    size_t cut = 0;
    // Only starts at which the whole marker still fits, so the search never reads past the end.
    const size_t lastStart = std::min(kMarkerSearchPositions, data.size() - kMarkerLength + 1);
    for (size_t i = 0; i < lastStart; ++i) {
        if (std::memcmp(data.data() + i, kArchiveMarker, kMarkerLength) == 0) {
            cut = i;
            break;
        }
    }
    std::vector<unsigned char> rest(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(cut));
    rest.insert(rest.end(), data.begin() + static_cast<std::ptrdiff_t>(cut + kMarkerLength), data.end());
    return rest;
}

void ZolebRes::unzipResources() {
    auto& files = engine::FileUtils::instance();
    std::string root = ZolebUserData::LoadStringData("resourcespath", "");
    // A stored path of four characters or fewer counts as unset; the default replaces it and is
    // saved for later runs.
    if (root.size() <= 4) {
        root = files.getWritablePath() + "Resources/";
        ZolebUserData::SaveStringData("resourcespath", root);
    }
    respath = root;

    const std::string password = archivePasswordPiece() + files.getStringFromFile("internal/data/log_xs.bdc");
    const std::vector<unsigned char> packed = files.getDataFromFile("internal/data/zoleb.app");
    if (packed.size() < kMarkerLength) {
        ENGINE_LOGW(kTag, "resource archive too short (%zu bytes)", packed.size());
        return;
    }
    const std::vector<unsigned char> archive = stripArchiveMarker(packed);
    const std::string archivePath = files.getWritablePath() + "dat.zip";
    if (!files.writeDataToFile(archive, archivePath)) {
        ENGINE_LOGW(kTag, "cannot write %s", archivePath.c_str());
        return;
    }
    // An engine thread, so the engine's end joins it before statics go away.
    engine::EngineClock::instance().startThread("unzip", [archivePath, password] {
        (void)unzipFile(archivePath, true, password);
    });
}

// Extracts into the folder that holds the archive. unzDone is cleared first and set only at the
// very end, so every early return leaves it false; a failed extraction also leaves the archive on
// disk.
bool ZolebRes::unzipFile(const std::string& archivePath, bool deleteAfter, const std::string& password) {
    unzDone = false;
    const size_t slash = archivePath.find_last_of("/\\");
    if (slash == std::string::npos) return false;
    auto zip = engine::ZipReader::open(archivePath);
    if (!zip) return false;
    unzTotal = static_cast<int>(zip->entryCount());
    unzProcessed = 0;
    const bool extracted = zip->extractTo(archivePath.substr(0, slash + 1), password,
                                          [](size_t entry, size_t) { unzProcessed = static_cast<int>(entry); });
    zip.reset();  // closed before the file goes
    if (!extracted) return false;
    if (deleteAfter) engine::FileUtils::instance().removeFile(archivePath);
    unzDone = true;
    return true;
}

// With 45 of 120 entries the text is "(45/120)". A total of 0 gives "(0/0)", not "(done)", because
// nothing has been counted yet.
std::string ZolebRes::getUnzipProgress() {
    const int total = unzTotal;
    const int processed = unzProcessed;
    if (total > 0 && total == processed) return "(done)";
    char text[32];
    std::snprintf(text, sizeof text, "(%d/%d)", processed, total);
    return text;
}

bool ZolebRes::getUnzIsDone() { return unzDone; }
