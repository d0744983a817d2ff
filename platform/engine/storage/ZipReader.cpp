#include "engine/storage/ZipReader.h"

#include <minizip/unzip.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {
constexpr const char* kTag = "ZipReader";

// minizip refuses an archive with no entries (only the end record), though it is a valid zip.
bool isEmptyArchive(const std::string& path) {
    std::string raw = FileUtils::instance().getStringFromFile(path);
    if (raw.size() < 22 || raw.compare(0, 4, "PK\x05\x06") != 0) return false;
    auto u16 = [&raw](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(raw[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(raw[at + 1])) << 8;
    };
    return u16(8) == 0 && u16(10) == 0 && raw.size() == 22 + u16(20);
}

}  // namespace

struct ZipReader::Entry {
    std::string name;
    unz_file_pos position;
    std::uint64_t uncompressedSize;
};

std::unique_ptr<ZipReader> ZipReader::open(const std::string& path) {
    std::string fullPath = FileUtils::instance().fullPathForFilename(path);
    unzFile handle = unzOpen(fullPath.c_str());
    if (!handle && isEmptyArchive(fullPath)) return std::unique_ptr<ZipReader>(new ZipReader(nullptr));
    if (!handle) {
        ENGINE_LOGW(kTag, "cannot open archive %s", fullPath.c_str());
        return nullptr;
    }
    std::unique_ptr<ZipReader> reader(new ZipReader(handle));
    unz_global_info global{};
    if (unzGetGlobalInfo(handle, &global) != UNZ_OK) {
        ENGINE_LOGW(kTag, "damaged archive %s", fullPath.c_str());
        return nullptr;
    }
    // An empty archive has no first entry to go to; minizip reports that as an error.
    int rc = global.number_entry == 0 ? UNZ_END_OF_LIST_OF_FILE : unzGoToFirstFile(handle);
    while (rc == UNZ_OK) {
        unz_file_info info{};
        rc = unzGetCurrentFileInfo(handle, &info, nullptr, 0, nullptr, 0, nullptr, 0);
        if (rc != UNZ_OK) break;
        std::string name(info.size_filename, '\0');
        rc = unzGetCurrentFileInfo(handle, &info, name.data(), name.size() + 1, nullptr, 0, nullptr, 0);
        if (rc != UNZ_OK) break;
        Entry entry{std::move(name), {}, info.uncompressed_size};
        rc = unzGetFilePos(handle, &entry.position);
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

std::vector<std::uint8_t> ZipReader::entryData(const std::string& name) {
    const Entry* found = nullptr;
    for (auto& e : entries_) {
        if (e.name == name) {
            found = &e;
            break;
        }
    }
    std::vector<std::uint8_t> out;
    if (!found) return out;
    auto handle = static_cast<unzFile>(handle_);
    unz_file_pos pos = found->position;
    if (unzGoToFilePos(handle, &pos) != UNZ_OK || unzOpenCurrentFile(handle) != UNZ_OK) {
        ENGINE_LOGW(kTag, "cannot open entry %s", name.c_str());
        return out;
    }
    // The recorded size is the archive's word: reserve no more than a sane amount on it.
    constexpr std::uint64_t kMaxReserve = std::uint64_t{64} << 20;
    out.reserve(static_cast<std::size_t>(std::min(found->uncompressedSize, kMaxReserve)));
    std::uint8_t buf[16384];
    int n = 0;
    while ((n = unzReadCurrentFile(handle, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
    int closeRc = unzCloseCurrentFile(handle);
    // minizip checks the CRC only when the recorded size was read in full, so a short entry is damaged.
    if (n < 0 || closeRc != UNZ_OK || out.size() != found->uncompressedSize) {
        ENGINE_LOGW(kTag, "damaged entry %s (%d/%d)", name.c_str(), n, closeRc);
        out.clear();
    }
    return out;
}

}  // namespace engine
