#pragma once
// Zip archives for tests, made in memory without minizip or zlib: stored entries, or entries whose
// deflated bytes the test brings; with a password, file entries get the traditional PKWARE cipher.
// Each entry may claim a size or CRC it does not hold, for damaged and hostile archives.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testutil {

struct ZipEntry {
    std::string name;  // a name ending with "/" is a folder
    std::string data;  // the bytes the entry holds once read
    // Deflated form of data (raw deflate); stored when absent.
    std::optional<std::string> deflated = std::nullopt;
    std::optional<std::uint32_t> claimedSize = std::nullopt;  // instead of data's size, in both headers
    std::optional<std::uint32_t> claimedCrc = std::nullopt;
};

inline std::uint32_t zipCrc32(const std::string& bytes) {
    std::uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int i = 0; i < 8; ++i) c = (c & 1) ? (c >> 1) ^ 0xedb88320u : c >> 1;
    }
    return ~c;
}

// A raw deflate stream of stored blocks: valid for any inflater, made without a compressor.
inline std::string deflateStored(const std::string& data) {
    std::string out;
    std::size_t at = 0;
    do {
        const std::size_t n = std::min<std::size_t>(data.size() - at, 0xffff);
        const bool last = at + n == data.size();
        out += static_cast<char>(last ? 1 : 0);
        for (unsigned v : {unsigned(n), unsigned(~n & 0xffff)}) {
            out += static_cast<char>(v & 0xff);
            out += static_cast<char>((v >> 8) & 0xff);
        }
        out.append(data, at, n);
        at += n;
    } while (at < data.size());
    return out;
}

// The traditional cipher's encrypting side (the keys follow the plain text).
class ZipEncryptor {
public:
    explicit ZipEncryptor(const std::string& password) {
        for (unsigned char c : password) update(c);
    }
    unsigned char encrypt(unsigned char plain) {
        const std::uint32_t t = (k2_ | 2u) & 0xffffu;
        const auto cipher = static_cast<unsigned char>(plain ^ ((t * (t ^ 1u)) >> 8));
        update(plain);
        return cipher;
    }

private:
    static std::uint32_t crcByte(std::uint32_t c, unsigned char b) {
        c ^= b;
        for (int i = 0; i < 8; ++i) c = (c & 1) ? (c >> 1) ^ 0xedb88320u : c >> 1;
        return c;
    }
    void update(unsigned char c) {
        k0_ = crcByte(k0_, c);
        k1_ = (k1_ + (k0_ & 0xffu)) * 134775813u + 1u;
        k2_ = crcByte(k2_, static_cast<unsigned char>(k1_ >> 24));
    }
    std::uint32_t k0_ = 0x12345678u, k1_ = 0x23456789u, k2_ = 0x34567890u;
};

// The archive's bytes: local headers and data in order, then the central directory.
inline std::string makeZip(const std::vector<ZipEntry>& entries, const std::string& password = "") {
    auto u16 = [](std::string& s, unsigned v) {
        s += static_cast<char>(v & 0xff);
        s += static_cast<char>((v >> 8) & 0xff);
    };
    auto u32 = [&](std::string& s, std::uint32_t v) {
        u16(s, v & 0xffff);
        u16(s, v >> 16);
    };
    std::string out, central;
    for (const ZipEntry& e : entries) {
        const bool folder = !e.name.empty() && e.name.back() == '/';
        const bool encrypted = !password.empty() && !folder;
        const std::uint32_t crc = e.claimedCrc.value_or(zipCrc32(e.data));
        const std::uint32_t size = e.claimedSize.value_or(static_cast<std::uint32_t>(e.data.size()));
        std::string payload = e.deflated.value_or(e.data);
        if (encrypted) {
            // Twelve header bytes, the last the CRC's high byte (the password check).
            std::string plain = "0123456789a";
            plain += static_cast<char>(crc >> 24);
            plain += payload;
            ZipEncryptor enc(password);
            payload.clear();
            for (unsigned char c : plain) payload += static_cast<char>(enc.encrypt(c));
        }
        const unsigned flags = encrypted ? 1 : 0;
        const unsigned method = e.deflated ? 8 : 0;
        const auto offset = static_cast<std::uint32_t>(out.size());
        // Shared by both headers from "version needed" to the extra field's length.
        std::string common;
        u16(common, 20);
        u16(common, flags);
        u16(common, method);
        u16(common, 0);       // time
        u16(common, 0x21);    // date: 1980-01-01
        u32(common, crc);
        u32(common, static_cast<std::uint32_t>(payload.size()));
        u32(common, size);
        u16(common, static_cast<unsigned>(e.name.size()));
        u16(common, 0);
        out += "PK\x03\x04";
        out += common;
        out += e.name;
        out += payload;
        central += "PK\x01\x02";
        u16(central, 20);  // made by
        central += common;
        u16(central, 0);  // comment
        u16(central, 0);  // disk
        u16(central, 0);  // internal attributes
        u32(central, folder ? 0x10 : 0);
        u32(central, offset);
        central += e.name;
    }
    const auto centralOffset = static_cast<std::uint32_t>(out.size());
    out += central;
    out += "PK\x05\x06";
    u16(out, 0);
    u16(out, 0);
    u16(out, static_cast<unsigned>(entries.size()));
    u16(out, static_cast<unsigned>(entries.size()));
    u32(out, static_cast<std::uint32_t>(central.size()));
    u32(out, centralOffset);
    u16(out, 0);
    return out;
}

}  // namespace testutil
