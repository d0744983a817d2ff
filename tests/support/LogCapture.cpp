/*
 * Collects engine log records through a sink registered for the object's lifetime and answers
 * queries on them. The queries read a copy that records() takes under the mutex, so their
 * filtering runs unlocked, and two queries in a row may see different logs. The asset checks
 * classify lines by fixed phrases, then drop those that contain an allowed text.
 */
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace testutil {

namespace {

std::string lowered(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

LogCapture::LogCapture() {
    // The sink holds this, so the object must keep its address and the destructor has to
    // unregister it.
    sinkId_ = engine::addLogSink([this](const engine::LogRecord& record) {
        std::lock_guard<std::mutex> lock(mutex_);
        records_.push_back(record);
    });
}

LogCapture::~LogCapture() { engine::removeLogSink(sinkId_); }

std::vector<engine::LogRecord> LogCapture::records() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return records_;
}

std::vector<std::string> LogCapture::lines() const {
    std::vector<std::string> out;
    // The temporary copy lives until the loop ends, so the references into it stay valid.
    for (auto& r : records()) out.push_back(r.message);
    return out;
}

std::vector<std::string> LogCapture::taggedLines() const {
    std::vector<std::string> out;
    for (auto& r : records()) out.push_back(r.tag + ": " + r.message);
    return out;
}

std::vector<std::string> LogCapture::linesAt(engine::LogLevel level) const {
    std::vector<std::string> out;
    for (auto& r : records())
        if (r.level == level) out.push_back(r.message);
    return out;
}

std::vector<std::string> LogCapture::linesTagged(const std::string& tag) const {
    std::vector<std::string> out;
    for (auto& r : records())
        if (r.tag == tag) out.push_back(r.message);
    return out;
}

std::vector<std::string> LogCapture::startingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& line : lines())
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

size_t LogCapture::count(const std::string& text) const {
    size_t n = 0;
    // Counts lines, not occurrences: a line holding text twice adds one.
    for (auto& line : lines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

size_t LogCapture::countExactly(const std::string& text) const {
    auto all = lines();
    return static_cast<size_t>(std::count(all.begin(), all.end(), text));
}

void LogCapture::clear() {
    // Allowed asset errors stay in force; only the records go.
    std::lock_guard<std::mutex> lock(mutex_);
    records_.clear();
}

bool LogCapture::isAssetError(const std::string& message) {
    if (message.find("HILANG") != std::string::npos) return true;
    if (message.find("path/format SALAH!") != std::string::npos) return true;
    // The sprite frame cache's miss: any line naming a sprite frame as missing or not found.
    std::string low = lowered(message);
    // Matched in lower case, unlike the two phrases above: "Sprite Frame a.png Not Found" counts,
    // "sprite frame a.png loaded" does not.
    bool namesFrame = low.find("sprite frame") != std::string::npos || low.find("spriteframe") != std::string::npos;
    return namesFrame && (low.find("missing") != std::string::npos || low.find("not found") != std::string::npos);
}

std::vector<std::string> LogCapture::unexpectedAssetErrors() const {
    std::vector<std::string> allowed;
    {
        // Copied in its own scope because lines() locks the same non-recursive mutex; holding it
        // further would deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        allowed = allowed_;
    }
    std::vector<std::string> out;
    for (auto& line : lines()) {
        if (!isAssetError(line)) continue;
        bool ok = std::any_of(allowed.begin(), allowed.end(),
                              [&](const std::string& a) { return line.find(a) != std::string::npos; });
        if (!ok) out.push_back(line);
    }
    return out;
}

void LogCapture::allowAssetError(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    allowed_.push_back(text);
}

void LogCapture::expectNoAssetErrors() const {
    for (auto& line : unexpectedAssetErrors()) ADD_FAILURE() << "asset error in the log: " << line;
}

}  // namespace testutil
