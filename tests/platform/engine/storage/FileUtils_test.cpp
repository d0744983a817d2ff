/*
 * Exercises file lookup, reading and writing against real folders below a temporary one. A
 * relative name is tried in the asset root and then in the writable folder, and the existence,
 * size and read calls share that lookup, while writes are given full paths. Failures come back as
 * false, zero or empty data, not as exceptions. FileUtils is a single shared instance, so each
 * test sets both roots again before it starts.
 */
#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "support/EngineReset.h"
#include "support/TempFolder.h"

namespace {

using engine::FileUtils;
using testutil::readFileRaw;
using testutil::writeFileRaw;
namespace fs = std::filesystem;

// Lays out an asset and a writable folder side by side in one temporary folder, so a test can
// place the same name in either and see which one is found.
class FileUtilsTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets_ = tmp_.path() + "assets/";
        writable_ = tmp_.path() + "writable/";
        fs::create_directories(assets_);
        fs::create_directories(writable_);
        // Both folders exist before they are registered, so tests can write into them directly.
        files().setAssetRoot(assets_);
        files().setWritablePath(writable_);
    }
    static FileUtils& files() { return FileUtils::instance(); }

    // Names in the folder other than "." and "..", to see that no temporary file is left behind.
    static std::vector<std::string> listFolder(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        // A directory iterator gives no fixed order, so sorting is what lets the result be
        // compared with a literal list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // The two paths below lie inside this folder and are of use only while it lives.
    testutil::TempFolder tmp_;
    std::string assets_;
    std::string writable_;
};

// ---- roots ----

TEST(FileUtilsDefaults, AssetRootIsEmptyUntilSet) {
    // A fresh process: earlier tests in this executable may have set a root.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The check runs in a child process and reports through its exit code, 0 for an empty root.
    // The threadsafe style starts the executable anew for it, and a plain TEST is used because the
    // fixture would have set a root. _Exit leaves at once without running exit handlers.
    EXPECT_EXIT(std::_Exit(FileUtils::instance().assetRoot().empty() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST_F(FileUtilsTest, RootsAreStoredWithTrailingSlash) {
    // Given without the slash, while assets_ ends in one, so the setter must add it.
    files().setAssetRoot(tmp_.path() + "assets");
    EXPECT_EQ(files().assetRoot(), assets_);
    files().setWritablePath(tmp_.path() + "writable");
    EXPECT_EQ(files().getWritablePath(), writable_);
}

TEST_F(FileUtilsTest, WritableFolderIsCreatedOnDemand) {
    std::string nested = tmp_.path() + "not/yet/there";
    files().setWritablePath(nested);
    // Setting the path makes no folder; the getter does, with its missing parents, and the order
    // of these checks depends on that.
    EXPECT_FALSE(fs::exists(nested));
    EXPECT_EQ(files().getWritablePath(), nested + "/");
    EXPECT_TRUE(fs::is_directory(nested));
}

// Changes one environment variable for the length of a scope and puts the former state back at the
// end, so that later tests in the process see the original environment. A null value removes the
// variable.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied into a string before the change, because the pointer from getenv may no longer be
        // valid after setenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1); else ::unsetenv(name);
    }
    ~EnvVar() {
        // The optional keeps "was not set" apart from "was set to nothing", so a variable that did
        // not exist is removed again.
        if (old_) ::setenv(name_, old_->c_str(), 1); else ::unsetenv(name_);
    }

private:
    // A borrowed pointer that the destructor still uses, so the name must outlive the object; the
    // callers pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(FileUtilsTest, DefaultWritableFolderFollowsXdgDataHome) {
    std::string xdg = tmp_.path() + "xdg";
    EnvVar env("XDG_DATA_HOME", xdg.c_str());
    // Replaces the folder chosen by SetUp, so the next call has to work out the default from the
    // environment.
    files().setWritablePath("");
    EXPECT_EQ(files().getWritablePath(), xdg + "/asmaulhusna/");
    EXPECT_TRUE(fs::is_directory(xdg + "/asmaulhusna"));
}

TEST_F(FileUtilsTest, DefaultWritableFolderFallsBackToHomeLocalShare) {
    std::string home = tmp_.path() + "home";
    // Must be unset first: a value inherited from the machine would be followed instead of HOME.
    EnvVar xdg("XDG_DATA_HOME", nullptr);
    EnvVar env("HOME", home.c_str());
    files().setWritablePath("");
    EXPECT_EQ(files().getWritablePath(), home + "/.local/share/asmaulhusna/");
    EXPECT_TRUE(fs::is_directory(home + "/.local/share/asmaulhusna"));
}

// ---- lookup ----

TEST_F(FileUtilsTest, FullPathLooksInAssetRootThenWritableFolder) {
    writeFileRaw(assets_ + "both.txt", "a");
    writeFileRaw(writable_ + "both.txt", "w");
    writeFileRaw(assets_ + "img/only_asset.png", "a");
    writeFileRaw(writable_ + "dl/only_writable.zip", "w");

    struct Case {
        std::string name;
        std::string expected;
    };
    // The first row has the name in both folders and the asset root wins. A relative name found in
    // neither comes back as a path in the asset root, and an absolute path comes back unchanged
    // whether or not it exists, so the result alone does not prove that a file is there.
    const std::vector<Case> cases = {
        {"both.txt", assets_ + "both.txt"},
        {"img/only_asset.png", assets_ + "img/only_asset.png"},
        {"dl/only_writable.zip", writable_ + "dl/only_writable.zip"},
        {"nowhere/missing.png", assets_ + "nowhere/missing.png"},
        {"/absolute/missing.png", "/absolute/missing.png"},
        {writable_ + "both.txt", writable_ + "both.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(files().fullPathForFilename(c.name), c.expected) << c.name;
}

TEST_F(FileUtilsTest, ExistenceChecksUseTheSameLookup) {
    writeFileRaw(assets_ + "a.txt", "1");
    writeFileRaw(writable_ + "w.txt", "2");
    fs::create_directories(assets_ + "folderA");
    fs::create_directories(writable_ + "folderW");

    EXPECT_TRUE(files().isFileExist("a.txt"));
    EXPECT_TRUE(files().isFileExist("w.txt"));
    EXPECT_TRUE(files().isFileExist(assets_ + "a.txt"));
    EXPECT_FALSE(files().isFileExist("missing.txt"));
    EXPECT_FALSE(files().isFileExist(tmp_.path() + "missing.txt"));
    EXPECT_FALSE(files().isFileExist("folderA")) << "a folder is not a file";
    EXPECT_FALSE(files().isFileExist(""));

    // The folder check accepts full and relative names alike, and searches both roots for the
    // latter.
    EXPECT_TRUE(files().isDirectoryExist(assets_ + "folderA"));
    EXPECT_TRUE(files().isDirectoryExist("folderA"));
    EXPECT_TRUE(files().isDirectoryExist("folderW"));
    EXPECT_FALSE(files().isDirectoryExist(assets_ + "a.txt")) << "a file is not a folder";
    EXPECT_FALSE(files().isDirectoryExist(tmp_.path() + "nope"));
}

TEST_F(FileUtilsTest, FileSizeIsBytesAndZeroWhenMissing) {
    // The length is passed because the bytes hold a zero in the middle; built from the literal
    // alone the string would stop after "ab", at 2 bytes instead of 5.
    writeFileRaw(assets_ + "five.bin", std::string("ab\0de", 5));
    writeFileRaw(writable_ + "empty.bin", "");
    EXPECT_EQ(files().getFileSize("five.bin"), 5);
    EXPECT_EQ(files().getFileSize(assets_ + "five.bin"), 5);
    EXPECT_EQ(files().getFileSize("empty.bin"), 0);
    // A missing file and an empty one both give 0, so a caller who cares about the difference has
    // to ask isFileExist.
    EXPECT_EQ(files().getFileSize("missing.bin"), 0);
    EXPECT_EQ(files().getFileSize(tmp_.path() + "missing.bin"), 0);
}

// ---- folders ----

TEST_F(FileUtilsTest, CreateDirectoryIsRecursiveAndIdempotent) {
    std::string deep = tmp_.path() + "x/y/z";
    EXPECT_TRUE(files().createDirectory(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    // A folder that is already there counts as success, with or without the closing slash.
    EXPECT_TRUE(files().createDirectory(deep));
    EXPECT_TRUE(files().createDirectory(deep + "/"));
}

TEST_F(FileUtilsTest, CreateDirectoryFailsUnderARegularFile) {
    writeFileRaw(tmp_.path() + "plain", "x");
    EXPECT_FALSE(files().createDirectory(tmp_.path() + "plain/sub"));
    // The path exists here but is a file, so existing alone is not enough for success.
    EXPECT_FALSE(files().createDirectory(tmp_.path() + "plain"));
}

// ---- reading ----

TEST_F(FileUtilsTest, ReadsWholeFilesIncludingZeroBytes) {
    std::string bytes;
    // One of each byte value, so a read in text form, or one that stops at a zero byte, would show
    // up.
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    writeFileRaw(assets_ + "all.bin", bytes);

    EXPECT_EQ(files().getStringFromFile("all.bin"), bytes);
    std::vector<uint8_t> data = files().getDataFromFile("all.bin");
    ASSERT_EQ(data.size(), 256u);
    // The elements are unsigned, so the upper half compares directly with 128 to 255.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(data[i], i);
}

TEST_F(FileUtilsTest, MissingFilesReadAsEmpty) {
    EXPECT_EQ(files().getStringFromFile("missing.txt"), "");
    EXPECT_TRUE(files().getDataFromFile("missing.txt").empty());
    // Opening a folder for reading can succeed on Linux and fail only at the read, so this takes a
    // different path from a missing file.
    EXPECT_TRUE(files().getDataFromFile(tmp_.path()).empty()) << "a folder reads as nothing";
}

// ---- writing ----

TEST_F(FileUtilsTest, WriteCreatesAndReplacesFiles) {
    std::string target = writable_ + "note.txt";
    ASSERT_TRUE(files().writeStringToFile("first", target));
    EXPECT_EQ(readFileRaw(target), "first");
    // Shorter than what it replaces: written over the old bytes without truncating, it would read
    // "2ndst".
    ASSERT_TRUE(files().writeStringToFile("2nd", target));
    EXPECT_EQ(readFileRaw(target), "2nd");
    ASSERT_TRUE(files().writeStringToFile("", target));
    EXPECT_EQ(readFileRaw(target), "");
    EXPECT_TRUE(fs::exists(target));

    std::vector<uint8_t> bytes = {0, 1, 2, 0xFF, 0, 0x7F};
    ASSERT_TRUE(files().writeDataToFile(bytes, writable_ + "data.bin"));
    EXPECT_EQ(files().getDataFromFile(writable_ + "data.bin"), bytes);

    // The exact listing also proves that four writes left no temporary files.
    EXPECT_EQ(listFolder(writable_), (std::vector<std::string>{"data.bin", "note.txt"}));
}

TEST_F(FileUtilsTest, WriteReplacesByRenameNotInPlace) {
    // A second name for the old file keeps the old bytes only when the new ones went to a new file.
    std::string target = writable_ + "store.xml";
    std::string alias = tmp_.path() + "alias.xml";
    writeFileRaw(target, "old contents");
    // A hard link gives one file two names, so writing into it in place would change what both
    // show. Both paths lie in one temporary folder because a hard link cannot cross file systems.
    ASSERT_EQ(::link(target.c_str(), alias.c_str()), 0);

    ASSERT_TRUE(files().writeStringToFile("new", target));
    EXPECT_EQ(readFileRaw(target), "new");
    EXPECT_EQ(readFileRaw(alias), "old contents");
}

TEST_F(FileUtilsTest, WriteFailsWithoutTouchingAnything) {
    writeFileRaw(tmp_.path() + "plain", "x");
    fs::create_directories(writable_ + "folder");
    // Gives the folder contents whose survival can be checked after the failed writes.
    writeFileRaw(writable_ + "folder/inside", "keep");

    const std::vector<std::string> badTargets = {
        tmp_.path() + "missing/folder/file.txt",  // folder does not exist
        tmp_.path() + "plain/file.txt",           // a path component is a regular file
        writable_ + "folder",                     // target is a non-empty folder
        writable_,                                // a folder name
        "",
    };
    for (const auto& target : badTargets) {
        EXPECT_FALSE(files().writeStringToFile("text", target)) << target;
        EXPECT_FALSE(files().writeDataToFile({1, 2, 3}, target)) << target;
    }
    // Writing does not create missing parents; that is left to createDirectory.
    EXPECT_FALSE(fs::exists(tmp_.path() + "missing"));
    EXPECT_EQ(readFileRaw(tmp_.path() + "plain"), "x");
    EXPECT_EQ(readFileRaw(writable_ + "folder/inside"), "keep");
    EXPECT_EQ(listFolder(writable_), (std::vector<std::string>{"folder"})) << "no temporary file left behind";
}

TEST_F(FileUtilsTest, WrittenFilesAreReadableByOthers) {
    std::string target = writable_ + "shared.txt";
    ASSERT_TRUE(files().writeStringToFile("x", target));
    struct stat st{};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mask keeps the permission bits: 0644 lets the owner write and others read. A temporary
    // file from mkstemp starts as 0600, so a write that goes through one has to widen the mode.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(FileUtilsTest, RemoveFileDeletesAndToleratesMissing) {
    std::string target = writable_ + "gone.txt";
    writeFileRaw(target, "x");
    EXPECT_TRUE(files().removeFile(target));
    EXPECT_FALSE(fs::exists(target));
    // The second call finds nothing to delete and still succeeds, since the wanted state is
    // already reached.
    EXPECT_TRUE(files().removeFile(target));
}

}  // namespace
