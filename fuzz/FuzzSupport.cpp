/*
 * Keeps one scratch folder for the whole process and the plain file operations the targets run on
 * it. A folder or file that cannot be made aborts the process, so callers get no error to check.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace fuzz {

void quietLog() { engine::setLogToStderr(false); }

const std::string& scratchFolder() {
    static const std::string folder = [] {
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "ah-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        // Static, so the exit handler can name it without a capture. It is built before atexit()
        // registers the handler, so it is still alive when the handler runs.
        static const std::string made = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return pattern + "/";
    }();
    return folder;
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}

void clearFolder(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace fuzz
