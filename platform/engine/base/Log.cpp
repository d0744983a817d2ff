/*
 * Turns a printf-style call into one record and delivers it, on the calling thread, to stderr and
 * to the attached sinks. logMessage packs its variable arguments for logMessageV, which formats
 * the text, prints it if the flag allows and then calls the sinks. The sink list is shared between
 * threads and guarded by one mutex.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct SinkEntry {
    int id;
    LogSink sink;
};

// Built on first use, as is the list below, so code that logs while statics are being set up finds
// both ready.
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
std::vector<SinkEntry>& sinks() {
    static std::vector<SinkEntry> s;
    return s;
}
std::atomic<bool> gToStderr{true};
std::atomic<int> gNextId{1};

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "D";
        case LogLevel::Info: return "I";
        case LogLevel::Warn: return "W";
        case LogLevel::Error: return "E";
    }
    return "?";
}

}  // namespace

void logMessageV(LogLevel level, const char* tag, const char* format, va_list args) {
    char stackBuf[1024];
    va_list copy;
    va_copy(copy, args);
    // Reading a va_list uses it up, so this pass gets the copy and args stays good for a second
    // one. The result is the full length even when the text was cut, such as 1500 for this
    // 1024-byte buffer.
    int n = std::vsnprintf(stackBuf, sizeof stackBuf, format, copy);
    va_end(copy);
    std::string text;
    if (n < 0) {
        text = format;
    } else if (static_cast<size_t>(n) < sizeof stackBuf) {
        text.assign(stackBuf, static_cast<size_t>(n));
    } else {
        // Room for the terminator: n = 1500 gives 1501 bytes, and the last resize drops the extra
        // one.
        text.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<size_t>(n));
    }
    LogRecord record{level, tag ? tag : "", std::move(text)};
    if (gToStderr.load()) {
        std::fprintf(stderr, "%s/%s: %s\n", levelName(level), record.tag.c_str(), record.message.c_str());
    }
    // Sinks run from a copy with the mutex released, so one may log, add or remove sinks without
    // deadlock. A sink removed meanwhile can still get this line.
    std::vector<SinkEntry> copySinks;
    {
        std::lock_guard<std::mutex> lock(sinkMutex());
        copySinks = sinks();
    }
    for (auto& entry : copySinks) entry.sink(record);
}

void logMessage(LogLevel level, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    logMessageV(level, tag, format, args);
    va_end(args);
}

int addLogSink(LogSink sink) {
    int id = gNextId++;
    std::lock_guard<std::mutex> lock(sinkMutex());
    sinks().push_back({id, std::move(sink)});
    return id;
}

void removeLogSink(int id) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    auto& s = sinks();
    for (auto it = s.begin(); it != s.end(); ++it) {
        if (it->id == id) {
            s.erase(it);
            return;
        }
    }
}

void setLogToStderr(bool enabled) { gToStderr = enabled; }

}  // namespace engine
