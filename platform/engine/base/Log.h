#pragma once
// The engine's debug log: every line goes to stderr and to any sinks tests attach.

#include <cstdarg>
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error };

struct LogRecord {
    LogLevel level;
    std::string tag;
    std::string message;
};

using LogSink = std::function<void(const LogRecord&)>;

// Formats printf-style; never throws.
void logMessage(LogLevel level, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));
void logMessageV(LogLevel level, const char* tag, const char* format, va_list args);

// Sinks are called on the thread that logs; the id removes it again.
int addLogSink(LogSink sink);
void removeLogSink(int id);

// Quiet stderr (tests turn it off to keep their output short); sinks still get every line.
void setLogToStderr(bool enabled);

}  // namespace engine

#define ENGINE_LOGD(tag, ...) ::engine::logMessage(::engine::LogLevel::Debug, tag, __VA_ARGS__)
#define ENGINE_LOGI(tag, ...) ::engine::logMessage(::engine::LogLevel::Info, tag, __VA_ARGS__)
#define ENGINE_LOGW(tag, ...) ::engine::logMessage(::engine::LogLevel::Warn, tag, __VA_ARGS__)
#define ENGINE_LOGE(tag, ...) ::engine::logMessage(::engine::LogLevel::Error, tag, __VA_ARGS__)
