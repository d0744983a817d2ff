#pragma once
// Every engine log line from construction to destruction, from any thread: the one log catcher of
// every test.

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace testutil {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<engine::LogRecord> records() const;
    // Messages only, in order.
    std::vector<std::string> lines() const;
    // "tag: message", in order.
    std::vector<std::string> taggedLines() const;
    // Messages of one level, or of one tag, in order.
    std::vector<std::string> linesAt(engine::LogLevel level) const;
    std::vector<std::string> linesTagged(const std::string& tag) const;
    std::vector<std::string> errors() const { return linesAt(engine::LogLevel::Error); }
    // Messages that start with prefix.
    std::vector<std::string> startingWith(const std::string& prefix) const;
    bool contains(const std::string& text) const { return count(text) > 0; }
    // Messages containing text.
    size_t count(const std::string& text) const;
    // Messages equal to text.
    size_t countExactly(const std::string& text) const;
    void clear();

    // A line that names a missing asset: "HILANG", "path/format SALAH!" or a missing sprite frame.
    static bool isAssetError(const std::string& message);
    // Asset error lines not allowed by allowAssetError().
    std::vector<std::string> unexpectedAssetErrors() const;
    // Lines containing text are expected asset errors (for tests that remove an asset on purpose).
    void allowAssetError(const std::string& text);
    // One failure per unexpected asset error line.
    void expectNoAssetErrors() const;

private:
    int sinkId_ = 0;
    mutable std::mutex mutex_;
    std::vector<engine::LogRecord> records_;
    std::vector<std::string> allowed_;
};

}  // namespace testutil
