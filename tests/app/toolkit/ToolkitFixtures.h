#pragma once
// Shared by the toolkit's resource and audio tests: fixture files written on the spot (PNG pictures,
// texture-pack lists) and a log catcher that keeps every line.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace toolkittest {

// Every log line ("tag: message") while alive; lines may come from engine threads.
class LogLines {
public:
    LogLines() {
        id_ = engine::addLogSink([this](const engine::LogRecord& r) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(r.message);
        });
    }
    ~LogLines() { engine::removeLogSink(id_); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    std::vector<std::string> all() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    // Lines that start with prefix.
    std::vector<std::string> startingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : all())
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    int count(const std::string& text) const {
        auto lines = all();
        return static_cast<int>(std::count(lines.begin(), lines.end(), text));
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    int id_ = 0;
    std::vector<std::string> lines_;
};

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An opaque width x height PNG (defined in ToolkitFixtures.cpp).
void writePng(const std::string& path, int width, int height);
// A width x height PNG of diagonal bands in two colours, a picture a person can tell from a blank.
void writeBandedPng(const std::string& path, int width, int height);

struct PackFrame {
    std::string name;
    int x, y, w, h;  // in the sheet, y from the top
};

// A texture-pack list as the asset generator writes it.
inline std::string packList(const std::vector<PackFrame>& frames, const std::string& sheet) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    for (const auto& f : frames) {
        const std::string size = "{" + std::to_string(f.w) + "," + std::to_string(f.h) + "}";
        s += "<key>" + f.name + "</key>\n<dict>\n";
        s += "<key>frame</key><string>{{" + std::to_string(f.x) + "," + std::to_string(f.y) + "}," + size + "}</string>\n";
        s += "<key>offset</key><string>{0,0}</string>\n<key>rotated</key><false/>\n";
        s += "<key>sourceColorRect</key><string>{{0,0}," + size + "}</string>\n";
        s += "<key>sourceSize</key><string>" + size + "</string>\n</dict>\n";
    }
    s += "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>2</integer>\n";
    s += "<key>textureFileName</key><string>" + sheet + "</string>\n</dict>\n</dict>\n</plist>\n";
    return s;
}

}  // namespace toolkittest
