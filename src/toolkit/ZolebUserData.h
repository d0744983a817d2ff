#pragma once
// The scrambled settings store: typed values kept as text entries of the plain settings store, with the
// key name and the value both scrambled character by character against a key prepared at start-up from
// two package files. Reading falls back to a plain entry of the same key name and takes it over.
//
// This is obfuscation against casual editing of the settings file, not protection: never store secrets.
// Main thread only.

#include <string>

class ZolebUserData {
public:
    ZolebUserData() = delete;

    // Prepares the key; start-up calls it once before anything saves or loads.
    static void init();

    static void SaveStringData(const std::string& key, const std::string& value);
    static void SaveIntData(const std::string& key, int value);
    static void SaveBoolData(const std::string& key, bool value);
    static void SaveFloatData(const std::string& key, float value);

    static std::string LoadStringData(const std::string& key, const std::string& defaultValue);
    static int LoadIntData(const std::string& key, int defaultValue);
    static bool LoadBoolData(const std::string& key, bool defaultValue);
    static float LoadFloatData(const std::string& key, float defaultValue);

    // The key: 103 bytes from the key archive, or the built-in fallback text.
    static std::string _raw;
    // Separator letters: drawn from the first 41 for values.
    static const std::string _alphabets;

    static void _setSuperKey();
    static void _setKey();
    // Throws std::invalid_argument("Belum di init") when used before init().
    static void _checkSuperKey();
    static std::string _EncryptString(const std::string& text, bool fixedSeparator);
    static std::string _DecryptString(const std::string& scrambled);
    static std::string _EncryptInt(int value);
    static std::string _EncryptFloat(float value);
    static std::string _EncryptBool(bool value);
    static int _DecryptInt(const std::string& text);
    static float _DecryptFloat(const std::string& text);
    static bool _DecryptBool(const std::string& text);
};
