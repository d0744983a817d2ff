// ZolebRes: the resource archive (unpacking the package file, extracting it on an engine thread).
#include <minizip/unzip.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/base/Log.h"
#include "engine/director/EngineClock.h"
#include "engine/storage/FileUtils.h"
#include "toolkit/ZolebRes.h"
#include "toolkit/ZolebUserData.h"

std::atomic<int> ZolebRes::unzTotal{0};
std::atomic<int> ZolebRes::unzProcessed{0};
std::atomic<bool> ZolebRes::unzDone{false};

// Both compiled in; the full password is this piece followed by the package's "internal/data/log_xs.bdc"
// and is never stored.
const char* const ZolebRes::kArchiveMarker = "zOlEb!";
const char* const ZolebRes::kArchivePasswordPiece = "Rv7qZ2mK9xW4pL8d";

namespace {

constexpr const char* kTag = "ZolebRes";
constexpr size_t kMarkerLength = 6;
constexpr size_t kMarkerSearchPositions = 20000;
constexpr size_t kCopyChunk = 8192;
constexpr size_t kMaxEntryName = 512;
// Larger entries are refused rather than allocated (a damaged or hostile size field).
constexpr std::uint64_t kMaxEntryBytes = 512ull << 20;

// Names that would land outside the target folder: absolute, a drive letter, or a ".." part.
bool escapesTarget(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return true;
    if (name.size() > 1 && name[1] == ':') return true;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

// Traditional PKWARE encryption. Debian's minizip is built without it (a password is refused), so
// entries are read raw and decrypted and inflated here.
class ZipCryptoKeys {
public:
    explicit ZipCryptoKeys(const std::string& password) {
        for (unsigned char c : password) update(c);
    }
    unsigned char decrypt(unsigned char c) {
        const unsigned char plain = c ^ streamByte();
        update(plain);
        return plain;
    }

private:
    static std::uint32_t crcByte(std::uint32_t crc, unsigned char b) {
        return static_cast<std::uint32_t>(get_crc_table()[(crc ^ b) & 0xff]) ^ (crc >> 8);
    }
    unsigned char streamByte() const {
        // Unsigned throughout: the 16-bit product overflows an int.
        const std::uint32_t t = (k2_ | 2u) & 0xffffu;
        return static_cast<unsigned char>((t * (t ^ 1u)) >> 8);
    }
    void update(unsigned char c) {
        k0_ = crcByte(k0_, c);
        k1_ = (k1_ + (k0_ & 0xff)) * 134775813u + 1;
        k2_ = crcByte(k2_, static_cast<unsigned char>(k1_ >> 24));
    }
    std::uint32_t k0_ = 0x12345678u, k1_ = 0x23456789u, k2_ = 0x34567890u;
};

constexpr size_t kCryptHeader = 12;

// Strips the encryption header; false for a wrong password (its last byte must match the CRC's high
// byte, or the time's when sizes follow the data).
bool decryptInPlace(std::vector<std::uint8_t>& data, const std::string& password, const unz_file_info64& info) {
    if (data.size() < kCryptHeader) return false;
    ZipCryptoKeys keys(password);
    for (auto& b : data) b = keys.decrypt(b);
    const unsigned char check = (info.flag & 8) ? static_cast<unsigned char>((info.dosDate >> 8) & 0xff)
                                                : static_cast<unsigned char>((info.crc >> 24) & 0xff);
    if (data[kCryptHeader - 1] != check) return false;
    data.erase(data.begin(), data.begin() + kCryptHeader);
    return true;
}

std::optional<std::vector<std::uint8_t>> inflateRaw(const std::vector<std::uint8_t>& in, std::uint64_t expected) {
    if (expected > kMaxEntryBytes) return std::nullopt;
    std::vector<std::uint8_t> out(static_cast<size_t>(expected));
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_FINISH);
    const bool complete = rc == Z_STREAM_END && z.total_out == expected;
    inflateEnd(&z);
    if (!complete) return std::nullopt;
    return out;
}

// The open entry's bytes, read raw in chunks, then decrypted (with a password), inflated and checked
// against its CRC; nullopt on any failure, a wrong password included.
std::optional<std::vector<std::uint8_t>> readCurrentEntry(unzFile zip, const unz_file_info64& info,
                                                          const std::string& password) {
    const bool encrypted = info.flag & 1;
    if (encrypted && password.empty()) return std::nullopt;
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) return std::nullopt;
    int method = 0, level = 0;
    if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK) return std::nullopt;
    std::vector<std::uint8_t> raw;
    std::vector<char> chunk(kCopyChunk);
    for (;;) {
        const int n = unzReadCurrentFile(zip, chunk.data(), static_cast<unsigned>(chunk.size()));
        if (n < 0) {
            unzCloseCurrentFile(zip);
            return std::nullopt;
        }
        if (n == 0) break;
        raw.insert(raw.end(), chunk.begin(), chunk.begin() + n);
    }
    if (unzCloseCurrentFile(zip) != UNZ_OK) return std::nullopt;
    if (encrypted && !decryptInPlace(raw, password, info)) return std::nullopt;

    std::optional<std::vector<std::uint8_t>> bytes;
    if (info.compression_method == Z_DEFLATED)
        bytes = inflateRaw(raw, info.uncompressed_size);
    else if (raw.size() == info.uncompressed_size)
        bytes = std::move(raw);
    if (!bytes) return std::nullopt;
    const uLong crc = crc32(0L, bytes->data(), static_cast<uInt>(bytes->size()));
    if (crc != info.crc) return std::nullopt;
    return bytes;
}

// minizip refuses an archive with no entries (only the end record, 22 bytes plus a comment); it is a
// valid, empty archive.
bool isEmptyArchive(const std::string& path) {
    const std::vector<std::uint8_t> bytes = engine::FileUtils::instance().getDataFromFile(path);
    constexpr size_t kEndRecord = 22;
    if (bytes.size() < kEndRecord || std::memcmp(bytes.data(), "PK\x05\x06", 4) != 0) return false;
    const size_t commentLength = bytes[20] | (bytes[21] << 8);
    const size_t entries = bytes[10] | (bytes[11] << 8);
    return entries == 0 && bytes.size() == kEndRecord + commentLength;
}

}  // namespace

std::string ZolebRes::basename(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(0, slash);
}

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
    if (root.size() <= 4) {
        root = files.getWritablePath() + "Resources/";
        ZolebUserData::SaveStringData("resourcespath", root);
    }
    respath = root;

    const std::string password = std::string(kArchivePasswordPiece) + files.getStringFromFile("internal/data/log_xs.bdc");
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

bool ZolebRes::unzipFile(const std::string& archivePath, bool deleteAfter, const std::string& password) {
    unzDone = false;
    const size_t slash = archivePath.find_last_of("/\\");
    if (slash == std::string::npos) return false;
    const std::string target = archivePath.substr(0, slash + 1);
    auto& files = engine::FileUtils::instance();

    unzFile zip = unzOpen64(archivePath.c_str());
    if (!zip) {
        if (!isEmptyArchive(archivePath)) return false;
        unzTotal = 0;
        unzProcessed = 0;
        if (deleteAfter) files.removeFile(archivePath);
        unzDone = true;
        return true;
    }
    auto fail = [&] {
        unzClose(zip);
        return false;
    };
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) return fail();
    unzTotal = static_cast<int>(global.number_entry);
    unzProcessed = 0;

    if (global.number_entry > 0) {
        if (unzGoToFirstFile(zip) != UNZ_OK) return fail();
        for (uLong i = 1;; ++i) {
            unzProcessed = static_cast<int>(i);
            char nameBuffer[kMaxEntryName + 1] = {};
            unz_file_info64 info{};
            if (unzGetCurrentFileInfo64(zip, &info, nameBuffer, kMaxEntryName, nullptr, 0, nullptr, 0) != UNZ_OK)
                return fail();
            const std::string name(nameBuffer);
            if (escapesTarget(name)) {
                ENGINE_LOGW(kTag, "skipped archive entry outside the folder: %s", name.c_str());
            } else if (name.back() == '/' || name.back() == '\\') {
                if (!files.createDirectory(target + name.substr(0, name.size() - 1))) return fail();
            } else {
                const std::string out = target + name;
                if (!files.createDirectory(basename(out))) return fail();
                auto bytes = readCurrentEntry(zip, info, password);
                if (!bytes) return fail();
                if (!files.writeDataToFile(*bytes, out)) return fail();
            }
            if (i >= global.number_entry) break;
            if (unzGoToNextFile(zip) != UNZ_OK) return fail();
        }
    }
    unzClose(zip);
    if (deleteAfter) files.removeFile(archivePath);
    unzDone = true;
    return true;
}

std::string ZolebRes::getUnzipProgress() {
    const int total = unzTotal;
    const int processed = unzProcessed;
    if (total > 0 && total == processed) return "(done)";
    char text[32];
    std::snprintf(text, sizeof text, "(%d/%d)", processed, total);
    return text;
}

bool ZolebRes::getUnzIsDone() { return unzDone; }
