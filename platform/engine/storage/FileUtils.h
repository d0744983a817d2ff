#pragma once
// Where the app's files live and how they are read and written.
//
// Two roots: the asset root (read-only pictures, sounds, data shipped with the app) and the writable
// folder (settings, downloads). A relative name is looked up in the asset root first, then in the
// writable folder. Writes are atomic (temporary file in the same folder, fsync, rename), so a reader or
// a killed process never sees half a file.
//
// Thread-safe: the roots are guarded, so download and audio threads may resolve and read files.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils {
public:
    // Lives as long as the process; never destroyed before other statics that use it.
    static FileUtils& instance();

    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // Empty until set; a non-empty root is stored with a trailing "/".
    void setAssetRoot(const std::string& path);
    std::string assetRoot() const;

    // Always ends with "/". Default: "$XDG_DATA_HOME/asmaulhusna/", else "~/.local/share/asmaulhusna/".
    // The folder is created when asked for, so callers may write into it straight away. Setting an
    // empty path returns to the default.
    void setWritablePath(const std::string& path);
    std::string getWritablePath() const;

    // Absolute names come back unchanged; a relative one is looked up under the asset root, then the
    // writable folder; found nowhere, assetRoot + name (so the caller's error names the expected place).
    std::string fullPathForFilename(const std::string& name) const;

    // Relative names use the same lookup as fullPathForFilename.
    bool isFileExist(const std::string& name) const;
    bool isDirectoryExist(const std::string& path) const;
    // Bytes; 0 for a missing file (and for a folder).
    std::int64_t getFileSize(const std::string& name) const;

    // Recursive and idempotent: true when the folder exists afterwards.
    bool createDirectory(const std::string& path) const;

    // Whole file; empty for a missing or unreadable one.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<std::uint8_t> getDataFromFile(const std::string& name) const;

    // Atomic replace of `path` (taken as given, not looked up). False on any failure: missing folder,
    // a path component that is a regular file, a full disk; the old file is then left untouched.
    [[nodiscard]] bool writeStringToFile(std::string_view text, const std::string& path) const;
    [[nodiscard]] bool writeDataToFile(const std::vector<std::uint8_t>& bytes, const std::string& path) const;

    // Appends bytes to the file being written; false once a write failed.
    using ByteSink = std::function<bool(const void* data, std::size_t size)>;
    // The same atomic replace for a file made piece by piece (never whole in memory): produce hands its
    // bytes to the sink and returns false to give the file up, leaving the old one untouched (not
    // logged: the producer knows why).
    [[nodiscard]] bool writeFileAtomically(const std::string& path, const std::function<bool(const ByteSink&)>& produce) const;

    // True when the file is gone afterwards (also when it never existed).
    bool removeFile(const std::string& path) const;

private:
    FileUtils() = default;
    std::string resolveExisting(const std::string& name, bool wantDirectory) const;

    mutable std::mutex mutex_;
    std::string assetRoot_;
    mutable std::string writablePath_;  // computed lazily from the environment when not set
};

}  // namespace engine
