#include "engine/storage/ZipReader.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "support/EngineReset.h"
#include "support/TempFolder.h"

namespace {

using engine::ZipReader;
using Bytes = std::vector<uint8_t>;

struct ZipEntryDef {
    std::string name;
    Bytes data;
    int level;  // 0 = stored, Z_DEFAULT_COMPRESSION = deflated
};

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Writes an archive with minizip's writer, entries in the given order.
void makeZip(const std::string& path, const std::vector<ZipEntryDef>& entries) {
    zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr) << path;
    for (const auto& e : entries) {
        zip_fileinfo info{};
        int method = e.level == 0 ? 0 : Z_DEFLATED;
        ASSERT_EQ(zipOpenNewFileInZip(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method, e.level), ZIP_OK);
        if (!e.data.empty()) {
            ASSERT_EQ(zipWriteInFileInZip(zf, e.data.data(), static_cast<unsigned>(e.data.size())), ZIP_OK);
        }
        ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
}

Bytes allByteValues(int repeats) {
    Bytes b;
    for (int r = 0; r < repeats; ++r)
        for (int i = 0; i < 256; ++i) b.push_back(static_cast<uint8_t>(i));
    return b;
}

class ZipReaderTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        path_ = tmp_.path() + "pack.zip";
        entries_ = {
            {"readme.txt", bytesOf("Bismillah\n"), Z_DEFAULT_COMPRESSION},
            {"images/", {}, 0},
            {"images/1.png", allByteValues(40), Z_DEFAULT_COMPRESSION},
            {"data/raw.bin", allByteValues(3), 0},
            {"empty.txt", {}, Z_DEFAULT_COMPRESSION},
        };
        makeZip(path_, entries_);
    }
    testutil::TempFolder tmp_;
    std::string path_;
    std::vector<ZipEntryDef> entries_;
};

TEST_F(ZipReaderTest, ListsEntriesInArchiveOrderThenEmpty) {
    auto zip = ZipReader::open(path_);
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(zip->entryCount(), 5u);

    std::vector<std::string> names;
    for (std::string n = zip->firstEntryName(); !n.empty(); n = zip->nextEntryName()) names.push_back(n);
    EXPECT_EQ(names, (std::vector<std::string>{"readme.txt", "images/", "images/1.png", "data/raw.bin", "empty.txt"}));
    EXPECT_EQ(zip->nextEntryName(), "") << "stays at the end";
    EXPECT_EQ(zip->firstEntryName(), "readme.txt") << "first restarts the walk";
}

TEST_F(ZipReaderTest, EntryDataGivesUncompressedBytes) {
    auto zip = ZipReader::open(path_);
    ASSERT_NE(zip, nullptr);
    for (const auto& e : entries_) {
        EXPECT_EQ(zip->entryData(e.name), e.data) << e.name;
        EXPECT_TRUE(zip->hasEntry(e.name)) << e.name;
    }
}

TEST_F(ZipReaderTest, AbsentEntriesGiveEmpty) {
    auto zip = ZipReader::open(path_);
    ASSERT_NE(zip, nullptr);
    for (const std::string name : {"missing.txt", "README.TXT", "images", "", "images/1.png/"}) {
        EXPECT_TRUE(zip->entryData(name).empty()) << name;
        EXPECT_FALSE(zip->hasEntry(name)) << name;
    }
}

TEST_F(ZipReaderTest, ReadingDataDoesNotDisturbTheWalk) {
    auto zip = ZipReader::open(path_);
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(zip->firstEntryName(), "readme.txt");
    EXPECT_EQ(zip->entryData("data/raw.bin"), entries_[3].data);
    EXPECT_EQ(zip->nextEntryName(), "images/");
    EXPECT_EQ(zip->entryData("readme.txt"), entries_[0].data);
    EXPECT_EQ(zip->nextEntryName(), "images/1.png");
}

TEST_F(ZipReaderTest, RelativePathsResolveUnderTheAssetRoot) {
    engine::FileUtils::instance().setAssetRoot(tmp_.path());
    auto zip = ZipReader::open("pack.zip");
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(zip->entryCount(), 5u);
}

TEST_F(ZipReaderTest, EmptyArchiveHasNoEntries) {
    std::string empty = tmp_.path() + "empty.zip";
    makeZip(empty, {});
    auto zip = ZipReader::open(empty);
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(zip->entryCount(), 0u);
    EXPECT_EQ(zip->firstEntryName(), "");
    EXPECT_EQ(zip->nextEntryName(), "");
}

TEST_F(ZipReaderTest, MissingOrNonZipFilesDoNotOpen) {
    EXPECT_EQ(ZipReader::open(tmp_.path() + "missing.zip"), nullptr);
    testutil::writeFileRaw(tmp_.path() + "fake.zip", "this is not a zip archive at all, just text");
    EXPECT_EQ(ZipReader::open(tmp_.path() + "fake.zip"), nullptr);
    testutil::writeFileRaw(tmp_.path() + "zero.zip", "");
    EXPECT_EQ(ZipReader::open(tmp_.path() + "zero.zip"), nullptr);
}

TEST_F(ZipReaderTest, DamagedEntryGivesEmptyAndOthersStillRead) {
    std::string damaged = tmp_.path() + "damaged.zip";
    const std::string marker = "UNIQUE-STORED-CONTENT-0123456789";
    makeZip(damaged, {{"good.txt", bytesOf("fine"), 0}, {"bad.txt", bytesOf(marker), 0}});
    std::string raw = testutil::readFileRaw(damaged);
    auto at = raw.find(marker);
    ASSERT_NE(at, std::string::npos);
    raw[at + 5] = 'x';  // stored, so this changes the entry's bytes and breaks its CRC
    testutil::writeFileRaw(damaged, raw);

    auto zip = ZipReader::open(damaged);
    ASSERT_NE(zip, nullptr);
    EXPECT_TRUE(zip->entryData("bad.txt").empty());
    EXPECT_EQ(zip->entryData("good.txt"), bytesOf("fine"));
}

// One stored entry whose headers record `claimedSize` bytes, whatever it holds; its CRC is right.
std::string zipWithRecordedSize(const std::string& name, const std::string& data, uint32_t claimedSize) {
    std::string out;
    auto u16 = [&out](unsigned v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const auto crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    const auto size = static_cast<uint32_t>(data.size());
    const auto nameLength = static_cast<unsigned>(name.size());
    u32(0x04034b50);  // local header
    u16(20), u16(0), u16(0), u16(0), u16(0);
    u32(crc), u32(size), u32(claimedSize), u16(nameLength), u16(0);
    out += name + data;
    const auto centralAt = static_cast<uint32_t>(out.size());
    u32(0x02014b50);  // central header
    u16(20), u16(20), u16(0), u16(0), u16(0), u16(0);
    u32(crc), u32(size), u32(claimedSize), u16(nameLength), u16(0), u16(0), u16(0), u16(0), u32(0), u32(0);
    out += name;
    const auto centralSize = static_cast<uint32_t>(out.size()) - centralAt;
    u32(0x06054b50);  // end record
    u16(0), u16(0), u16(1), u16(1), u32(centralSize), u32(centralAt), u16(0);
    return out;
}

// minizip checks the CRC only once the recorded size is read, so a short entry would pass unchecked.
TEST_F(ZipReaderTest, EntryShorterThanItsRecordedSizeGivesEmpty) {
    const std::string data = "only a few bytes";
    for (uint32_t claimed : {static_cast<uint32_t>(data.size()) + 1, 0xFFFFFFF0u}) {
        SCOPED_TRACE(claimed);
        const std::string lying = tmp_.path() + "lying.zip";
        testutil::writeFileRaw(lying, zipWithRecordedSize("big.bin", data, claimed));
        auto zip = ZipReader::open(lying);
        ASSERT_NE(zip, nullptr);
        ASSERT_TRUE(zip->hasEntry("big.bin"));
        EXPECT_TRUE(zip->entryData("big.bin").empty());
    }
    // The same layout with the true size reads back.
    const std::string honest = tmp_.path() + "honest.zip";
    testutil::writeFileRaw(honest, zipWithRecordedSize("big.bin", data, static_cast<uint32_t>(data.size())));
    auto zip = ZipReader::open(honest);
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(zip->entryData("big.bin"), bytesOf(data));
}

}  // namespace
