/*
 * Drives ZolebUserData through the FileUtils and UserDefault singletons and checks the key it
 * derives, the text it stores and the values it reads back. The fixture points the asset and
 * writable roots at temporary folders; tests then lay down key files, or none, and call init() to
 * fill the static _raw key, while one leaves init() out to see the failure. Saves scramble both
 * the name and the value, and storedValueOf finds an entry by scrambling its name again. Because
 * _raw is static, tests that derive a key twice clear it in between, so that a leftover key cannot
 * pass for a new one.
 */
#include "toolkit/ZolebUserData.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/util/Random.h"
#include "support/AppReset.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/ZipFixture.h"

namespace {

// A zip with the given entries, stored; also written to path.
std::string makeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<testutil::ZipEntry> zipEntries;
    for (const auto& [name, data] : entries) zipEntries.push_back({name, data});
    const std::string bytes = testutil::makeZip(zipEntries);
    testutil::writeFileRaw(path, bytes);
    return bytes;
}

// Grows by whole pieces and then cuts, so the result has exactly the asked length: a 20-character
// piece with length 50 grows to 60 and is cut back to 50. The piece must not be empty, or the loop
// would not end.
std::string repeatText(const std::string& piece, size_t length) {
    std::string s;
    while (s.size() < length) s += piece;
    s.resize(length);
    return s;
}

class ZolebUserDataTest : public testutil::AppTest {
protected:
    void SetUp() override {
        // The base set-up goes first, so whatever it sets, the roots and the seed below have the
        // last word.
        AppTest::SetUp();
        auto& files = engine::FileUtils::instance();
        files.setAssetRoot(assets.path());
        files.setWritablePath(writable.path());
        engine::random::seed(7);
    }
    // Splits a zip over the two key files, the first part in aadt.zoleb.
    void writeKeyFiles(const std::string& zipBytes, size_t split) {
        // The cut may fall anywhere, even inside an entry, because the parts are joined byte for
        // byte. It must not lie past the end of the zip, where substr(split) throws
        // std::out_of_range.
        testutil::writeFileRaw(assets.path() + "internal/data/aadt.zoleb", zipBytes.substr(0, split));
        testutil::writeFileRaw(assets.path() + "internal/data/abdt.zoleb", zipBytes.substr(split));
    }
    // Returns the text still scrambled, with "" standing for no entry. The lookup works because a
    // name scrambled with the flag set to true comes out the same each time.
    std::string storedValueOf(const std::string& key) {
        return engine::UserDefault::instance().getStringForKey(ZolebUserData::_EncryptString(key, true), "");
    }

    // Kept apart by role: key files go into assets, the joined tbbt.zip appears in writable, and
    // scratch holds the source zips.
    testutil::TempFolder assets;
    testutil::TempFolder writable;
    testutil::TempFolder scratch;
};

// Longer than the 100 bytes the key takes, so a key built from the whole entry would fail the
// comparison.
const std::string kFirstEntry = repeatText("ThePlainKeyMaterial-", 140);
const std::string kSecondEntry = "xyz!more";

TEST_F(ZolebUserDataTest, KeyComesFromTheSecondEntrysFirstThreeBytesThenTheFirstEntrysFirstHundred) {
    writeKeyFiles(makeZip(scratch.path() + "k.zip", {{"a.bin", kFirstEntry}, {"b.bin", kSecondEntry}}), 57);
    ZolebUserData::init();
    // 3 + 100 = 103 bytes, so this key also differs in length from the 122-byte fallback.
    EXPECT_EQ(ZolebUserData::_raw, "xyz" + kFirstEntry.substr(0, 100));
    EXPECT_TRUE(engine::FileUtils::instance().isFileExist(writable.path() + "tbbt.zip"));

    // The first number of a scrambled key name is its first character XOR the first key byte.
    std::string stored = ZolebUserData::_EncryptString("FORCE_UNZIP", true);
    // stoi stops at the separator letter behind the first number. 'F' is 70 and 'x' is 120, so the
    // name has to begin with 62.
    EXPECT_EQ(std::stoi(stored), 'F' ^ 'x');
}

TEST_F(ZolebUserDataTest, FallbackKeyWhenTheKeyFilesCannotGiveAKey) {
    ZolebUserData::init();  // no key files at all
    // The fallback is taken from a run without key files instead of being spelled out, and serves
    // as the reference for the cases below.
    const std::string fallback = ZolebUserData::_raw;
    EXPECT_EQ(fallback.size(), 122u);

    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    // Each case breaks one condition and keeps the others: one entry instead of two, 99 bytes
    // instead of 100, 2 bytes instead of 3.
    const std::vector<Case> cases = {
        {"one entry only", {{"a.bin", kFirstEntry}}},
        {"first entry under 100 bytes", {{"a.bin", kFirstEntry.substr(0, 99)}, {"b.bin", kSecondEntry}}},
        {"second entry under 3 bytes", {{"a.bin", kFirstEntry}, {"b.bin", "xy"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeKeyFiles(makeZip(scratch.path() + std::string(c.what) + ".zip", c.entries), 20);
        // Without this, the fallback left by the previous init() would satisfy the check even if
        // the new call did nothing.
        ZolebUserData::_raw.clear();
        ZolebUserData::init();
        EXPECT_EQ(ZolebUserData::_raw, fallback);
    }
}

TEST_F(ZolebUserDataTest, FallbackKeyWhenTheJoinedArchiveCannotBeWritten) {
    writeKeyFiles(makeZip(scratch.path() + "k.zip", {{"a.bin", kFirstEntry}, {"b.bin", kSecondEntry}}), 30);
    ZolebUserData::init();
    // Shows what these key files give when the archive can be written; the last check needs it to
    // tell the two keys apart.
    const std::string fromFiles = ZolebUserData::_raw;
    ZolebUserData::_raw.clear();
    ZolebUserData::_setKey();
    const std::string fallback = ZolebUserData::_raw;

    // A writable folder below a regular file cannot hold the archive, even for root.
    testutil::writeFileRaw(scratch.path() + "plainfile", "x");
    // The asset root still holds the good key files, so the missing place for the joined archive
    // is the only thing that changed.
    engine::FileUtils::instance().setWritablePath(scratch.path() + "plainfile/sub/");
    ZolebUserData::_raw.clear();
    ZolebUserData::init();
    EXPECT_EQ(ZolebUserData::_raw, fallback);
    EXPECT_NE(ZolebUserData::_raw, fromFiles);
}

TEST_F(ZolebUserDataTest, ValuesRoundTripWithTheOppositeDefault) {
    writeKeyFiles(makeZip(scratch.path() + "k.zip", {{"a.bin", kFirstEntry}, {"b.bin", kSecondEntry}}), 40);
    ZolebUserData::init();

    for (int value : {13, -7, INT_MIN, 0, INT_MAX}) {
        ZolebUserData::SaveIntData("I", value);
        // The default must differ from the saved value, or a load that found nothing would pass.
        // It is 0 for all values but 0 itself, which gets 1.
        EXPECT_EQ(ZolebUserData::LoadIntData("I", value == 0 ? 1 : 0), value);
    }
    for (float value : {2.5f, -0.125f, 1234.5f}) {
        ZolebUserData::SaveFloatData("F", value);
        EXPECT_FLOAT_EQ(ZolebUserData::LoadFloatData("F", 0.f), value);
    }
    ZolebUserData::SaveBoolData("B", false);
    EXPECT_FALSE(ZolebUserData::LoadBoolData("B", true));
    ZolebUserData::SaveBoolData("B", true);
    EXPECT_TRUE(ZolebUserData::LoadBoolData("B", false));

    // 300 characters against a 103-byte key, so the text runs past the key's end more than once.
    const std::string longerThanKey = repeatText("resources/path/", 300);
    // Characters whose XOR with the key byte has the high bit set are stored with a minus sign.
    const std::string negativeXor = "\xC3\x84\xF0\x9F\x98\x80 caf\xC3\xA9";
    for (const std::string& text : {std::string("Resources/"), longerThanKey, negativeXor}) {
        ZolebUserData::SaveStringData("S", text);
        EXPECT_EQ(ZolebUserData::LoadStringData("S", "default"), text);
    }
}

TEST_F(ZolebUserDataTest, StoredNameIsStableWhileTheStoredValueChangesOnEverySave) {
    ZolebUserData::init();
    ZolebUserData::SaveIntData("FORCE_UNZIP", 13);
    const std::string first = storedValueOf("FORCE_UNZIP");
    ZolebUserData::SaveIntData("FORCE_UNZIP", 13);
    const std::string second = storedValueOf("FORCE_UNZIP");
    // Equal values give different stored texts, so code must compare loaded values and not stored
    // ones. Names have to stay fixed, or entries could not be found again.
    EXPECT_NE(first, second);
    EXPECT_EQ(ZolebUserData::_EncryptString("FORCE_UNZIP", true), ZolebUserData::_EncryptString("FORCE_UNZIP", true));
    EXPECT_EQ(ZolebUserData::LoadIntData("FORCE_UNZIP", 0), 13);

    // "13": two numbers, each followed by one of the first 41 separator letters.
    int letters = 0;
    // Digits and minus signs belong to the numbers, so whatever remains has to be a separator.
    for (char c : first) {
        if ((c >= '0' && c <= '9') || c == '-') continue;
        ++letters;
        EXPECT_NE(ZolebUserData::_alphabets.find(c), std::string::npos);
        EXPECT_LT(ZolebUserData::_alphabets.find(c), 41u);
    }
    EXPECT_EQ(letters, 2);
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(first.back())));
}

TEST_F(ZolebUserDataTest, TypedValuesAreScrambledFromTheirPlainTexts) {
    ZolebUserData::init();
    // Unscrambles the stored text without the typed load, which shows the exact text before it is
    // parsed.
    auto plainOf = [&](const std::string& key) { return ZolebUserData::_DecryptString(storedValueOf(key)); };
    ZolebUserData::SaveIntData("I", -42);
    EXPECT_EQ(plainOf("I"), "-42");
    // "%f": six decimals.
    ZolebUserData::SaveFloatData("F", 2.5f);
    EXPECT_EQ(plainOf("F"), "2.500000");
    // The word, three letters from the first 41 of the alphabet, the word again.
    for (bool value : {true, false}) {
        SCOPED_TRACE(value ? "true" : "false");
        const std::string word = value ? "true" : "false";
        ZolebUserData::SaveBoolData("B", value);
        const std::string plain = plainOf("B");
        // 11 characters for "true" and 13 for "false". It is an ASSERT because the substr calls
        // below rely on this length.
        ASSERT_EQ(plain.size(), 2 * word.size() + 3);
        EXPECT_EQ(plain.substr(0, word.size()), word);
        EXPECT_EQ(plain.substr(word.size() + 3), word);
        // A letter outside the alphabet gives npos, which is far above 41, so this one check
        // catches that as well.
        for (char c : plain.substr(word.size(), 3)) EXPECT_LT(ZolebUserData::_alphabets.find(c), 41u) << c;
    }
}

// Sets the C locale's numbers to one with a decimal comma while alive; the old one comes back after.
class DecimalCommaLocale {
public:
    // A null name only asks for the current locale. The answer is copied at once because later
    // setlocale calls may overwrite the buffer it points to.
    DecimalCommaLocale() : old_(std::setlocale(LC_ALL, nullptr)) {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"}) {
            // A locale that exists but uses a point is passed over. By then it is already active,
            // which is why the old one is put back after the loop.
            if (std::setlocale(LC_ALL, name) != nullptr && std::string(std::localeconv()->decimal_point) == ",") {
                name_ = name;
                return;
            }
        }
        std::setlocale(LC_ALL, old_.c_str());
    }
    // The locale belongs to the whole process, so it is restored here even when a test returns
    // early through a skip or a failed ASSERT.
    ~DecimalCommaLocale() { std::setlocale(LC_ALL, old_.c_str()); }
    // Empty when the machine has no such locale.
    const std::string& name() const { return name_; }

private:
    std::string old_;
    std::string name_;
};

TEST_F(ZolebUserDataTest, FloatsUseAPointWhateverTheLocale) {
    ZolebUserData::init();
    ZolebUserData::SaveFloatData("ZIP_SIZE", 1234.5f);
    DecimalCommaLocale locale;
    if (locale.name().empty()) GTEST_SKIP() << "no locale with a decimal comma here (scripts/setup generates de_DE.UTF-8)";
    auto plainOf = [&](const std::string& key) { return ZolebUserData::_DecryptString(storedValueOf(key)); };
    // Written before the switch, read after it.
    EXPECT_FLOAT_EQ(ZolebUserData::LoadFloatData("ZIP_SIZE", 0.f), 1234.5f);
    ZolebUserData::SaveFloatData("F", 2.5f);
    EXPECT_EQ(plainOf("F"), "2.500000");
    EXPECT_FLOAT_EQ(ZolebUserData::LoadFloatData("F", 0.f), 2.5f);
    ZolebUserData::SaveFloatData("N", -0.125f);
    EXPECT_EQ(plainOf("N"), "-0.125000");
    EXPECT_FLOAT_EQ(ZolebUserData::LoadFloatData("N", 1.f), -0.125f);
    // The default's text is written the same way: a stored value equal to it reads as missing.
    ZolebUserData::SaveFloatData("D", 0.5f);
    EXPECT_FLOAT_EQ(ZolebUserData::LoadFloatData("D", 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(ZolebUserData::LoadFloatData("absent", 3.25f), 3.25f);
}

TEST_F(ZolebUserDataTest, PlainEntryIsTakenOverUnlessItIsTheDefault) {
    ZolebUserData::init();
    auto& store = engine::UserDefault::instance();
    store.setIntegerForKey("USER_OUTFIT_2", 3);
    // No scrambled entry exists yet, so the load finds the plain one, returns it and stores a
    // scrambled copy.
    EXPECT_EQ(ZolebUserData::LoadIntData("USER_OUTFIT_2", 0), 3);
    EXPECT_NE(storedValueOf("USER_OUTFIT_2"), "");
    EXPECT_EQ(store.getIntegerForKey("USER_OUTFIT_2", -1), 3);  // the plain entry stays

    store.setIntegerForKey("USER_OUTFIT_1", 0);
    // A plain value equal to the default cannot be told from a missing one, so no scrambled copy
    // is made.
    EXPECT_EQ(ZolebUserData::LoadIntData("USER_OUTFIT_1", 0), 0);
    EXPECT_EQ(storedValueOf("USER_OUTFIT_1"), "");

    // An empty stored text reads as missing: the default applies.
    ZolebUserData::SaveStringData("infoAwal", "");
    EXPECT_EQ(ZolebUserData::LoadStringData("infoAwal", ""), "");
}

// Needs _raw to be empty at the start, although it is static and other tests fill it.
TEST_F(ZolebUserDataTest, UseBeforeInitRaisesAndWarns) {
    testutil::LogCapture log;
    try {
        ZolebUserData::SaveIntData("FORCE_UNZIP", 13);
        FAIL() << "no error raised";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Belum di init");
    }
    EXPECT_EQ(log.countExactly("WARNING : Key Belum di set di awal"), 1u);
    // The error comes before anything is written, so a failed save leaves no entry behind.
    EXPECT_EQ(storedValueOf("FORCE_UNZIP"), "");
}

}  // namespace
