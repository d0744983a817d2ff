#pragma once
// Read-only access to a zip archive (downloaded packs, bundled data) through minizip.
//
// The entry list is read once when the archive opens; iteration and lookups by name are independent,
// so entryData() in the middle of a firstEntryName()/nextEntryName() walk does not disturb it.
// One owner, one thread at a time: the object holds the open file.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ZipReader {
public:
    // Null when the file is missing or not a zip archive (logged). Relative paths go through
    // FileUtils::fullPathForFilename.
    [[nodiscard]] static std::unique_ptr<ZipReader> open(const std::string& path);

    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Names as stored in the archive, folders end with "/". Empty text past the last entry.
    std::string firstEntryName();
    std::string nextEntryName();

    // Uncompressed bytes of the entry with exactly that name; empty when absent, a folder, or damaged
    // (a CRC mismatch is logged and yields empty).
    std::vector<std::uint8_t> entryData(const std::string& name);

    bool hasEntry(const std::string& name) const;
    std::size_t entryCount() const;

private:
    struct Entry;
    explicit ZipReader(void* handle);

    void* handle_;  // unzFile, kept opaque so users need not see minizip; null for an empty archive
    std::vector<Entry> entries_;
    std::size_t cursor_ = 0;
};

}  // namespace engine
