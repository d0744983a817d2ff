/*
 * Exercises ZipReader on archives written to temporary folders: listing, reading by name, damaged
 * and encrypted entries, and extraction. The tests put an archive on disk, open it with
 * ZipReader::open and compare what comes back with the bytes that went in. The local makeZip uses
 * minizip's writer for well-formed archives, while testutil::makeZip also takes a claimed size, a
 * CRC or a password and so builds archives whose headers disagree with their data. The fixture
 * writes a five-entry pack.zip before each test, and entries_ doubles as the expected content.
 */
#include "engine/storage/ZipReader.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "support/EngineReset.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/ZipFixture.h"

namespace {

using engine::ZipReader;
using Bytes = std::vector<uint8_t>;

struct ZipEntryDef {
    std::string name;
    Bytes data;
    int level;  // 0 = stored, Z_DEFAULT_COMPRESSION = deflated
};

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Raw deflate through zlib, for entries the archive maker is to store deflated.
std::string deflated(const std::string& data) {
    z_stream z{};
    // Negative window bits give a bare deflate stream without zlib's header and checksum, the form
    // a zip entry holds.
    EXPECT_EQ(deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound is the worst case for this input, so one deflate call with Z_FINISH reaches the
    // end of the stream and no output loop is needed. The string is cut to total_out afterwards.
    std::string out(deflateBound(&z, data.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Writes an archive with minizip's writer, entries in the given order.
void makeZip(const std::string& path, const std::vector<ZipEntryDef>& entries) {
    // The ASSERT macros return from this function only, so a failure here is recorded but the
    // calling test carries on.
    zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr) << path;
    for (const auto& e : entries) {
        zip_fileinfo info{};
        // Level 0 selects method 0, plain storage, and any other level deflates;
        // Z_DEFAULT_COMPRESSION is -1, so it falls on the deflate side.
        int method = e.level == 0 ? 0 : Z_DEFLATED;
        ASSERT_EQ(zipOpenNewFileInZip(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method, e.level), ZIP_OK);
        // An empty vector may give a null data pointer, so nothing is written and the entry closes
        // with size zero.
        if (!e.data.empty()) {
            ASSERT_EQ(zipWriteInFileInZip(zf, e.data.data(), static_cast<unsigned>(e.data.size())), ZIP_OK);
        }
        ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
}

// Each repeat adds the 256 byte values in order, so 40 repeats make 10240 bytes and 3 make 768.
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
        // Covers deflated, stored, folder and empty entries. Tests rely on the order, both for the
        // walk and for indexing: entries_[0] is readme.txt and entries_[3] is data/raw.bin.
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
        // images/ and empty.txt give empty data just as an absent entry does, so hasEntry is what
        // tells them apart.
        EXPECT_TRUE(zip->hasEntry(e.name)) << e.name;
    }
}

TEST_F(ZipReaderTest, AbsentEntriesGiveEmpty) {
    auto zip = ZipReader::open(path_);
    ASSERT_NE(zip, nullptr);
    // Near misses of real names: other case, a folder without its slash, a file with one added,
    // and no name at all. Matching has to be exact.
    for (const std::string name : {"missing.txt", "README.TXT", "images", "", "images/1.png/"}) {
        EXPECT_TRUE(zip->entryData(name).empty()) << name;
        EXPECT_FALSE(zip->hasEntry(name)) << name;
    }
}

TEST_F(ZipReaderTest, ReadingDataDoesNotDisturbTheWalk) {
    auto zip = ZipReader::open(path_);
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(zip->firstEntryName(), "readme.txt");
    // The read jumps to the fourth entry, yet the next name must still be the second, images/, and
    // not empty.txt, so the walk's position has to survive a lookup by name.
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
    // With no entries minizip writes just the end record, which is still a valid archive: open
    // must succeed and the walk ends at once.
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
    // Replaces the E of UNIQUE with one other byte, so lengths and offsets in the archive stay
    // right and only the checksum fails.
    raw[at + 5] = 'x';  // stored, so this changes the entry's bytes and breaks its CRC
    testutil::writeFileRaw(damaged, raw);

    auto zip = ZipReader::open(damaged);
    ASSERT_NE(zip, nullptr);
    // The bad entry is read first, so the second read also shows that a failure leaves the reader
    // usable.
    EXPECT_TRUE(zip->entryData("bad.txt").empty());
    EXPECT_EQ(zip->entryData("good.txt"), bytesOf("fine"));
}

// minizip checks the CRC only once the recorded size is read, so a short entry would pass unchecked.
TEST_F(ZipReaderTest, EntryShorterThanItsRecordedSizeGivesEmpty) {
    const std::string data = "only a few bytes";
    // The data is 16 bytes, so the claims are 17 and 4294967280. The second stays under
    // 0xFFFFFFFF, which zip reserves to point at a zip64 size.
    for (uint32_t claimed : {static_cast<uint32_t>(data.size()) + 1, 0xFFFFFFF0u}) {
        SCOPED_TRACE(claimed);
        const std::string lying = tmp_.path() + "lying.zip";
        testutil::writeFileRaw(lying, testutil::makeZip({{"big.bin", data, std::nullopt, claimed}}));
        auto zip = ZipReader::open(lying);
        ASSERT_NE(zip, nullptr);
        // The entry is listed, so the empty result below comes from the failed read and not from
        // an unknown name.
        ASSERT_TRUE(zip->hasEntry("big.bin"));
        EXPECT_TRUE(zip->entryData("big.bin").empty());
    }
    // The same layout with the true size reads back.
    const std::string honest = tmp_.path() + "honest.zip";
    testutil::writeFileRaw(honest, testutil::makeZip({{"big.bin", data}}));
    auto zip = ZipReader::open(honest);
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(zip->entryData("big.bin"), bytesOf(data));
}

// --- the traditional PKWARE encryption ---

// Made by Info-ZIP's zip 3.0 ("zip -P secret"), an independent maker: "names.txt" deflated and
// "s.txt" stored, both encrypted, with their sizes after the data (so the password check is the
// time's high byte).
const char kInfoZipArchive[] =
    "\x50\x4b\x03\x04\x14\x00\x09\x00\x08\x00\xbb\x8e\x9b\x5d\x1b\xf3"
    "\x5a\x9c\x21\x00\x00\x00\x98\x00\x00\x00\x09\x00\x00\x00\x6e\x61"
    "\x6d\x65\x73\x2e\x74\x78\x74\xe6\x50\xed\x0c\xc3\xc5\xcf\x56\xad"
    "\x3d\x43\x3e\x69\x52\x51\xbf\x1b\x22\x0a\x66\x68\x34\xef\x29\xf9"
    "\x29\x4b\x63\x5b\x1d\xb2\x0a\x21\x50\x4b\x07\x08\x1b\xf3\x5a\x9c"
    "\x21\x00\x00\x00\x98\x00\x00\x00\x50\x4b\x03\x04\x0a\x00\x09\x00"
    "\x00\x00\xb9\x8e\x9b\x5d\xea\x59\x06\x6c\x19\x00\x00\x00\x0d\x00"
    "\x00\x00\x05\x00\x00\x00\x73\x2e\x74\x78\x74\x3d\xa1\xb2\x05\x23"
    "\x9b\xfd\xf1\x3d\x73\x1e\xf4\x24\x8d\x13\xce\x7d\x63\xf9\x4f\x3a"
    "\x9a\xa9\xa3\x35\x50\x4b\x07\x08\xea\x59\x06\x6c\x19\x00\x00\x00"
    "\x0d\x00\x00\x00\x50\x4b\x01\x02\x1e\x03\x14\x00\x09\x00\x08\x00"
    "\xbb\x8e\x9b\x5d\x1b\xf3\x5a\x9c\x21\x00\x00\x00\x98\x00\x00\x00"
    "\x09\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\xa4\x81\x00\x00"
    "\x00\x00\x6e\x61\x6d\x65\x73\x2e\x74\x78\x74\x50\x4b\x01\x02\x1e"
    "\x03\x0a\x00\x09\x00\x00\x00\xb9\x8e\x9b\x5d\xea\x59\x06\x6c\x19"
    "\x00\x00\x00\x0d\x00\x00\x00\x05\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\xa4\x81\x58\x00\x00\x00\x73\x2e\x74\x78\x74\x50\x4b"
    "\x05\x06\x00\x00\x00\x00\x02\x00\x02\x00\x6a\x00\x00\x00\xa4\x00"
    "\x00\x00\x00\x00";
const std::string kNamesText = [] {
    std::string s;
    for (int i = 0; i < 8; ++i) s += "Ar-Rahman Ar-Rahim ";
    return s;
}();

TEST_F(ZipReaderTest, EncryptedEntriesReadWithTheRightPasswordOnly) {
    const std::string path = tmp_.path() + "locked.zip";
    // The length is passed because the archive holds zero bytes, which would end a C string early;
    // the minus one drops the literal's own terminator.
    testutil::writeFileRaw(path, std::string(kInfoZipArchive, sizeof kInfoZipArchive - 1));
    auto zip = ZipReader::open(path);
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(zip->entryData("names.txt", "secret"), bytesOf(kNamesText));
    EXPECT_EQ(zip->entryData("s.txt", "secret"), bytesOf("stored bytes\n"));
    // No password, another case, a trailing space and a bare prefix. The format's password check
    // is a single byte, so about one wrong password in 256 gets past it, and then only the inflate
    // step or the CRC can give it away.
    for (const std::string wrong : {"", "Secret", "secret ", "s"}) {
        EXPECT_TRUE(zip->entryData("names.txt", wrong).empty()) << wrong;
        EXPECT_TRUE(zip->entryData("s.txt", wrong).empty()) << wrong;
    }

    // The tests' own archive maker writes what the reader takes (the password check is the CRC's).
    testutil::writeFileRaw(path, testutil::makeZip({{"a.txt", "alpha"}, {"b.txt", kNamesText, deflated(kNamesText)}},
                                                   "pass word"));
    zip = ZipReader::open(path);
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(zip->entryData("a.txt", "pass word"), bytesOf("alpha"));
    EXPECT_EQ(zip->entryData("b.txt", "pass word"), bytesOf(kNamesText));
    EXPECT_TRUE(zip->entryData("a.txt", "password").empty());
    // A password for an entry that is not encrypted is not used.
    testutil::writeFileRaw(path, testutil::makeZip({{"a.txt", "alpha"}}));
    zip = ZipReader::open(path);
    EXPECT_EQ(zip->entryData("a.txt", "unused"), bytesOf("alpha"));
}

// --- extraction ---

// Every file and folder under root, relative, sorted.
std::vector<std::string> treeOf(const std::string& root) {
    std::vector<std::string> out;
    // The iterator throws when root does not exist, so the extraction cases also require the
    // target folder to be there after a failed run.
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        out.push_back(std::filesystem::relative(e.path(), root).generic_string() + (e.is_directory() ? "/" : ""));
    std::sort(out.begin(), out.end());
    return out;
}

struct ExtractCase {
    const char* what;
    std::vector<testutil::ZipEntry> entries;
    std::string password;  // the archive's and the extraction's
    // Expected return of extractTo. Skipped entries do not make it false.
    bool ok;
    std::vector<std::string> tree;  // under the target folder
    std::vector<std::string> skipped;  // names in the skip log line
};

TEST_F(ZipReaderTest, ExtractionWritesWhatStaysInsideTheFolder) {
    const std::string many(3 * 8192 + 5, 'm');  // several chunks
    // Names that would leave the folder are skipped and the run still succeeds, while an entry
    // that cannot be extracted ends the run with false. Files written before the failure stay:
    // with the bad CRC, a.txt remains, b.txt is absent and c.txt is not reached. The size claims
    // are 500 MiB for five bytes, and 10 bytes for 24581.
    const std::vector<ExtractCase> cases = {
        {"files and folders", {{"a.txt", "alpha"}, {"d/", ""}, {"d/e/b.txt", "beta", deflated("beta")}, {"m.bin", many}},
         "", true, {"a.txt", "d/", "d/e/", "d/e/b.txt", "m.bin"}, {}},
        {"encrypted", {{"a.txt", "alpha"}, {"m.bin", many, deflated(many)}}, "pw", true, {"a.txt", "m.bin"}, {}},
        {"outside the folder",
         {{"../up.txt", "x"}, {"/tmp/ah_zip_abs", "x"}, {"d/../../up2", "x"}, {"..\\up3", "x"}, {"\\abs", "x"},
          {"C:/win.txt", "x"}, {"", "x"}, {"in.txt", "fine"}},
         "", true, {"in.txt"}, {"../up.txt", "/tmp/ah_zip_abs", "d/../../up2", "..\\up3", "\\abs", "C:/win.txt", ""}},
        {"backslashes as folders", {{"d\\e\\b.txt", "beta"}, {"f\\", ""}}, "", true, {"d/", "d/e/", "d/e/b.txt", "f/"}, {}},
        {"dots that stay inside", {{"d/./a..b/c.txt", "c"}}, "", true, {"d/", "d/a..b/", "d/a..b/c.txt"}, {}},
        {"bad CRC stops it", {{"a.txt", "alpha"}, {"b.txt", "beta", std::nullopt, std::nullopt, 1234u}, {"c.txt", "c"}},
         "", false, {"a.txt"}, {}},
        {"claims more than it holds", {{"a.txt", "alpha", deflated("alpha"), 500u << 20}}, "", false, {}, {}},
        {"claims less than it holds", {{"a.txt", many, deflated(many), 10u}}, "pw", false, {}, {}},
        {"a file where a folder goes", {{"a", "x"}, {"a/b.txt", "y"}}, "", false, {"a"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::TempFolder top;
        const std::string target = top.path() + "target/";
        testutil::writeFileRaw(top.path() + "in.zip", testutil::makeZip(c.entries, c.password));
        auto zip = ZipReader::open(top.path() + "in.zip");
        ASSERT_NE(zip, nullptr);
        std::vector<std::pair<size_t, size_t>> progress;
        testutil::LogCapture log;
        const bool ok = zip->extractTo(target, c.password, [&](size_t i, size_t n) { progress.emplace_back(i, n); });
        const auto lines = log.lines();
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(treeOf(target), c.tree);
        // Nothing beside the target folder: only the archive and the folder itself.
        EXPECT_EQ(treeOf(top.path()).size(), treeOf(target).size() + 2);
        EXPECT_FALSE(std::filesystem::exists("/tmp/ah_zip_abs"));
        std::vector<std::string> skipped;
        // rfind with position 0 tests for a prefix, and 42 is that prefix's length, so the rest is
        // the entry's name, which may be empty.
        for (const auto& l : lines)
            if (l.rfind("skipped archive entry outside the folder: ", 0) == 0) skipped.push_back(l.substr(42));
        EXPECT_EQ(skipped, c.skipped);
        // One call per entry reached, numbered from 1, with the count.
        ASSERT_FALSE(progress.empty());
        // A failing run may have fewer calls than entries but needs at least one, even when its
        // first entry is the one that fails.
        for (size_t i = 0; i < progress.size(); ++i) EXPECT_EQ(progress[i], std::make_pair(i + 1, c.entries.size()));
        if (c.ok) {
            EXPECT_EQ(progress.size(), c.entries.size());
            for (const auto& e : c.entries) {
                std::string name = e.name;
                std::replace(name.begin(), name.end(), '\\', '/');
                // Skipped names are not in the tree, nor is d/./a..b/c.txt in that spelling, so
                // their content is not compared here. The lookup comes first because back() needs
                // a non-empty name, and the table has an empty one that the tree never holds.
                if (std::find(c.tree.begin(), c.tree.end(), name) != c.tree.end() && name.back() != '/') {
                    EXPECT_EQ(testutil::readFileRaw(target + name), e.data) << name;
                }
            }
        }
    }
}

TEST_F(ZipReaderTest, ExtractionReplacesFilesAndAWrongPasswordWritesNothing) {
    testutil::TempFolder top;
    testutil::writeFileRaw(top.path() + "a.txt", "old");
    testutil::writeFileRaw(top.path() + "in.zip", testutil::makeZip({{"a.txt", "new"}}, "pw"));
    auto zip = ZipReader::open(top.path() + "in.zip");
    ASSERT_NE(zip, nullptr);
    // Both attempts must leave the old a.txt in place, so its content cannot be replaced before
    // the password has proved right.
    EXPECT_FALSE(zip->extractTo(top.path(), "wrong"));
    EXPECT_FALSE(zip->extractTo(top.path(), ""));
    EXPECT_EQ(testutil::readFileRaw(top.path() + "a.txt"), "old");
    EXPECT_TRUE(zip->extractTo(top.path(), "pw"));
    EXPECT_EQ(testutil::readFileRaw(top.path() + "a.txt"), "new");
    // No temporary file stays behind.
    EXPECT_EQ(treeOf(top.path()), (std::vector<std::string>{"a.txt", "in.zip"}));
}

}  // namespace
