/*
 * Tests the key-value store for settings, chiefly that a value set is in the file by the time the
 * setter returns. The store loads its XML file on first use from the writable folder, answers
 * reads from memory, and replaces the file by an atomic write on a change unless a batch is open.
 * Calling reload forgets the memory, which is how the tests stand in for a new process. The store
 * is one shared instance, so the order matters: set the writable folder first, then reload.
 */
#include "engine/storage/UserDefault.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <climits>
#include <csignal>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "support/EngineReset.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using engine::UserDefault;
using testutil::readFileRaw;
using testutil::writeFileRaw;
namespace fs = std::filesystem;

// Gives the shared store a fresh folder for each test and captures the log, so the warnings it
// raises can be counted.
class UserDefaultTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        useFolder(tmp_.path());
    }

    // Points the writable folder somewhere and acts as a freshly started process.
    void useFolder(const std::string& folder) {
        // Set before the reload, so that the next load looks in the new folder. Changing the
        // folder alone would leave the values of the old one in memory.
        engine::FileUtils::instance().setWritablePath(folder);
        store().reload();
    }
    static UserDefault& store() { return UserDefault::instance(); }
    // Spelled out here rather than taken from the store, so filePath itself can be checked against
    // it.
    std::string storePath() const { return tmp_.path() + "UserDefault.xml"; }

    testutil::TempFolder tmp_;
    testutil::LogCapture log_;
    // The store's warnings, in order.
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        // Filtered by level and tag, so lines logged by other parts of the engine do not upset the
        // counts.
        for (const auto& r : log_.records())
            if (r.level == engine::LogLevel::Warn && r.tag == "UserDefault") out.push_back(r.message);
        return out;
    }
};

// ---- values and types ----

TEST_F(UserDefaultTest, MissingKeysGiveTheDefault) {
    EXPECT_FALSE(store().hasKey("nothing"));
    // The defaults differ from zero and false, so a getter that ignored its argument would be
    // caught.
    EXPECT_TRUE(store().getBoolForKey("nothing", true));
    EXPECT_EQ(store().getIntegerForKey("nothing", 7), 7);
    EXPECT_EQ(store().getFloatForKey("nothing", 1.5f), 1.5f);
    EXPECT_EQ(store().getDoubleForKey("nothing", 2.25), 2.25);
    EXPECT_EQ(store().getStringForKey("nothing", "def"), "def");
    EXPECT_FALSE(fs::exists(storePath())) << "reading writes nothing";
}

TEST_F(UserDefaultTest, BoolsAndIntegersRoundTripThroughTheFile) {
    const std::vector<bool> bools = {true, false};
    const std::vector<int> ints = {0, 1, -1, 42, INT_MAX, INT_MIN};
    for (size_t i = 0; i < bools.size(); ++i) store().setBoolForKey("b" + std::to_string(i), bools[i]);
    for (size_t i = 0; i < ints.size(); ++i) store().setIntegerForKey("i" + std::to_string(i), ints[i]);

    // The first pass reads what the setters left in memory and ends with a reload; the second
    // therefore reads what reached the file. The tests below use the same two passes.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reload");
        // The default is the opposite of the stored value, so falling back to it cannot pass for a
        // hit.
        for (size_t i = 0; i < bools.size(); ++i) EXPECT_EQ(store().getBoolForKey("b" + std::to_string(i), !bools[i]), bools[i]);
        for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store().getIntegerForKey("i" + std::to_string(i), 12345), ints[i]);
        store().reload();
    }
}

TEST_F(UserDefaultTest, FloatsAndDoublesRoundTripExactly) {
    // Chosen to strain the conversion to text. 0.1 and 1/3 have no exact binary form and need up
    // to 9 significant digits as float and 17 as double to come back unchanged. FLT_TRUE_MIN is
    // subnormal, for which strtof may report a range error although its result is right.
    const std::vector<float> floats = {0.0f, 0.1f, -3.5e-20f, 1.0f / 3.0f, FLT_MAX, FLT_MIN, -FLT_TRUE_MIN};
    const std::vector<double> doubles = {0.0, 0.1, 1e300, -2.0 / 3.0, DBL_MAX, DBL_MIN, 123456789.123456789};
    for (size_t i = 0; i < floats.size(); ++i) store().setFloatForKey("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < doubles.size(); ++i) store().setDoubleForKey("d" + std::to_string(i), doubles[i]);

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reload");
        // Compared exactly, not within a tolerance: one lost bit is a failure.
        for (size_t i = 0; i < floats.size(); ++i) EXPECT_EQ(store().getFloatForKey("f" + std::to_string(i), 99.f), floats[i]) << i;
        for (size_t i = 0; i < doubles.size(); ++i) EXPECT_EQ(store().getDoubleForKey("d" + std::to_string(i), 99.0), doubles[i]) << i;
        store().reload();
    }
}

TEST_F(UserDefaultTest, TextRoundTripsAnyBytes) {
    // XML cannot carry these as they are. A parser turns tabs and line breaks in an attribute into
    // spaces, and zero and most control bytes are not allowed at all, so the file needs an escaped
    // form. The percent sign must be escaped too, or "%41" would come back as "A".
    const std::vector<std::string> texts = {
        "",
        "hello",
        "\xD8\xA7\xD9\x84\xD8\xB1\xD8\xAD\xD9\x85\xD9\x86",  // UTF-8 Arabic
        "  leading and trailing spaces  ",
        "line\nbreak\ttab\rreturn",
        std::string("nul\0inside", 10),
        "xml <tag attr=\"v\"> & 'quote' ]]>",
        "percent %41 %zz %",
        "\x01\x02\x7F\x80\xFF\xFE invalid UTF-8",
    };
    for (size_t i = 0; i < texts.size(); ++i) store().setStringForKey("s" + std::to_string(i), texts[i]);

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reload");
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_TRUE(store().hasKey("s" + std::to_string(i)));
            EXPECT_EQ(store().getStringForKey("s" + std::to_string(i), "default"), texts[i]) << i;
        }
        store().reload();
    }
}

TEST_F(UserDefaultTest, KeysMayHoldAnyBytesToo) {
    // The last key has a zero in the middle and is 3 bytes long; treated as a C string it would
    // shrink to "z".
    const std::vector<std::string> keys = {"plain", "with space", "\xD9\x85", "a%b", "q\"<&>", std::string("z\0z", 3)};
    for (size_t i = 0; i < keys.size(); ++i) store().setIntegerForKey(keys[i], static_cast<int>(i) + 100);
    // No pass in memory here: it is the escaping of keys in the file that is under test.
    store().reload();
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store().getIntegerForKey(keys[i], -1), static_cast<int>(i) + 100) << i;
}

TEST_F(UserDefaultTest, ReadingAsAnotherTypeGivesTheDefault) {
    store().setBoolForKey("bool", true);
    store().setIntegerForKey("int", 1);
    store().setFloatForKey("float", 1.0f);
    store().setDoubleForKey("double", 1.0);
    store().setStringForKey("string", "1");

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reload");
        // The stored values are all some form of 1 or true and would convert easily, so getting
        // the default shows that the type is compared first and nothing is converted.
        for (const std::string key : {"int", "float", "double", "string"}) EXPECT_FALSE(store().getBoolForKey(key, false)) << key;
        for (const std::string key : {"bool", "float", "double", "string"}) EXPECT_EQ(store().getIntegerForKey(key, -7), -7) << key;
        for (const std::string key : {"bool", "int", "double", "string"}) EXPECT_EQ(store().getFloatForKey(key, -7.f), -7.f) << key;
        for (const std::string key : {"bool", "int", "float", "string"}) EXPECT_EQ(store().getDoubleForKey(key, -7.0), -7.0) << key;
        for (const std::string key : {"bool", "int", "float", "double"}) EXPECT_EQ(store().getStringForKey(key, "d"), "d") << key;
        store().reload();
    }
}

TEST_F(UserDefaultTest, SettingAnotherTypeReplacesTheValue) {
    store().setIntegerForKey("score", 10);
    store().setStringForKey("score", "ten");
    store().reload();
    // One key holds one entry: the text took the number's place, and the old type did not survive
    // in the file beside it.
    EXPECT_EQ(store().getIntegerForKey("score", -1), -1);
    EXPECT_EQ(store().getStringForKey("score", ""), "ten");
}

// ---- the file ----

TEST_F(UserDefaultTest, EverySetWritesTheFileInTheWritableFolder) {
    store().setIntegerForKey("level", 3);
    EXPECT_EQ(store().filePath(), storePath());
    ASSERT_TRUE(fs::exists(storePath()));
    std::string first = readFileRaw(storePath());
    store().setIntegerForKey("level", 4);
    EXPECT_NE(readFileRaw(storePath()), first);

    // Another process would read the file as it is now.
    fs::create_directories(tmp_.path() + "copy");
    fs::copy_file(storePath(), tmp_.path() + "copy/UserDefault.xml");
    // Reads through a copy in another folder, so the 4 can come from the file's bytes alone and
    // not from anything the store still had in memory.
    useFolder(tmp_.path() + "copy");
    EXPECT_EQ(store().getIntegerForKey("level", 0), 4);
}

TEST_F(UserDefaultTest, SettingTheValueAKeyHoldsLeavesTheFileAsItIs) {
    store().setBoolForKey("assetLoaded", false);
    store().setFloatForKey("size", 0.0f);
    struct stat before {};
    // The inode number identifies the file itself. An atomic write builds the new file while the
    // old one still exists, so the two cannot share a number, whereas timestamps might be too
    // coarse to differ.
    ASSERT_EQ(::stat(storePath().c_str(), &before), 0);
    store().setBoolForKey("assetLoaded", false);
    store().setFloatForKey("size", 0.0f);
    struct stat after {};
    ASSERT_EQ(::stat(storePath().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "an atomic write would have put a new file in place";
    // Another value, another type or another sign is written.
    store().setFloatForKey("size", -0.0f);
    // False and 0 look alike, but the type differs, so this has to be written. If it were skipped,
    // the integer read below would give its default of 5.
    store().setIntegerForKey("assetLoaded", 0);
    useFolder(tmp_.path());
    // 0.0f == -0.0f is true, so neither the store's test for an unchanged value nor this check can
    // rely on ==; the sign bit has to be looked at.
    EXPECT_TRUE(std::signbit(store().getFloatForKey("size", 1.0f)));
    EXPECT_EQ(store().getIntegerForKey("assetLoaded", 5), 0);
}

TEST_F(UserDefaultTest, AfterAFailedWriteTheSameValueIsWrittenAgain) {
    std::string folder = tmp_.path() + "vanishing/";
    useFolder(folder);
    // The read makes the store load and settle on its file while the folder is still there.
    EXPECT_FALSE(store().hasKey("x"));
    fs::remove_all(folder);
    store().setIntegerForKey("x", 9);
    fs::create_directories(folder);
    // Memory already holds 9, yet this set must write. The shortcut for unchanged values may apply
    // only when the last write reached the file.
    store().setIntegerForKey("x", 9);
    ASSERT_TRUE(fs::exists(folder + "UserDefault.xml"));
    useFolder(folder);
    EXPECT_EQ(store().getIntegerForKey("x", 0), 9);
}

TEST_F(UserDefaultTest, ABatchWritesItsSetsOnceWhenTheOutermostBatchCloses) {
    store().setIntegerForKey("kept", 1);
    const std::string before = readFileRaw(storePath());
    {
        // Writing is held back for as long as a batch object lives. Batches nest, and closing an
        // inner one must not write while an outer one is open.
        UserDefault::WriteBatch outer;
        store().setBoolForKey("assetLoaded", false);
        {
            UserDefault::WriteBatch inner;
            store().setIntegerForKey("FORCE_UNZIP", 13);
        }
        store().setStringForKey("APP_VERSION", "2.0");
        EXPECT_EQ(store().getIntegerForKey("FORCE_UNZIP", 0), 13) << "read back at once";
        // Checked after the inner batch has closed and another set has followed, so both the
        // nesting and the holding back are covered. The file shows the old state or the new one,
        // not a mixture.
        EXPECT_EQ(readFileRaw(storePath()), before) << "a kill now leaves the file as before the batch";
    }
    useFolder(tmp_.path());
    // The write at the close covers the whole store, so a value set before the batch is still
    // there.
    EXPECT_EQ(store().getIntegerForKey("kept", 0), 1);
    EXPECT_FALSE(store().getBoolForKey("assetLoaded", true));
    EXPECT_EQ(store().getIntegerForKey("FORCE_UNZIP", 0), 13);
    EXPECT_EQ(store().getStringForKey("APP_VERSION", ""), "2.0");
    // A batch that changes nothing writes nothing; sets after it write through again.
    struct stat unchanged {};
    ASSERT_EQ(::stat(storePath().c_str(), &unchanged), 0);
    { UserDefault::WriteBatch idle; }
    // The same inode as before means that closing the idle batch put no new file in place.
    struct stat after {};
    ASSERT_EQ(::stat(storePath().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, unchanged.st_ino);
    // Outside a batch again, so this set must reach the file by itself.
    store().setIntegerForKey("kept", 2);
    EXPECT_NE(readFileRaw(storePath()).find("kept"), std::string::npos);
    useFolder(tmp_.path());
    EXPECT_EQ(store().getIntegerForKey("kept", 0), 2);
}

TEST_F(UserDefaultTest, LoadsAHandWrittenFileLazily) {
    writeFileRaw(storePath(),
                 "<?xml version=\"1.0\"?>\n"
                 "<userDefault>\n"
                 "  <entry key=\"sound\" type=\"bool\" value=\"true\"/>\n"
                 "  <entry key=\"stars\" type=\"int\" value=\"-12\"/>\n"
                 "  <entry key=\"volume\" type=\"float\" value=\"0.5\"/>\n"
                 "  <entry key=\"ratio\" type=\"double\" value=\"0.25\"/>\n"
                 "  <entry key=\"name\" type=\"string\" value=\"Ali%20Baba\"/>\n"
                 "  <entry key=\"broken\" type=\"int\" value=\"notanumber\"/>\n"
                 "</userDefault>\n");
    // Forgets what is in memory; the file is then read at the first get below.
    store().reload();
    EXPECT_TRUE(store().getBoolForKey("sound", false));
    EXPECT_EQ(store().getIntegerForKey("stars", 0), -12);
    EXPECT_EQ(store().getFloatForKey("volume", 0.f), 0.5f);
    EXPECT_EQ(store().getDoubleForKey("ratio", 0.0), 0.25);
    // The file's %20 is decoded to a space on loading.
    EXPECT_EQ(store().getStringForKey("name", ""), "Ali Baba");
    // One bad value costs its own entry and no more; the file as a whole is not treated as
    // damaged.
    EXPECT_FALSE(store().hasKey("broken")) << "an unreadable entry is skipped, the rest kept";
}

TEST_F(UserDefaultTest, ValuesFollowTheWritableFolderOfTheProcess) {
    std::string other = tmp_.path() + "other/";
    store().setStringForKey("who", "first");
    // The folder does not exist yet; the writable path is created when it is asked for, as the
    // file tests show.
    useFolder(other);
    EXPECT_FALSE(store().hasKey("who"));
    store().setStringForKey("who", "second");
    EXPECT_EQ(store().filePath(), other + "UserDefault.xml");

    // Going back must show the first value: the set made meanwhile went to the other folder's
    // file.
    useFolder(tmp_.path());
    EXPECT_EQ(store().getStringForKey("who", ""), "first");
    useFolder(other);
    EXPECT_EQ(store().getStringForKey("who", ""), "second");
}

// A child process sets one value and dies at once, as a phone kills an app; the parent then starts
// afresh and must find the value.
void runChildAndKill(const std::function<void()>& set, bool bySignal) {
    // The child gets a copy of the parent's memory, loaded store included, so what it sets can
    // reach the parent only through the file. The return type must stay void, because the ASSERT
    // macros return from the function they stand in.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        set();
        // SIGKILL cannot be caught, and _exit skips exit handlers and static destructors, so in
        // neither case can a late flush save the value. It must already be written when the setter
        // returns.
        if (bySignal) ::raise(SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    // Waits until the child has ended, so the parent reads the file when nobody is writing to it,
    // and leaves no zombie behind.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (bySignal) {
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
    } else {
        ASSERT_TRUE(WIFEXITED(status));
    }
}

TEST_F(UserDefaultTest, ValueSurvivesAProcessKilledRightAfterTheSet) {
    store().setIntegerForKey("before", 1);  // the child starts from a loaded store, as the app would
    for (bool bySignal : {false, true}) {
        SCOPED_TRACE(bySignal ? "SIGKILL" : "_exit");
        std::string key = bySignal ? "killed" : "exited";
        // Two sets in a row: the second write must carry the first value along, not replace the
        // file with its own alone.
        runChildAndKill([&] {
            UserDefault::instance().setIntegerForKey(key, 42);
            UserDefault::instance().setStringForKey(key + "Text", "\xD9\x85 saved");
        }, bySignal);
        // The parent's memory knows nothing of the child's sets, so it has to load again.
        store().reload();
        EXPECT_EQ(store().getIntegerForKey(key, 0), 42);
        EXPECT_EQ(store().getStringForKey(key + "Text", ""), "\xD9\x85 saved");
        // Set by the parent before the fork, so this shows that the child wrote the whole store
        // and not just its own keys.
        EXPECT_EQ(store().getIntegerForKey("before", 0), 1);
    }
}

// ---- damage ----

TEST_F(UserDefaultTest, DamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    // Four kinds of damage: unclosed XML, bytes that are no XML, no content, and well-formed XML
    // with another root. The second passes its length because it begins with a zero byte, which
    // would otherwise end the string at once.
    const std::vector<std::string> damagedContents = {
        "<userDefault><entry key=\"a\" type=\"int\" value=\"1\"/>",  // cut off mid-write
        std::string("\x00\x01\x02 binary junk", 16),
        "",                                                          // empty
        "<other><entry key=\"a\" type=\"int\" value=\"1\"/></other>",  // not our root
    };
    for (const auto& contents : damagedContents) {
        SCOPED_TRACE(contents);
        // The log spans the whole test, so it is cleared for each round to make the count of one
        // hold per file.
        log_.clear();
        // A copy from earlier damage is in the way each time, so setting the file aside has to
        // replace it.
        writeFileRaw(storePath() + ".damaged", "an older damaged copy");
        writeFileRaw(storePath(), contents);
        store().reload();

        // This first read triggers the load, and with it the move to the .damaged name.
        EXPECT_FALSE(store().hasKey("a"));
        EXPECT_EQ(store().getIntegerForKey("a", -1), -1);
        EXPECT_FALSE(fs::exists(storePath()));
        EXPECT_EQ(readFileRaw(storePath() + ".damaged"), contents) << "replaces the older copy";
        // Two reads came before this and there is one warning, so the damage is handled once at
        // loading and not at each access.
        EXPECT_EQ(warnings().size(), 1u);

        store().setIntegerForKey("a", 5);
        store().reload();
        EXPECT_EQ(store().getIntegerForKey("a", -1), 5) << "a fresh file works again";
        // Still one: loading the fresh file raised no new warning.
        EXPECT_EQ(warnings().size(), 1u);
        // Clears away the good file, so the next round begins without a store file.
        fs::remove(storePath());
    }
}

TEST_F(UserDefaultTest, FailedWriteKeepsTheValueInMemory) {
    std::string folder = tmp_.path() + "vanishing/";
    useFolder(folder);
    EXPECT_FALSE(store().hasKey("x"));  // loads, and so fixes the file's place
    fs::remove_all(folder);
    store().setIntegerForKey("x", 9);
    // The set could not reach the disk, yet the running process goes on with the new value; it
    // would be lost at a restart unless a later write succeeds.
    EXPECT_EQ(store().getIntegerForKey("x", 0), 9);
    // The failed write did not bring the removed folder back.
    EXPECT_FALSE(fs::exists(folder + "UserDefault.xml"));
}

}  // namespace
