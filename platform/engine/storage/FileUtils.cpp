/*
 * Resolves names against two root folders, reads whole files and replaces files atomically.
 * Lookups by relative name go through resolveExisting, which tries the asset root and then the
 * writable folder; absolute names skip both. Both string and byte writes are thin wrappers over
 * writeFileAtomically, which fills a temporary file and renames it over the target. The mutex
 * guards the two root strings and is not held during file work. It is not recursive, so code
 * holding it must not call assetRoot, getWritablePath or anything that resolves names.
 */
#include "engine/storage/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "FileUtils";
namespace fs = std::filesystem;

std::string withTrailingSlash(std::string path) {
    // An empty path stays empty instead of becoming "/", the file system root; getWritablePath
    // relies on this to recognise that no folder was set.
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

bool isAbsolute(const std::string& name) { return !name.empty() && name.front() == '/'; }

bool isRegularFile(const std::string& path) {
    struct stat st{};
    // stat follows symbolic links, so a link to a regular file counts as one.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset. With HOME=/home/user and no XDG_DATA_HOME
    // the result is /home/user/.local/share/asmaulhusna/.
    if (xdg && *xdg) return withTrailingSlash(xdg) + "asmaulhusna/";
    const char* home = std::getenv("HOME");
    return withTrailingSlash(home && *home ? home : "/tmp") + ".local/share/asmaulhusna/";
}

bool writeAll(int fd, const void* data, std::size_t size) {
    auto* p = static_cast<const char*>(data);
    // write may take fewer bytes than asked, so the loop goes on from where it stopped. A signal
    // (EINTR) is no failure and the call is repeated. After a real failure errno is left for the
    // caller to report.
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

template <typename Container>
Container readWholeFile(const std::string& path) {
    Container out;
    if (!isRegularFile(path)) return out;
    std::ifstream in(path, std::ios::binary);
    if (!in) return out;
    in.seekg(0, std::ios::end);
    auto size = in.tellg();
    // tellg gives -1 on failure, so this catches both an unseekable stream and an empty file.
    if (size <= 0) return out;
    in.seekg(0, std::ios::beg);
    out.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(out.data()), size);
    // Cut to what was really read, in case the file shrank after its size was taken.
    out.resize(static_cast<std::size_t>(in.gcount()));
    return out;
}

}  // namespace

FileUtils& FileUtils::instance() {
    // Leaked on purpose: threads and statics destroyed late may still resolve paths.
    static FileUtils* utils = new FileUtils();
    return *utils;
}

void FileUtils::setAssetRoot(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    assetRoot_ = withTrailingSlash(path);
}

std::string FileUtils::assetRoot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return assetRoot_;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    writablePath_ = withTrailingSlash(path);
}

std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (writablePath_.empty()) writablePath_ = defaultWritablePath();
        path = writablePath_;
    }
    // Done on a copy after the lock is released, so slow disk work does not hold up other threads.
    // The check runs on each call, so a folder deleted while the app runs is made again.
    if (!isDirectory(path) && !createDirectory(path)) {
        ENGINE_LOGW(kTag, "cannot create writable folder %s", path.c_str());
    }
    return path;
}

std::string FileUtils::resolveExisting(const std::string& name, bool wantDirectory) const {
    auto exists = [wantDirectory](const std::string& p) { return wantDirectory ? isDirectory(p) : isRegularFile(p); };
    if (name.empty()) return {};
    if (isAbsolute(name)) return exists(name) ? name : std::string();
    std::string inAssets = assetRoot() + name;
    if (exists(inAssets)) return inAssets;
    // A name not found in the assets gets here, so even a plain lookup may create the writable
    // folder.
    std::string inWritable = getWritablePath() + name;
    if (exists(inWritable)) return inWritable;
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty() || isAbsolute(name)) return name;
    // Files in both roots are tried before folders, so a file in the writable folder wins over an
    // asset folder of the same name.
    std::string found = resolveExisting(name, false);
    if (found.empty()) found = resolveExisting(name, true);
    return found.empty() ? assetRoot() + name : found;
}

bool FileUtils::isFileExist(const std::string& name) const { return !resolveExisting(name, false).empty(); }

bool FileUtils::isDirectoryExist(const std::string& path) const { return !resolveExisting(path, true).empty(); }

std::int64_t FileUtils::getFileSize(const std::string& name) const {
    std::string path = resolveExisting(name, false);
    if (path.empty()) return 0;
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return static_cast<std::int64_t>(st.st_size);
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    std::error_code ec;
    // The error_code form does not throw. Its result is ignored because create_directories returns
    // false for a folder that was already there; the check below decides.
    fs::create_directories(path, ec);
    return isDirectory(path);
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    return readWholeFile<std::string>(fullPathForFilename(name));
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    return readWholeFile<std::vector<std::uint8_t>>(fullPathForFilename(name));
}

bool FileUtils::writeStringToFile(std::string_view text, const std::string& path) const {
    return writeFileAtomically(path, [&](const ByteSink& sink) { return sink(text.data(), text.size()); });
}

bool FileUtils::writeDataToFile(const std::vector<std::uint8_t>& bytes, const std::string& path) const {
    return writeFileAtomically(path, [&](const ByteSink& sink) { return sink(bytes.data(), bytes.size()); });
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::function<bool(const ByteSink&)>& produce) const {
    if (path.empty() || path.back() == '/') {
        ENGINE_LOGE(kTag, "cannot write to '%s': not a file name", path.c_str());
        return false;
    }
    // The temporary sits beside the target so the rename never crosses file systems.
    std::string tmpl = path + ".tmp.XXXXXX";
    // mkstemp replaces the X's inside tmpl with a unique name, so two writers of one target get
    // separate temporaries, and tmpl afterwards names the file to rename or unlink.
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        ENGINE_LOGE(kTag, "cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    bool written = true;
    // Once a write has failed, later pieces are skipped, so nothing is appended after a gap.
    // Keeping written apart from produced tells a disk error from a producer that gave up.
    const bool produced = produce([&](const void* data, std::size_t size) { return written = written && writeAll(fd, data, size); });
    // The bytes must reach the disk before the rename; otherwise a power cut could leave the new
    // name on incomplete contents.
    bool ok = produced && written && ::fsync(fd) == 0;
    // Saved now because fchmod, close and unlink may overwrite errno before it is logged.
    int savedErrno = errno;
    // mkstemp makes the file 0600; settings and downloads are ordinary user files.
    ::fchmod(fd, 0644);
    // close can report a delayed write error, which must stop the rename as well.
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(tmpl.c_str(), path.c_str()) != 0) {
        savedErrno = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(tmpl.c_str());
        // Silent only when the producer gave up while all its writes had succeeded.
        if (produced || !written) ENGINE_LOGE(kTag, "cannot write %s: %s", path.c_str(), std::strerror(savedErrno));
        return false;
    }
    // Make the rename itself durable; a failure here does not undo a completed write.
    std::string folder = fs::path(path).parent_path().string();
    // A bare file name has no parent part, and its folder is then the current directory.
    int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool FileUtils::removeFile(const std::string& path) const {
    // ENOENT counts as success because the wanted state, no such file, already holds.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    ENGINE_LOGW(kTag, "cannot remove %s: %s", path.c_str(), std::strerror(errno));
    return false;
}

}  // namespace engine
