#include "engine/audio/OggDuration.h"

// The length comes from the Ogg pages alone: the identification header gives the sample rate, the
// stream's last page its granule position (samples per channel). Nothing is decoded: opening a
// decoder builds its codebooks and transform tables from the setup header, half a millisecond or
// more at a sound's first play on the main thread, for a figure the pages hold as they are.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace engine {

namespace {

constexpr size_t kPageHeader = 27;
// A page is its header, up to 255 lacing values and up to 255 * 255 bytes of packets.
constexpr size_t kMaxPage = kPageHeader + 255 + 255 * 255;
constexpr size_t kIdentificationSize = 30;
constexpr size_t kHeaderPrefix = 7;  // packet type and "vorbis"
constexpr uint8_t kFirstPage = 0x02;
constexpr uint64_t kNoGranule = ~uint64_t{0};

uint32_t le32(const unsigned char* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint64_t le64(const unsigned char* p) { return uint64_t{le32(p)} | uint64_t{le32(p + 4)} << 32; }

// Ogg's CRC-32: polynomial 0x04c11db7, not reflected, starting at 0, over the page with its CRC field zero.
constexpr std::array<uint32_t, 256> kCrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i << 24;
        for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
        table[i] = r;
    }
    return table;
}();

uint32_t crcOf(uint32_t crc, const unsigned char* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) crc = (crc << 8) ^ kCrcTable[((crc >> 24) ^ bytes[i]) & 0xff];
    return crc;
}

uint32_t pageCrc(const unsigned char* page, size_t size) {
    static constexpr unsigned char kZeros[4] = {};
    return crcOf(crcOf(crcOf(0, page, 22), kZeros, 4), page + 26, size - 26);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The first `count` bytes from offset, or fewer at the end of the file.
std::vector<unsigned char> readAt(std::FILE* f, long offset, size_t count) {
    std::vector<unsigned char> out(count);
    if (std::fseek(f, offset, SEEK_SET) != 0) return {};
    out.resize(std::fread(out.data(), 1, count, f));
    return out;
}

struct Page {
    uint8_t flags = 0;
    uint64_t granule = 0;
    uint32_t serial = 0;
    const unsigned char* lacing = nullptr;
    size_t segments = 0;
    size_t size = 0;  // header, lacing values and body
    size_t headerSize() const { return kPageHeader + segments; }
};

// The page at p, when it is whole in the `available` bytes.
bool parsePage(const unsigned char* p, size_t available, Page& page) {
    if (available < kPageHeader || std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) return false;
    page.segments = p[26];
    if (available < page.headerSize()) return false;
    page.flags = p[5];
    page.granule = le64(p + 6);
    page.serial = le32(p + 14);
    page.lacing = p + kPageHeader;
    page.size = page.headerSize();
    for (size_t i = 0; i < page.segments; ++i) page.size += page.lacing[i];
    return page.size <= available;
}

// The stream's first three packets begin with its Vorbis headers (identification, comment, setup);
// the identification header, alone at the start of the first page, gives the rate. Packets are read
// page by page from the file's first bytes, read further when a long comment needs it.
bool readHeaders(std::FILE* f, long fileSize, std::vector<unsigned char>& head, uint32_t& serial, uint32_t& rate) {
    std::array<std::vector<unsigned char>, 3> packets;
    size_t packet = 0;
    for (size_t offset = 0; packet < packets.size();) {
        Page page;
        while (!parsePage(head.data() + offset, head.size() - offset, page)) {
            // A page cut off where the read stopped: read on. Anything else is no page.
            const unsigned char* p = head.data() + offset;
            const bool cut = head.size() - offset < kPageHeader || (std::memcmp(p, "OggS", 4) == 0 && p[4] == 0);
            if (!cut || static_cast<long>(head.size()) >= fileSize) return false;
            const std::vector<unsigned char> more = readAt(f, static_cast<long>(head.size()), kMaxPage);
            if (more.empty()) return false;
            head.insert(head.end(), more.begin(), more.end());
        }
        if (offset == 0) {
            if (!(page.flags & kFirstPage) || page.segments == 0 || page.lacing[0] != kIdentificationSize) return false;
            serial = page.serial;
        }
        if (page.serial == serial) {
            const unsigned char* body = head.data() + offset + page.headerSize();
            for (size_t i = 0; i < page.segments && packet < packets.size(); ++i) {
                std::vector<unsigned char>& p = packets[packet];
                const size_t keep = std::min<size_t>(page.lacing[i], kIdentificationSize - std::min(p.size(), kIdentificationSize));
                p.insert(p.end(), body, body + keep);
                body += page.lacing[i];
                if (page.lacing[i] < 255) ++packet;
            }
        }
        offset += page.size;
    }
    static constexpr unsigned char kTypes[] = {1, 3, 5};
    for (size_t i = 0; i < packets.size(); ++i)
        if (packets[i].size() < kHeaderPrefix || packets[i][0] != kTypes[i] ||
            std::memcmp(packets[i].data() + 1, "vorbis", 6) != 0)
            return false;
    const std::vector<unsigned char>& id = packets[0];
    if (id.size() < kIdentificationSize || le32(id.data() + 7) != 0 || id[11] == 0 || !(id[29] & 1)) return false;
    const unsigned shortBlock = id[28] & 0x0f, longBlock = id[28] >> 4;
    if (shortBlock < 6 || longBlock > 13 || shortBlock > longBlock) return false;
    rate = le32(id.data() + 12);
    return rate != 0;
}

// The granule position of the stream's last whole page with a good CRC, searched from the end.
uint64_t lastGranule(const std::vector<unsigned char>& tail, uint32_t serial) {
    for (size_t at = tail.size() < kPageHeader ? 0 : tail.size() - kPageHeader + 1; at-- > 0;) {
        Page page;
        const unsigned char* p = tail.data() + at;
        if (p[0] == 'O' && parsePage(p, tail.size() - at, page) && page.serial == serial &&
            le32(p + 22) == pageCrc(p, page.size))
            return page.granule;
    }
    return kNoGranule;
}

}  // namespace

double oggDurationSeconds(const std::string& fullPath) {
    File file(std::fopen(fullPath.c_str(), "rb"));
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return -1.0;
    const long size = std::ftell(file.get());
    if (size <= 0) return -1.0;
    // Most sounds are shorter than two pages' reach: one read serves both ends.
    std::vector<unsigned char> head = readAt(file.get(), 0, std::min<size_t>(static_cast<size_t>(size), 2 * kMaxPage));
    uint32_t serial = 0, rate = 0;
    if (!readHeaders(file.get(), size, head, serial, rate)) return -1.0;
    // Every page is shorter than kMaxPage, so the last one starts that near the end.
    const uint64_t samples = static_cast<long>(head.size()) >= size
                                 ? lastGranule(head, serial)
                                 : lastGranule(readAt(file.get(), size - static_cast<long>(kMaxPage), kMaxPage), serial);
    // A stream without a final granule position has no known length.
    if (samples == kNoGranule || samples == 0) return -1.0;
    return static_cast<double>(samples) / rate;
}

}  // namespace engine
