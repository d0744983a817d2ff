#pragma once
// Read-only access to a zip archive (downloaded packs, bundled data, the resource archive) through
// minizip, with the traditional PKWARE encryption, which Debian's minizip cannot decrypt itself.
//
// The entry list is read once when the archive opens; iteration and lookups by name are independent,
// so entryData() in the middle of a firstEntryName()/nextEntryName() walk does not disturb it.
// Entries are streamed through fixed 8192-byte chunks and checked against their size and CRC: the
// sizes an archive claims reserve nothing. One owner, one thread at a time: the object holds the
// open file.

#include <cstddef>
#include <cstdint>
#include <functional>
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

    // Uncompressed bytes of the entry with exactly that name; empty when absent, a folder, damaged
    // (size or CRC mismatch), or encrypted and the password is missing or wrong (logged). The password
    // is used only for encrypted entries.
    std::vector<std::uint8_t> entryData(const std::string& name, const std::string& password = "");

    bool hasEntry(const std::string& name) const;
    std::size_t entryCount() const;

    // Called before each entry is extracted: its number (from 1) and the entry count.
    using ExtractProgress = std::function<void(std::size_t entry, std::size_t total)>;
    // Writes every entry under folder (created when missing), in archive order: folders are created, files
    // replaced atomically. Backslashes in names count as "/". A name that would land outside the folder
    // (absolute, a drive letter, a ".." part) is skipped with the log line "skipped archive entry
    // outside the folder: <name>". Stops at the first failure (a folder or file that cannot be made,
    // a damaged entry, a wrong or missing password) and returns false; files written before it stay.
    // Failures are not logged: the result says it.
    [[nodiscard]] bool extractTo(const std::string& folder, const std::string& password = "",
                                 const ExtractProgress& progress = nullptr);

private:
    struct Entry;
    explicit ZipReader(void* handle);
    // Hands the entry's checked bytes to sink, chunk by chunk; false on any failure, a sink's included.
    bool streamEntry(const Entry& entry, const std::string& password,
                     const std::function<bool(const std::uint8_t*, std::size_t)>& sink);

    void* handle_;  // unzFile, kept opaque so users need not see minizip; null for an empty archive
    std::vector<Entry> entries_;
    std::size_t cursor_ = 0;
};

}  // namespace engine
