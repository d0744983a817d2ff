// FeedbackSystem's remote test configuration: a JSON file that, for this app's package and in test mode,
// sets the launch counter and the two answers. Nothing in the app calls it.
#include <rapidjson/document.h>

#include <cstdint>
#include <string>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/net/Downloader.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "promotion/FeedbackSystem.h"
#include "toolkit/GlobalVar.h"

namespace {

constexpr const char* kTag = "FeedbackSystem";
// A configuration is a handful of members; anything much larger is not one.
constexpr std::int64_t kMaxConfigBytes = 16 * 1024;

// The JSON literal true only: a text "true", a number or a missing member is not true.
bool isTrue(const rapidjson::Value& object, const char* name) {
    auto it = object.FindMember(name);
    return it != object.MemberEnd() && it->value.IsTrue();
}

void applyTestConfig(const std::string& path) {
    auto& files = engine::FileUtils::instance();
    if (files.getFileSize(path) > kMaxConfigBytes) {
        ENGINE_LOGW(kTag, "test configuration too large, ignored");
        return;
    }
    rapidjson::Document doc;
    std::string error;
    if (!engine::parseJson(files.getStringFromFile(path), doc, &error)) {
        ENGINE_LOGW(kTag, "test configuration does not parse: %s", error.c_str());
        return;
    }
    if (!doc.IsObject()) return;
    auto package = doc.FindMember("ACTIVE_PACKAGE");
    if (package == doc.MemberEnd() || !package->value.IsString() ||
        package->value.GetString() != GlobalVar::jniGetPackageName() || !isTrue(doc, "TEST_MODE"))
        return;

    auto& store = engine::UserDefault::instance();
    if (isTrue(doc, "SET_USAGE")) {
        // A missing or non-integer count leaves the counter as it is.
        auto usage = doc.FindMember("USAGE");
        if (usage != doc.MemberEnd() && usage->value.IsInt())
            store.setIntegerForKey("USAGE", usage->value.GetInt());
        else
            ENGINE_LOGW(kTag, "test configuration: USAGE is not an integer, kept");
    }
    if (isTrue(doc, "SET_REVIEW")) store.setBoolForKey("review", isTrue(doc, "REVIEW"));
    if (isTrue(doc, "SET_SHARE")) store.setBoolForKey("share", isTrue(doc, "SHARE"));
    ENGINE_LOGI(kTag, "test configuration applied");
}

}  // namespace

void FeedbackSystem::checkTestMode(const std::string& url, const std::string& folder, const std::string& fileName,
                                   bool /*flag*/) {
    _downloader = std::make_unique<engine::Downloader>();
    // Success only: a failed download leaves everything as it was.
    _downloader->onFileTaskSuccess = [](const engine::DownloadTask& task) { applyTestConfig(task.storagePath); };
    const std::string path = engine::FileUtils::instance().getWritablePath() + folder + "/" + fileName;
    _downloader->createDownloadFileTask(url, path, fileName);
}
