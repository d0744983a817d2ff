#include "engine/base/Image.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <climits>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {
namespace {

// Picture-sized buffers (a texture-pack sheet and stb's own buffers are 11 to 16 MiB each) are mapped
// and given back on their own. glibc's moving threshold would otherwise serve them from a heap after
// the first one is freed, and that heap keeps the memory: decodes on the background queue left about
// 60 MiB in its thread's arena once the renderer had dropped the sheets' CPU copies.
void mapPictureSizedBuffers() {
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_MMAP_THRESHOLD, 4 << 20); });
#endif
}

// As stb tells a JPEG: its start-of-image marker, after any number of 0xFF fill bytes.
bool isJpeg(const uint8_t* data, size_t size) {
    size_t at = 0;
    while (at < size && data[at] == 0xFF) ++at;
    return at > 0 && at < size && data[at] == 0xD8;
}

// stb_image 2.27 (Debian's libstb) trusts a JPEG's Huffman tables in two ways later stb does not: it
// writes past its tables when a DHT segment declares more than 256 codes, and it decodes a scan with a
// table no DHT segment defined, reading the uninitialised table's offsets as indices. Walks the JPEG's
// segments, the ones between scans too, and names the fault, or answers null; the bytes of anything
// else are stb's to judge.
const char* jpegHuffmanFault(const uint8_t* data, size_t size) {
    bool defined[2][4] = {};  // [DC, AC][table number]
    bool progressive = false;
    size_t at = 0;
    while (at < size && data[at] == 0xFF) ++at;
    ++at;  // past the start-of-image marker
    while (at + 1 < size) {
        if (data[at] != 0xFF) {  // entropy-coded data of a scan: look for the next marker
            ++at;
            continue;
        }
        const uint8_t marker = data[at + 1];
        // Stuffed bytes, fill bytes and restart markers belong to the scan; they carry no length.
        if (marker == 0x00 || marker == 0xFF || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += marker == 0xFF ? 1 : 2;
            continue;
        }
        if (marker == 0xD9) return nullptr;  // end of image
        if (at + 4 > size) return nullptr;   // cut short: stb fails it
        const size_t length = (static_cast<size_t>(data[at + 2]) << 8) | data[at + 3];
        const size_t end = std::min(size, at + 2 + length);
        if (marker == 0xC2) progressive = true;
        if (marker == 0xC4) {
            // As stb reads them: tables follow each other while the segment's length lasts, the last
            // one's bytes read on past it, and bytes past the end of the data read as 0.
            for (size_t table = at + 4; table < at + 2 + length && table < size;) {
                size_t codes = 0;
                for (size_t i = 1; i <= 16 && table + i < size; ++i) codes += data[table + i];
                if (codes > 256) return "bad DHT header";
                const uint8_t kind = data[table] >> 4, number = data[table] & 15;
                if (kind <= 1 && number <= 3) defined[kind][number] = true;
                table += 17 + codes;
            }
        }
        if (marker == 0xDA && at + 5 <= end) {
            // Components (id, DC and AC table numbers), then the spectral start and the approximation.
            const size_t components = data[at + 4];
            const size_t spectral = at + 5 + 2 * components;
            if (spectral + 2 < end) {
                const bool firstDcPass = data[spectral] == 0 && (data[spectral + 2] >> 4) == 0;
                const bool usesDc = !progressive || firstDcPass;
                const bool usesAc = !progressive || data[spectral] != 0;
                for (size_t c = 0; c < components; ++c) {
                    const uint8_t dc = data[at + 6 + 2 * c] >> 4, ac = data[at + 6 + 2 * c] & 15;
                    if (dc > 3 || ac > 3) break;  // stb refuses the scan
                    if ((usesDc && !defined[0][dc]) || (usesAc && !defined[1][ac])) return "undefined Huffman table";
                }
            }
        }
        if (length < 2) return nullptr;  // a malformed length: stb fails it
        at += 2 + length;
    }
    return nullptr;
}

bool isPng(const uint8_t* data, size_t size) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return size >= 8 && std::equal(kSignature, kSignature + 8, data);
}

// stb grows its buffer for a PNG's pixel data to what each data chunk claims before it reads the chunk,
// so a few bytes claiming a 2 GB chunk reserve 2 GB. Says whether every chunk's data lies inside the
// file; a cut-short header or a missing checksum is stb's to judge.
bool pngChunksFit(const uint8_t* data, size_t size) {
    for (size_t at = 8; at + 8 <= size;) {
        const size_t length = (static_cast<size_t>(data[at]) << 24) | (static_cast<size_t>(data[at + 1]) << 16) |
                              (static_cast<size_t>(data[at + 2]) << 8) | data[at + 3];
        if (length > size - at - 8) return false;
        if (std::equal(data + at + 4, data + at + 8, "IEND")) return true;
        at += 12 + length;  // length, type, data, checksum
    }
    return true;
}

// A decoder reserves 4 bytes a pixel (a GIF three times that) before the data proves anything, so a
// picture that claims more pixels than a 4096 x 4096 texture is refused unread: a few bytes of header
// must not ask for gigabytes.
constexpr long long kMaxPixels = 4096LL * 4096;

}  // namespace

bool Image::initWithMemory(const uint8_t* data, size_t size) {
    mapPictureSizedBuffers();
    width_ = height_ = 0;
    pixels_.clear();
    error_.clear();
    if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) {
        error_ = "no data";
        return false;
    }
    if (isJpeg(data, size)) {
        if (const char* fault = jpegHuffmanFault(data, size)) {
            error_ = fault;
            return false;
        }
    }
    if (isPng(data, size) && !pngChunksFit(data, size)) {
        error_ = "PNG chunk longer than the file";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    if (stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels) &&
        static_cast<long long>(w) * h > kMaxPixels) {
        error_ = "picture too large";
        return false;
    }
    stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!decoded) {
        // Some of stb's failures leave the reason empty; a failure still says it failed.
        const char* reason = stbi_failure_reason();
        error_ = reason && *reason ? reason : "unknown format";
        return false;
    }
    if (w <= 0 || h <= 0) {  // stb accepts a BMP of no rows; a picture has pixels
        stbi_image_free(decoded);
        error_ = "no pixels";
        return false;
    }
    pixels_.assign(decoded, decoded + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(decoded);
    width_ = w;
    height_ = h;
    return true;
}

bool Image::initWithRawRGBA(int width, int height, std::vector<uint8_t> rgba) {
    error_.clear();
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        width_ = height_ = 0;
        pixels_.clear();
        error_ = "size does not match the pixels";
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    return true;
}

void Image::premultiplyAlpha() {
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        unsigned a = pixels_[i + 3];
        if (a == 255) continue;
        // Rounded, so 255 * a / 255 stays exact and a half-transparent white reads 128, not 127.
        for (size_t k = 0; k < 3; ++k) pixels_[i + k] = static_cast<uint8_t>((pixels_[i + k] * a + 127) / 255);
    }
}

}  // namespace engine
