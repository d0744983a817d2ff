// Decoding pictures from bytes that come from outside (downloads, packs): a picture or a refusal that
// says why, never a fault.
#include "engine/base/Image.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// An 8 x 8 baseline JPEG of a gradient.
Bytes gradientJpeg() {
    std::vector<std::uint8_t> rgb(8 * 8 * 3);
    for (int i = 0; i < 64; ++i) {
        rgb[i * 3] = static_cast<std::uint8_t>(i * 4);
        rgb[i * 3 + 1] = static_cast<std::uint8_t>(255 - i * 4);
        rgb[i * 3 + 2] = 128;
    }
    Bytes out;
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<Bytes*>(context);
            bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &out, 8, 8, 3, rgb.data(), 90);
    return out;
}

// A DHT segment with one table whose code counts add up to `codes`.
Bytes huffmanSegment(int codes) {
    Bytes counts(16, 0);
    int left = codes;  // at most 16 * 255
    for (auto& count : counts) {
        count = static_cast<std::uint8_t>(std::min(left, 255));
        left -= count;
    }
    const std::size_t length = 2 + 1 + 16 + static_cast<std::size_t>(codes);
    Bytes segment(2 + length, 0);  // the value bytes stay 0
    segment[0] = 0xFF;
    segment[1] = 0xC4;
    segment[2] = static_cast<std::uint8_t>(length >> 8);
    segment[3] = static_cast<std::uint8_t>(length & 0xFF);
    segment[4] = 0x10;  // an AC table, number 0
    std::copy(counts.begin(), counts.end(), segment.begin() + 5);
    return segment;
}

TEST(ImageTest, AJpegDecodesToItsSize) {
    const Bytes jpeg = gradientJpeg();
    engine::Image image;
    ASSERT_TRUE(image.initWithMemory(jpeg.data(), jpeg.size())) << image.error();
    EXPECT_EQ(image.width(), 8);
    EXPECT_EQ(image.height(), 8);
    EXPECT_EQ(image.pixels().size(), 8u * 8u * 4u);
}

TEST(ImageTest, AJpegWithAHuffmanTableOfMoreThan256CodesIsRefused) {
    const Bytes jpeg = gradientJpeg();
    ASSERT_GE(jpeg.size(), 4u);
    struct Case {
        const char* where;
        std::size_t at;  // the segment goes in before this byte
    };
    // Before the frame, and between the scan and the end of the image, where a decoder reads
    // tables too.
    for (const Case& c : {Case{"after the start of the image", 2}, Case{"before the end of the image", jpeg.size() - 2}}) {
        SCOPED_TRACE(c.where);
        for (int codes : {257, 16 * 255}) {
            Bytes bad = jpeg;
            const Bytes segment = huffmanSegment(codes);
            bad.insert(bad.begin() + static_cast<std::ptrdiff_t>(c.at), segment.begin(), segment.end());
            engine::Image image;
            EXPECT_FALSE(image.initWithMemory(bad.data(), bad.size())) << codes << " codes";
            EXPECT_TRUE(image.empty());
            EXPECT_EQ(image.error(), "bad DHT header");
        }
    }
    // A start of the image behind fill bytes, as a decoder takes it too.
    Bytes filled = {0xFF, 0xFF};
    filled.insert(filled.end(), jpeg.begin() + 1, jpeg.begin() + 2);
    const Bytes segment4080 = huffmanSegment(16 * 255);
    filled.insert(filled.end(), segment4080.begin(), segment4080.end());
    filled.insert(filled.end(), jpeg.begin() + 2, jpeg.end());
    engine::Image filledImage;
    EXPECT_FALSE(filledImage.initWithMemory(filled.data(), filled.size()));
    EXPECT_EQ(filledImage.error(), "bad DHT header");

    // A table cut short by the end of the data: what is there already adds up to too many.
    Bytes cut(jpeg.begin(), jpeg.begin() + 2);
    const Bytes segment257 = huffmanSegment(257);
    cut.insert(cut.end(), segment257.begin(), segment257.begin() + 5 + 8);
    engine::Image cutImage;
    EXPECT_FALSE(cutImage.initWithMemory(cut.data(), cut.size()));
    EXPECT_EQ(cutImage.error(), "bad DHT header");

    // 256 codes still fit: the table is legal, and what stb makes of the rest is its own affair.
    Bytes full = jpeg;
    const Bytes segment = huffmanSegment(256);
    full.insert(full.begin() + 2, segment.begin(), segment.end());
    engine::Image image;
    image.initWithMemory(full.data(), full.size());
    EXPECT_NE(image.error(), "bad DHT header");
}

TEST(ImageTest, AJpegScanWithAHuffmanTableNoSegmentDefinedIsRefused) {
    const Bytes jpeg = gradientJpeg();
    const Bytes startOfScan = {0xFF, 0xDA};
    const auto sos = std::search(jpeg.begin(), jpeg.end(), startOfScan.begin(), startOfScan.end());
    ASSERT_NE(sos, jpeg.end());
    // The first component's tables byte: DC table number, then AC table number. The picture defines
    // tables 0 and 1 of each kind.
    const auto tables = static_cast<std::size_t>(sos - jpeg.begin()) + 6;
    for (std::uint8_t undefined : {0x20, 0x02, 0x33}) {
        Bytes bad = jpeg;
        bad[tables] = undefined;
        engine::Image image;
        EXPECT_FALSE(image.initWithMemory(bad.data(), bad.size())) << int(undefined);
        EXPECT_EQ(image.error(), "undefined Huffman table") << int(undefined);
    }
    // The other defined tables are the decoder's to use.
    Bytes other = jpeg;
    other[tables] = 0x11;
    engine::Image image;
    image.initWithMemory(other.data(), other.size());
    EXPECT_NE(image.error(), "undefined Huffman table");
}

TEST(ImageTest, APictureOfMoreThan4096By4096PixelsIsRefusedUnread) {
    // GIF and PNG headers that claim their size; the data after them would never do.
    auto gif = [](int width, int height) {
        return Bytes{'G', 'I', 'F', '8', '9', 'a', static_cast<std::uint8_t>(width & 0xFF),
                     static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(height & 0xFF),
                     static_cast<std::uint8_t>(height >> 8), 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, ';'};
    };
    auto png = [](std::uint32_t width, std::uint32_t height) {
        Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        for (std::uint32_t v : {width, height})
            for (int shift : {24, 16, 8, 0}) b.push_back(static_cast<std::uint8_t>(v >> shift));
        for (std::uint8_t v : {8, 6, 0, 0, 0, 0, 0, 0, 0}) b.push_back(v);  // RGBA, a CRC left wrong
        return b;
    };
    for (const Bytes& bytes : {gif(8192, 65535), gif(4097, 4096), png(8192, 8192), png(65536, 300)}) {
        engine::Image image;
        EXPECT_FALSE(image.initWithMemory(bytes.data(), bytes.size()));
        EXPECT_EQ(image.error(), "picture too large");
    }
    // 4096 x 4096 itself is the decoder's to judge (here: no pixel data).
    const Bytes largest = gif(4096, 4096);
    engine::Image image;
    image.initWithMemory(largest.data(), largest.size());
    EXPECT_NE(image.error(), "picture too large");
}

TEST(ImageTest, APngChunkClaimingMoreBytesThanTheFileIsRefusedUnread) {
    Bytes png;
    const std::uint8_t rgba[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<Bytes*>(context);
            bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &png, 2, 2, 4, rgba, 8);
    engine::Image whole;
    ASSERT_TRUE(whole.initWithMemory(png.data(), png.size()));

    // Before the end chunk: a second data chunk that claims about 2 GB and brings 4 bytes.
    const Bytes claim = {0x7F, 0xFF, 0xFF, 0xF0, 'I', 'D', 'A', 'T', 1, 2, 3, 4};
    Bytes bad = png;
    bad.insert(bad.end() - 12, claim.begin(), claim.end());
    engine::Image image;
    EXPECT_FALSE(image.initWithMemory(bad.data(), bad.size()));
    EXPECT_EQ(image.error(), "PNG chunk longer than the file");

    // The end chunk's checksum cut off is still the decoder's to judge.
    const Bytes noChecksum(png.begin(), png.end() - 4);
    engine::Image cut;
    cut.initWithMemory(noChecksum.data(), noChecksum.size());
    EXPECT_NE(cut.error(), "PNG chunk longer than the file");
}

TEST(ImageTest, EveryRefusalSaysWhy) {
    const Bytes pngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A 2 x 2 PNG whose pixel data stops after its first bytes, then zeros.
    const Bytes cutPng = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
                          0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72,
                          0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x14, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
                          0xcf, 0xc0, 0xf0, 0x1f, 0x08, 0x1b, 0x18, 0xc0, 0x34, 0x10, 0x00, 0x00, 0x3f, 0xd7, 0x08,
                          0x79, 0x8f, 0x13, 0x8a, 0x8a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                          0x00, 0x00, 0x00};
    // A BMP header of 1 x 0 pixels.
    const Bytes bmpWithoutRows = {0x42, 0x4d, 0x3a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x36, 0x00, 0x00, 0x00,
                                  0x28, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
                                  0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x13, 0x0b, 0x00, 0x00,
                                  0x13, 0x0b, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    const std::string text = "not a picture";
    for (const Bytes& bytes :
         {pngSignature, cutPng, bmpWithoutRows, Bytes(text.begin(), text.end()), Bytes{0xFF, 0xD8}}) {
        engine::Image image;
        EXPECT_FALSE(image.initWithMemory(bytes.data(), bytes.size()));
        EXPECT_TRUE(image.empty());
        EXPECT_FALSE(image.error().empty()) << bytes.size() << " bytes";
    }
}

}  // namespace
