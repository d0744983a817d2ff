#pragma once
// The app's key-value settings, kept in "UserDefault.xml" in the writable folder.
//
// Write-through: every set rewrites the whole file atomically, so a value survives the process being
// killed right after the set. A set of the value a key already holds writes nothing, unless an earlier
// write failed. Values keep their type; reading one as another type gives the default.
// Loaded lazily on first use from the writable folder current at that moment; a file that does not parse
// is set aside as "UserDefault.xml.damaged" and the store starts empty.
//
// Set from the main thread; reads may come from background threads (switches), so the map is guarded.

#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace engine {

class UserDefault {
public:
    static UserDefault& instance();

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {});

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);

    // Sets made while a batch is open are read back at once but written to the file once, when the
    // outermost batch closes: a run of bookkeeping costs one durable write, and a kill before the close
    // leaves the file as it was before the batch (all of the batch's sets or none).
    class WriteBatch {
    public:
        WriteBatch();
        ~WriteBatch();
        WriteBatch(const WriteBatch&) = delete;
        WriteBatch& operator=(const WriteBatch&) = delete;
    };

    // Forgets everything in memory; the next use reads the file again, from the writable folder current
    // then (as a fresh process does).
    void reload();

    // Full path of the file this store reads and writes (resolved on first use).
    std::string filePath();

    using Value = std::variant<bool, int, float, double, std::string>;

private:
    UserDefault() = default;
    void ensureLoadedLocked();
    void setValue(const std::string& key, Value value);
    template <typename T>
    T getValue(const std::string& key, T defaultValue);
    std::string serializeLocked() const;
    // Writes text; holds writeMutex_, not mutex_.
    void saveText(const std::string& text, const std::string& path, const std::string& what);

    std::mutex writeMutex_;  // orders file writes; held outside mutex_ so readers never wait on fsync
    std::mutex mutex_;       // guards the fields below
    bool loaded_ = false;
    std::string path_;
    std::map<std::string, Value> values_;
    bool unsaved_ = false;  // the last write failed: the file lags behind values_
    int openBatches_ = 0;
    bool batchChanged_ = false;  // a set inside the open batches waits for its write
};

}  // namespace engine
