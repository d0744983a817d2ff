/*
 * Reads a zip's entry list through minizip, then decrypts, inflates and verifies entry data
 * itself. open() walks the directory once and keeps each entry's position, so a later read jumps
 * straight to it. entryData() and extractTo() both run on streamEntry(), which opens an entry raw
 * and passes its bytes through the cipher, inflate and a size and CRC tally to a sink. The verdict
 * falls only after the last chunk, so a sink's receiver must be able to discard what it already
 * took. Reads share one minizip handle and its current-file state, so they must not overlap.
 */
#include "engine/storage/ZipReader.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {
constexpr const char* kTag = "ZipReader";
constexpr std::size_t kChunk = 8192;
// An encrypted entry's data starts with this many extra bytes; they are decrypted like the rest
// but are not content, and the last one checks the password.
constexpr std::size_t kCryptHeader = 12;

// minizip refuses an archive with no entries (only the end record), though it is a valid zip.
bool isEmptyArchive(const std::string& path) {
    // Loads the whole file, which is acceptable because open() asks only after minizip has refused
    // it.
    std::string raw = FileUtils::instance().getStringFromFile(path);
    // 22 bytes is the end record without its comment; with no entries its signature has to sit at
    // offset 0.
    if (raw.size() < 22 || raw.compare(0, 4, "PK\x05\x06") != 0) return false;
    // Little-endian. The casts to unsigned char stop a byte such as 0x80 from being sign-extended.
    auto u16 = [&raw](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(raw[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(raw[at + 1])) << 8;
    };
    // Both entry counts must be zero and the record must fill the file exactly: a 5-byte archive
    // comment requires 27 bytes in all.
    return u16(8) == 0 && u16(10) == 0 && raw.size() == 22 + u16(20);
}

// The traditional PKWARE cipher's decrypting side: three keys that follow the plain text.
class ZipCryptoKeys {
public:
    explicit ZipCryptoKeys(const std::string& password) {
        for (unsigned char c : password) update(c);
    }
    // The keys advance on the plain byte, so every byte from the header's first on must pass
    // through here once and in order; a skipped one garbles all that follow.
    unsigned char decrypt(unsigned char c) {
        const unsigned char plain = c ^ streamByte();
        update(plain);
        return plain;
    }

private:
    // One table step of CRC-32 without the usual inversion before and after, which is why crc32()
    // cannot stand in for it.
    static std::uint32_t crcByte(std::uint32_t crc, unsigned char b) {
        return static_cast<std::uint32_t>(get_crc_table()[(crc ^ b) & 0xff]) ^ (crc >> 8);
    }
    unsigned char streamByte() const {
        // Unsigned throughout: the 16-bit product overflows an int.
        const std::uint32_t t = (k2_ | 2u) & 0xffffu;
        // With k2_ at its starting value 0x34567890, t is 0x7892 and the result is 0xab.
        return static_cast<unsigned char>((t * (t ^ 1u)) >> 8);
    }
    // Order matters: k1_ takes the new k0_, and k2_ takes the top byte of the new k1_. The 32-bit
    // wraparound is part of the cipher.
    void update(unsigned char c) {
        k0_ = crcByte(k0_, c);
        k1_ = (k1_ + (k0_ & 0xff)) * 134775813u + 1;
        k2_ = crcByte(k2_, static_cast<unsigned char>(k1_ >> 24));
    }
    std::uint32_t k0_ = 0x12345678u, k1_ = 0x23456789u, k2_ = 0x34567890u;
};

// The name as a relative path under the folder ("\\" read as "/"); empty when it would land outside:
// absolute, a drive letter, or a ".." part.
std::string relativeInside(const std::string& name) {
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    // Refuses "C:x" as well as "C:/x": the colon in second place is enough.
    if (path.empty() || path[0] == '/' || (path.size() > 1 && path[1] == ':')) return {};
    std::size_t start = 0;
    // Compares whole parts, so "a/../b" is refused while "a..b" passes. The <= lets a trailing
    // slash yield one last empty part; start then moves past size() and the loop ends.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) return {};
        start = end + 1;
    }
    return path;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

struct ZipReader::Entry {
    std::string name;
    unz64_file_pos position;
    std::uint64_t uncompressedSize;
    std::uint32_t crc;
    unsigned flags;   // bit 0: encrypted; bit 3: sizes and CRC follow the data
    unsigned method;  // 0 stored, 8 deflated
    std::uint32_t dosTime;
};

// Null means failure; a valid archive without entries gives a reader whose list is empty.
std::unique_ptr<ZipReader> ZipReader::open(const std::string& path) {
    std::string fullPath = FileUtils::instance().fullPathForFilename(path);
    unzFile handle = unzOpen64(fullPath.c_str());
    // A null handle is harmless here, since with no entries nothing ever reaches streamEntry().
    if (!handle && isEmptyArchive(fullPath)) return std::unique_ptr<ZipReader>(new ZipReader(nullptr));
    if (!handle) {
        ENGINE_LOGW(kTag, "cannot open archive %s", fullPath.c_str());
        return nullptr;
    }
    // The reader owns the handle from here on, so the early returns below close it through the
    // destructor.
    std::unique_ptr<ZipReader> reader(new ZipReader(handle));
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(handle, &global) != UNZ_OK) {
        ENGINE_LOGW(kTag, "damaged archive %s", fullPath.c_str());
        return nullptr;
    }
    // An empty archive has no first entry to go to; minizip reports that as an error.
    int rc = global.number_entry == 0 ? UNZ_END_OF_LIST_OF_FILE : unzGoToFirstFile(handle);
    // Reaching the end of the list is the only good way out; any other code rejects the archive
    // instead of offering a partial list.
    while (rc == UNZ_OK) {
        unz_file_info64 info{};
        // The first call only learns the name's length; the second fills the buffer. The + 1
        // leaves minizip room for its terminator, which lands on the string's own.
        rc = unzGetCurrentFileInfo64(handle, &info, nullptr, 0, nullptr, 0, nullptr, 0);
        if (rc != UNZ_OK) break;
        std::string name(info.size_filename, '\0');
        rc = unzGetCurrentFileInfo64(handle, &info, name.data(), name.size() + 1, nullptr, 0, nullptr, 0);
        if (rc != UNZ_OK) break;
        Entry entry{std::move(name),
                    {},
                    info.uncompressed_size,
                    static_cast<std::uint32_t>(info.crc),
                    static_cast<unsigned>(info.flag),
                    static_cast<unsigned>(info.compression_method),
                    static_cast<std::uint32_t>(info.dosDate)};
        rc = unzGetFilePos64(handle, &entry.position);
        if (rc != UNZ_OK) break;
        reader->entries_.push_back(std::move(entry));
        rc = unzGoToNextFile(handle);
    }
    if (rc != UNZ_END_OF_LIST_OF_FILE) {
        ENGINE_LOGW(kTag, "damaged entry list in %s (%d)", fullPath.c_str(), rc);
        return nullptr;
    }
    return reader;
}

ZipReader::ZipReader(void* handle) : handle_(handle) {}

ZipReader::~ZipReader() {
    if (handle_) unzClose(static_cast<unzFile>(handle_));
}

std::string ZipReader::firstEntryName() {
    cursor_ = 0;
    return cursor_ < entries_.size() ? entries_[cursor_].name : std::string();
}

// The cursor stops at entries_.size(), so further calls past the end keep returning empty text.
std::string ZipReader::nextEntryName() {
    if (cursor_ < entries_.size()) ++cursor_;
    return cursor_ < entries_.size() ? entries_[cursor_].name : std::string();
}

std::size_t ZipReader::entryCount() const { return entries_.size(); }

bool ZipReader::hasEntry(const std::string& name) const {
    for (const auto& e : entries_) {
        if (e.name == name) return true;
    }
    return false;
}

// Returns true only if the entry was read to its end and every check held. The sink may have
// received bytes before a false.
bool ZipReader::streamEntry(const Entry& entry, const std::string& password,
                            const std::function<bool(const std::uint8_t*, std::size_t)>& sink) {
    const bool encrypted = entry.flags & 1;
    if ((encrypted && password.empty()) || (entry.method != 0 && entry.method != Z_DEFLATED)) return false;
    auto handle = static_cast<unzFile>(handle_);
    // A copy, because minizip takes the position through a non-const pointer.
    unz64_file_pos pos = entry.position;
    int method = 0, level = 0;
    // Raw: minizip neither decrypts nor inflates; both happen below, chunk by chunk.
    if (unzGoToFilePos64(handle, &pos) != UNZ_OK || unzOpenCurrentFile2(handle, &method, &level, 1) != UNZ_OK)
        return false;

    ZipCryptoKeys keys(password);
    std::size_t headerRead = 0;
    // With sizes after the data, the header's check byte is the time's high byte, else the CRC's.
    const auto check = static_cast<unsigned char>((entry.flags & 8) ? entry.dosTime >> 8 : entry.crc >> 24);
    // Zeroed fields make zlib use its own allocator and start with no input.
    z_stream z{};
    const bool deflated = entry.method == Z_DEFLATED;
    // Negative window bits select raw deflate: zip entries carry no zlib header or trailer.
    if (deflated && inflateInit2(&z, -MAX_WBITS) != Z_OK) {
        unzCloseCurrentFile(handle);
        return false;
    }
    std::uint64_t produced = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    // Never more than the entry claims: a small claim cannot hide a large output.
    auto emit = [&](const std::uint8_t* data, std::size_t size) {
        // An inflate round may yield nothing, which is no failure and need not reach the sink.
        if (size == 0) return true;
        produced += size;
        if (produced > entry.uncompressedSize) return false;
        crc = crc32(crc, data, static_cast<uInt>(size));
        return sink(data, size);
    };
    std::uint8_t in[kChunk];
    std::uint8_t out[kChunk];
    // Stored data has no end marker, so it counts as ended from the start and the size and CRC
    // decide; deflated data must reach Z_STREAM_END.
    bool ok = true, streamEnded = !deflated;
    while (ok) {
        const int n = unzReadCurrentFile(handle, in, sizeof in);
        if (n < 0) ok = false;
        if (n <= 0) break;
        std::uint8_t* data = in;
        std::size_t size = static_cast<std::size_t>(n);
        if (encrypted) {
            for (std::size_t i = 0; i < size; ++i) data[i] = keys.decrypt(data[i]);
            // Drops header bytes even if they arrive split over several reads. Normally a full
            // first chunk of 8192 loses 12 and leaves 8180.
            const std::size_t skip = std::min(size, kCryptHeader - headerRead);
            headerRead += skip;
            // One byte lets about 1 wrong password in 256 through; the later size and CRC checks
            // are there for those.
            if (skip > 0 && headerRead == kCryptHeader && data[skip - 1] != check) ok = false;  // wrong password
            data += skip;
            size -= skip;
        }
        if (!ok || size == 0) continue;
        if (!deflated) {
            ok = emit(data, size);
            continue;
        }
        if (streamEnded) continue;  // bytes after the deflate stream are ignored
        z.next_in = data;
        z.avail_in = static_cast<uInt>(size);
        // One input chunk can inflate to many output chunks, so go on while the output buffer
        // comes back full. If nothing was left after a full one, the extra round returns
        // Z_BUF_ERROR with no output, which is accepted.
        do {
            z.next_out = out;
            z.avail_out = sizeof out;
            const int rc = inflate(&z, Z_NO_FLUSH);
            if (rc == Z_STREAM_END) streamEnded = true;
            else if (rc != Z_OK && rc != Z_BUF_ERROR) ok = false;
            if (ok) ok = emit(out, sizeof out - z.avail_out);
        } while (ok && !streamEnded && z.avail_out == 0);
    }
    if (deflated) inflateEnd(&z);
    if (unzCloseCurrentFile(handle) != UNZ_OK) ok = false;
    // Raw mode leaves the CRC to the caller, so it is compared here. An encrypted entry cut off
    // inside its header fails on headerRead, even if it claims zero bytes.
    return ok && headerRead == (encrypted ? kCryptHeader : 0) && streamEnded && produced == entry.uncompressedSize &&
           crc == entry.crc;
}

std::vector<std::uint8_t> ZipReader::entryData(const std::string& name, const std::string& password) {
    // With duplicate names the first entry wins here, whereas extractTo() writes them in turn and
    // the last one stays.
    auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    std::vector<std::uint8_t> out;
    if (found == entries_.end()) return out;
    if (!streamEntry(*found, password, [&out](const std::uint8_t* data, std::size_t size) {
            out.insert(out.end(), data, data + size);
            return true;
        })) {
        ENGINE_LOGW(kTag, "damaged or locked entry %s", name.c_str());
        // Drops the chunks that arrived before the failure, so callers never see partial data.
        out.clear();
    }
    return out;
}

bool ZipReader::extractTo(const std::string& folder, const std::string& password, const ExtractProgress& progress) {
    auto& files = FileUtils::instance();
    // An empty folder stays empty, making targets relative to the working directory; adding "/"
    // would turn them into absolute paths.
    const std::string root = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    if (!files.createDirectory(root.empty() ? "." : root)) return false;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        // Comes before the name check, so skipped entries count too and the numbers run up to the
        // total without gaps.
        if (progress) progress(i + 1, entries_.size());
        const std::string relative = relativeInside(entry.name);
        if (relative.empty()) {
            ENGINE_LOGW(kTag, "skipped archive entry outside the folder: %s", entry.name.c_str());
            continue;
        }
        const std::string target = root + relative;
        // A trailing slash marks a folder entry; "maps/" is created as "maps".
        if (relative.back() == '/') {
            if (!files.createDirectory(target.substr(0, target.size() - 1))) return false;
            continue;
        }
        // An archive need not list a folder before the files in it, so the parent is ensured for
        // each file.
        const std::string parent = folderOf(target);
        if (!parent.empty() && !files.createDirectory(parent)) return false;
        // The entry is streamed straight into the file writer, so it is never held in memory
        // whole.
        const bool written = files.writeFileAtomically(target, [&](const FileUtils::ByteSink& sink) {
            return streamEntry(entry, password, [&sink](const std::uint8_t* data, std::size_t size) { return sink(data, size); });
        });
        if (!written) return false;
    }
    return true;
}

}  // namespace engine
