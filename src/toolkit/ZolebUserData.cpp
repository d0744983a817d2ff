/*
 * Turns each setting into a row of decimal numbers separated by letters, each number being one
 * character XORed with a byte of a shared key, and keeps it as text in UserDefault under an
 * equally scrambled name. init() must choose the key first, either from an archive joined from two
 * package files or from the built-in text; every save and load checks for it. The typed calls
 * convert to and from text around the same scramble and unscramble pair. A load that finds no
 * scrambled entry tries the plain one and saves its value scrambled.
 */
#include "toolkit/ZolebUserData.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/storage/ZipReader.h"
#include "engine/util/Random.h"

namespace {

// Scrambler settings. They must never change once data is stored: entries written with one set cannot
// be read with another. The fallback key only obfuscates; it guards nothing.
const char* const kFallbackKey =
    "z60t4HElXH20OyRaQ5GqPp5TZOniY0xHQqMaVxcdKEfgGe0WhBtP2Rj4a0jIP"
    "7UVNwshmeV6hFhNCfnLD7RzyQZY8JWdyQp9fKSYDJcN1GkCycxGzJqyPYwRIY";
// Names use one fixed separator so that the same name always scrambles to the same text; with
// random letters a saved entry could not be found again.
const char kKeyNameSeparator = 'Q';
// Limits the draw for values to indexes 0 to 40 of _alphabets. The letters there include neither
// digits nor a minus sign, so each one ends a number when read back.
constexpr int kValueSeparators = 41;

const char* const kKeyFileA = "internal/data/aadt.zoleb";
const char* const kKeyFileB = "internal/data/abdt.zoleb";
const char* const kJoinedArchive = "tbbt.zip";
constexpr size_t kKeyBytesFromFirstEntry = 100;
constexpr size_t kKeyBytesFromSecondEntry = 3;

std::string boolText(bool value) { return value ? "true" : "false"; }

std::string intText(int value) {
    // The longest int, -2147483648, takes 11 characters and the terminator, so 16 is enough.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", value);
    return buf;
}

// "%f" (six decimals) with a point whatever the C locale: stored data must read back on any device.
std::string floatText(float value) {
    // The largest float has 39 digits before the point; with sign, point and six decimals that
    // makes 47 characters. Values smaller than half a millionth are stored as zero.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::fixed, 6);
    return ec == std::errc() ? std::string(buf, end) : std::string("0.000000");
}

// The leading number of the text, as strtof reads it in the "C" locale; 0 when there is none.
float leadingFloat(const std::string& text) {
    // from_chars accepts neither leading blanks nor a plus sign, so both are skipped by hand: "
    // +2.5abc" gives 2.5.
    size_t at = text.find_first_not_of(" \t\n\v\f\r");
    if (at == std::string::npos) return 0.f;
    if (text[at] == '+') ++at;
    float value = 0.f;
    auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    return ec == std::errc() ? value : 0.f;
}

}  // namespace

std::string ZolebUserData::_raw;
const std::string ZolebUserData::_alphabets = "KbTwEmRzAqXhLcNvYpDgSjUkBfOiWtHnCxPlMsGdZaVrFeJoIuQy";

void ZolebUserData::init() { _setSuperKey(); }

void ZolebUserData::_setKey() {
    _raw = kFallbackKey;
}

// Every failing step falls back to the built-in key, so _raw is filled whichever way this ends.
// Data saved under one of the two keys is unreadable under the other.
void ZolebUserData::_setSuperKey() {
    auto& files = engine::FileUtils::instance();
    if (!files.isFileExist(kKeyFileA) || !files.isFileExist(kKeyFileB)) {
        _setKey();
        return;
    }
    std::vector<uint8_t> joined = files.getDataFromFile(kKeyFileA);
    std::vector<uint8_t> second = files.getDataFromFile(kKeyFileB);
    // The two files are halves of one archive, so the second must follow the first before the
    // result can be opened.
    joined.insert(joined.end(), second.begin(), second.end());
    const std::string archivePath = files.getWritablePath() + kJoinedArchive;
    if (!files.writeDataToFile(joined, archivePath)) {
        _setKey();
        return;
    }
    auto zip = engine::ZipReader::open(archivePath);
    if (!zip) {
        _setKey();
        return;
    }
    const std::string firstName = zip->firstEntryName();
    const std::string secondName = zip->nextEntryName();
    // An empty name means there is no such entry; it yields no bytes and the length test below
    // then refuses the archive.
    std::vector<uint8_t> firstData = firstName.empty() ? std::vector<uint8_t>{} : zip->entryData(firstName);
    std::vector<uint8_t> secondData = secondName.empty() ? std::vector<uint8_t>{} : zip->entryData(secondName);
    // An archive with too few or too short entries cannot give a whole key.
    if (firstData.size() < kKeyBytesFromFirstEntry || secondData.size() < kKeyBytesFromSecondEntry) {
        _setKey();
        return;
    }
    // The 3 bytes of the second entry lead and the 100 bytes of the first follow. Changing this
    // order changes the key and makes stored data unreadable.
    _raw.assign(secondData.begin(), secondData.begin() + kKeyBytesFromSecondEntry);
    _raw.append(firstData.begin(), firstData.begin() + kKeyBytesFromFirstEntry);
}

void ZolebUserData::_checkSuperKey() {
    // Both possible keys are far longer than 4, so a shorter _raw means no key was prepared. The
    // key is then set before the exception leaves, so a later call passes this test.
    if (_raw.size() > 4) return;
    _setSuperKey();
    ENGINE_LOGD("ZolebUserData", "WARNING : Key Belum di set di awal");
    throw std::invalid_argument("Belum di init");
}

// Writes each character as a signed decimal followed by a separator. With a key byte of 65, the
// byte 195 gives 130, which as a signed char is written "-126". An empty text stays empty.
std::string ZolebUserData::_EncryptString(const std::string& text, bool fixedSeparator) {
    std::string out;
    char buf[8];
    for (size_t i = 0; i < text.size(); ++i) {
        // A text longer than the key reuses the key from its start.
        unsigned char k = static_cast<unsigned char>(_raw[i % _raw.size()]);
        auto value = static_cast<signed char>(static_cast<unsigned char>(text[i]) ^ k);
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(value));
        out += buf;
        out += fixedSeparator ? kKeyNameSeparator
                              : _alphabets[static_cast<size_t>(engine::random::uniformInt(0, kValueSeparators - 1))];
    }
    return out;
}

// Reverses _EncryptString: a number is collected until any other character ends it, so digits at
// the very end without a separator are dropped. For "-126K" and a key byte of 65, -126 XOR 65
// masked to 8 bits is 195 again.
std::string ZolebUserData::_DecryptString(const std::string& scrambled) {
    std::string out;
    std::string number;
    for (char c : scrambled) {
        // A minus sign opens a number: negative XOR values are written with it.
        if ((c >= '0' && c <= '9') || (c == '-' && number.empty())) {
            number += c;
            continue;
        }
        int value = number.empty() || number == "-" ? 0 : std::atoi(number.c_str());
        number.clear();
        // The count of characters decoded so far is the index of the current one, which picks the
        // same key byte as when it was written.
        unsigned char k = static_cast<unsigned char>(_raw[out.size() % _raw.size()]);
        out += static_cast<char>((value ^ k) & 0xFF);
    }
    return out;
}

std::string ZolebUserData::_EncryptInt(int value) { return _EncryptString(intText(value), false); }
std::string ZolebUserData::_EncryptFloat(float value) { return _EncryptString(floatText(value), false); }

// Stores the word twice with three random letters between, for example "trueKbTtrue". _DecryptBool
// looks only at the start, so the rest does not affect the result.
std::string ZolebUserData::_EncryptBool(bool value) {
    std::string text = boolText(value);
    for (int i = 0; i < 3; ++i)
        text += _alphabets[static_cast<size_t>(engine::random::uniformInt(0, kValueSeparators - 1))];
    text += boolText(value);
    return _EncryptString(text, false);
}

// Text that does not start with a number reads as 0.
int ZolebUserData::_DecryptInt(const std::string& text) { return std::atoi(_DecryptString(text).c_str()); }
float ZolebUserData::_DecryptFloat(const std::string& text) { return leadingFloat(_DecryptString(text)); }
bool ZolebUserData::_DecryptBool(const std::string& text) { return _DecryptString(text).rfind("true", 0) == 0; }

void ZolebUserData::SaveStringData(const std::string& key, const std::string& value) {
    _checkSuperKey();
    engine::UserDefault::instance().setStringForKey(_EncryptString(key, true), _EncryptString(value, false));
}

void ZolebUserData::SaveIntData(const std::string& key, int value) {
    _checkSuperKey();
    engine::UserDefault::instance().setStringForKey(_EncryptString(key, true), _EncryptInt(value));
}

void ZolebUserData::SaveBoolData(const std::string& key, bool value) {
    _checkSuperKey();
    engine::UserDefault::instance().setStringForKey(_EncryptString(key, true), _EncryptBool(value));
}

void ZolebUserData::SaveFloatData(const std::string& key, float value) {
    _checkSuperKey();
    engine::UserDefault::instance().setStringForKey(_EncryptString(key, true), _EncryptFloat(value));
}

// A result equal to the default is taken as "no scrambled entry", and only then is the plain name
// tried. A plain value that differs from the default is saved scrambled, so the next load finds it
// there; the plain entry itself is not removed.
std::string ZolebUserData::LoadStringData(const std::string& key, const std::string& defaultValue) {
    _checkSuperKey();
    auto& store = engine::UserDefault::instance();
    std::string stored = store.getStringForKey(_EncryptString(key, true), defaultValue);
    if (stored != defaultValue) return _DecryptString(stored);
    std::string plain = store.getStringForKey(key, defaultValue);
    if (plain == defaultValue) return defaultValue;
    SaveStringData(key, plain);
    return plain;
}

int ZolebUserData::LoadIntData(const std::string& key, int defaultValue) {
    _checkSuperKey();
    auto& store = engine::UserDefault::instance();
    // The default is passed as text to detect a missing entry. Scrambled text ends in a letter, so
    // it cannot equal a written number, and a saved value that matches the default is still
    // recognised as saved.
    const std::string defaultText = intText(defaultValue);
    std::string stored = store.getStringForKey(_EncryptString(key, true), defaultText);
    if (stored != defaultText) return _DecryptInt(stored);
    int plain = store.getIntegerForKey(key, defaultValue);
    if (plain == defaultValue) return defaultValue;
    SaveIntData(key, plain);
    return plain;
}

bool ZolebUserData::LoadBoolData(const std::string& key, bool defaultValue) {
    _checkSuperKey();
    auto& store = engine::UserDefault::instance();
    // Scrambled text starts with a digit or a minus sign, so it is never mistaken for the "true"
    // or "false" given as default.
    const std::string defaultText = boolText(defaultValue);
    std::string stored = store.getStringForKey(_EncryptString(key, true), defaultText);
    if (stored != defaultText) return _DecryptBool(stored);
    bool plain = store.getBoolForKey(key, defaultValue);
    if (plain == defaultValue) return defaultValue;
    SaveBoolData(key, plain);
    return plain;
}

float ZolebUserData::LoadFloatData(const std::string& key, float defaultValue) {
    _checkSuperKey();
    auto& store = engine::UserDefault::instance();
    // Uses the same six-decimal form as saving. When nothing is stored, the caller's own default
    // is returned, not its rounded text form.
    const std::string defaultText = floatText(defaultValue);
    std::string stored = store.getStringForKey(_EncryptString(key, true), defaultText);
    if (stored != defaultText) return _DecryptFloat(stored);
    float plain = store.getFloatForKey(key, defaultValue);
    if (plain == defaultValue) return defaultValue;
    SaveFloatData(key, plain);
    return plain;
}
