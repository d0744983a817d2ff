/*
 * Turns sizes and seeds into repeatable filler bytes, and packs such filler into a zip that is cut
 * into two files. The archive is built on disk at a temporary path, read back whole and passed in
 * halves to writeBytes, which creates the target folders. Failures to write surface as exceptions.
 */
#include "DataFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <zip.h>

namespace assets {

std::vector<unsigned char> seededBytes(size_t count, unsigned seed, bool printableOnly) {
    std::vector<unsigned char> out(count);
    uint32_t state = seed * 2654435761u + 12345u;
    for (auto& b : out) {
        // Unsigned wrap-around is part of the sequence. The top byte is used because the low bits
        // of such a generator repeat quickly. With printableOnly a value of 200 becomes 33 + 200 %
        // 94 = 45.
        state = state * 1664525u + 1013904223u;
        unsigned v = state >> 24;
        b = static_cast<unsigned char>(printableOnly ? 33 + v % 94 : v);
    }
    return out;
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // An open that failed also shows here, since the stream stays in a failed state.
    if (!out) throw std::runtime_error("cannot write " + path);
}

void writeSplitZip(const DataSpec& data, const std::string& firstPart, const std::string& secondPart,
                   const std::string& tempPath) {
    zipFile zf = zipOpen(tempPath.c_str(), APPEND_STATUS_CREATE);
    if (!zf) throw std::runtime_error("cannot create " + tempPath);
    bool ok = true;
    for (const auto& e : data.entries) {
        zip_fileinfo info{};
        info.tmz_date.tm_year = 2020;  // fixed stamp: 2020-01-01 12:00:00
        info.tmz_date.tm_mon = 0;
        info.tmz_date.tm_mday = 1;
        info.tmz_date.tm_hour = 12;
        std::vector<unsigned char> content = seededBytes(static_cast<size_t>(e.size), e.seed, true);
        ok = ok && zipOpenNewFileInZip(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zf, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zf) == ZIP_OK;
    }
    // zipClose stands first in the expression so that the archive is closed even after an entry
    // has failed.
    ok = zipClose(zf, nullptr) == ZIP_OK && ok;
    if (!ok) throw std::runtime_error("cannot write zip " + tempPath);

    std::ifstream in(tempPath, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An odd size leaves the extra byte in the second part: 101 bytes split into 50 and 51.
    size_t half = bytes.size() / 2;
    writeBytes(firstPart, std::vector<unsigned char>(bytes.begin(), bytes.begin() + half));
    writeBytes(secondPart, std::vector<unsigned char>(bytes.begin() + half, bytes.end()));
}

}  // namespace assets
