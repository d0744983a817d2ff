/*
 * Fetches a JSON catalogue of ads and then one picture for each usable name, and serves the
 * pictures from disk to the screens. All downloads pass through startDownload, which takes an idle
 * slot or queues, and finishDownload, which frees the slot, starts the next in line and runs the
 * completion step. The catalogue's completion parses the file and starts the pictures; a failure
 * there sets _isFailedDownload, which the retry thread polls. initWithPackageName must come first,
 * because the catalogue and report addresses contain the package name.
 */
#include "promotion/ZolebCrossAds.h"

#include <cstdio>
#include <set>

#include "engine/base/Image.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/EngineClock.h"
#include "engine/net/Downloader.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "promotion/NetworkJson.h"
#include "shell/ServerSettings.h"
#include "toolkit/GlobalVar.h"

namespace {

constexpr const char* kTag = "ZolebCrossAds";
constexpr const char* kCatalogueFile = "KWYAds.json";
constexpr const char* kFolder = "internal/";
constexpr unsigned kRetryPeriodMs = 25000;

std::string writable(const std::string& name) { return engine::FileUtils::instance().getWritablePath() + name; }

// Letters, digits, "_" and "-" only (the empty name too): such a name cannot leave the folder.
bool isFileSafe(const std::string& name) {
    // Dots and slashes fail the test, so "../x" is refused at its first character.
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-';
        if (!ok) return false;
    }
    return true;
}

// The name "exit_ads_en" gives "unit_exit_ads_en_ads.png", and the empty name gives
// "unit__ads.png".
std::string pictureFile(const std::string& name) { return "unit_" + name + "_ads.png"; }

// server + "/cross/v2/<kind>/<id>/<package>/android".
std::string reportUrl(const char* kind, const std::string& name) {
    // Room for the longest 32-bit value, "-2147483648", which takes 11 characters and the closing
    // zero. The address carries the id and not the name, so a name the catalogue lacks is reported
    // as id 0.
    char id[16];
    std::snprintf(id, sizeof id, "%d", static_cast<int>(ZolebCrossAds::getAdIdByName(name)));
    return server::crossAdsHost() + "/cross/v2/" + kind + "/" + id + "/" + ZolebCrossAds::_packageName + "/android";
}

}  // namespace

std::string ZolebCrossAds::_packageName;
std::string ZolebCrossAds::_platform;
std::string ZolebCrossAds::_requestURL;
std::string ZolebCrossAds::_jsonData;
std::unique_ptr<engine::Downloader> ZolebCrossAds::_downloader[ZolebCrossAds::kSlotCount];
bool ZolebCrossAds::_isDownloading[ZolebCrossAds::kSlotCount] = {};
std::atomic<bool> ZolebCrossAds::_isFailedDownload{false};
std::vector<ZolebCrossAds::AdsStruct> ZolebCrossAds::adsVector;
std::deque<ZolebCrossAds::Pending> ZolebCrossAds::_waiting;
std::function<void(bool)> ZolebCrossAds::_slotDone[ZolebCrossAds::kSlotCount];

// --- start and retry ---

void ZolebCrossAds::initWithPackageName(const std::string& packageName) {
    _packageName = packageName;
    _platform = "android";
    _requestURL = server::crossAdsHost() + "/cross/v2/ads_request/" + _packageName + "/" + _platform;
    ENGINE_LOGD(kTag, "initWithPackageName %s: the catalogue is %s", _packageName.c_str(), _requestURL.c_str());
    // Each call starts another endless thread, which is why initialisation belongs to launch
    // alone.
    downloadFailScheduler(&ZolebCrossAds::retryDownload, kRetryPeriodMs);
    downloadAds();
}

void ZolebCrossAds::downloadFailScheduler(std::function<void()> step, unsigned periodMs) {
    // The thread owns its copy of step. The step runs once before the first sleep, and dividing by
    // 1000.0 turns 25000 ms into 25.0 s without losing fractions.
    engine::EngineClock::instance().startThread("cross ads retry", [step = std::move(step), periodMs] {
        // The engine clock's sleep: tests step it on the virtual clock, the engine's end stops it.
        do {
            step();
        } while (engine::EngineClock::instance().sleepFor(periodMs / 1000.0));
    });
}

void ZolebCrossAds::retryDownload() {
    if (!_isFailedDownload.load()) return;
    engine::Director::instance().postToMainThread([] {
        // The flag is cleared before the new attempt, so a retry posted twice starts one download,
        // and no further ones start while it is in flight. If the attempt fails, the flag is set
        // again.
        if (_isFailedDownload.exchange(false)) downloadAds();
    });
}

// --- downloads ---

int ZolebCrossAds::getIdleDownloader() {
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (!_isDownloading[slot]) return slot;
    return -1;
}

void ZolebCrossAds::startDownload(Pending download) {
    const int slot = getIdleDownloader();
    if (slot < 0) {
        _waiting.push_back(std::move(download));
        return;
    }
    // A slot's downloader is made on first use and its handlers are set once. They capture only
    // the slot number and find the current completion step in _slotDone, so reuse needs no
    // rewiring.
    if (!_downloader[slot]) {
        _downloader[slot] = std::make_unique<engine::Downloader>();
        _downloader[slot]->onFileTaskSuccess = [slot](const engine::DownloadTask&) { finishDownload(slot, true); };
        // The downloader logs why a task failed.
        _downloader[slot]->onTaskError = [slot](const engine::DownloadTask&, engine::DownloadError, long,
                                                const std::string&) { finishDownload(slot, false); };
    }
    // The slot is marked busy and its completion step stored before the task exists, so a
    // completion finds both in place however soon it comes.
    _isDownloading[slot] = true;
    _slotDone[slot] = std::move(download.done);
    _downloader[slot]->createDownloadFileTask(download.url, download.storagePath, download.identifier,
                                              download.maxBytes);
}

void ZolebCrossAds::finishDownload(int slot, bool ok) {
    _isDownloading[slot] = false;
    // Taken out before the next download starts, because startDownload may reuse this slot and
    // overwrite _slotDone. A moved-from std::function has an unspecified value, hence the explicit
    // reset.
    std::function<void(bool)> done = std::move(_slotDone[slot]);
    _slotDone[slot] = nullptr;
    // Downloads wait only while every slot is busy, so one freed slot takes exactly one of them.
    // Starting it before done runs keeps older downloads ahead of those that done adds, such as
    // the catalogue's pictures.
    if (!_waiting.empty()) {
        Pending next = std::move(_waiting.front());
        _waiting.pop_front();
        startDownload(std::move(next));
    }
    if (done) done(ok);
}

void ZolebCrossAds::downloadAds() {
    // This limit bounds the downloaded file; netjson::parse separately refuses more than 1048576
    // bytes of text.
    startDownload({_requestURL, writable(std::string(kFolder) + kCatalogueFile), kCatalogueFile,
                   engine::HttpClient::kMaxBodyBytes, &ZolebCrossAds::onCatalogueDownloaded});
}

// A failed transfer and an unusable catalogue end in the same flag, so both are retried. After a
// success the flag stays clear and the retry thread's steps do nothing.
void ZolebCrossAds::onCatalogueDownloaded(bool ok) {
    if (ok) {
        _jsonData = engine::FileUtils::instance().getStringFromFile(writable(std::string(kFolder) + kCatalogueFile));
        ok = parseAds();
        if (!ok) ENGINE_LOGW(kTag, "the catalogue is no catalogue; it is asked for again");
    }
    // A failure is retried by the retry thread's next step.
    if (!ok) _isFailedDownload = true;
}

void ZolebCrossAds::downloadImage(const std::string& name, const std::string& imageUrl) {
    const std::string path = picturePath(name);
    if (path.empty()) {
        ENGINE_LOGW(kTag, "not downloading the picture of \"%s\": the name cannot be a file name", name.c_str());
        return;
    }
    // Success and failure alike only free the slot: screens look at the cache when they are built.
    startDownload({imageUrl, path, pictureFile(name), engine::Downloader::kDefaultMaxBytes, nullptr});
}

// --- the catalogue ---

bool ZolebCrossAds::parseAds() {
    rapidjson::Document doc;
    if (!netjson::parse(_jsonData, doc) || !doc.IsObject()) return false;
    const auto ads = doc.FindMember("ads");
    if (ads == doc.MemberEnd() || !ads->value.IsArray()) return false;

    // Entries from earlier catalogues stay, so new entry i belongs to element i - first. Every
    // element appends an entry, even one that is no object, or the two would drift apart. With 3
    // old entries and 2 new elements, entries 4 and 3 match elements 1 and 0.
    const size_t first = adsVector.size();
    for (const rapidjson::Value& element : ads->value.GetArray()) {
        AdsStruct entry;
        // A member of another type counts as missing.
        if (element.IsObject()) {
            // RapidJSON allows FindMember on objects only. IsInt accepts just 32-bit whole
            // numbers, so 1.5 or 3000000000 leaves the id at 0.
            const auto id = element.FindMember("id_unit");
            if (id != element.MemberEnd() && id->value.IsInt()) entry.id = id->value.GetInt();
        }
        entry.name = netjson::textMember(element, "name_unit").value_or("");
        entry.imageUrl = netjson::textMember(element, "url_image").value_or("");
        adsVector.push_back(std::move(entry));
    }
    // One picture per name, the last entry's, as the id lookup answers the last entry's id.
    std::set<std::string> done;
    // The test compares before it decrements, so the body sees the last index down to first, and
    // an empty array never enters it.
    for (size_t i = adsVector.size(); i-- > first;) {
        const AdsStruct& entry = adsVector[i];
        // The name counts as done even if its last entry has no picture address; an earlier entry
        // of that name is not used instead.
        if (!done.insert(entry.name).second) continue;
        const rapidjson::Value& element = ads->value[static_cast<rapidjson::SizeType>(i - first)];
        // The JSON is asked again because entry.imageUrl is "" both for a missing member and for
        // an empty text.
        if (netjson::textMember(element, "url_image")) downloadImage(entry.name, entry.imageUrl);
    }
    return true;
}

int32_t ZolebCrossAds::getAdIdByName(const std::string& name) {
    int32_t id = 0;
    // The search runs to the end so that the last match wins. An entry without a usable id also
    // answers 0, so 0 does not prove that the name is absent.
    for (const AdsStruct& entry : adsVector)
        if (entry.name == name) id = entry.id;
    return id;
}

// --- the screens' side ---

std::string ZolebCrossAds::picturePath(const std::string& name) {
    if (!isFileSafe(name)) return "";
    return writable(std::string(kFolder) + pictureFile(name));
}

bool ZolebCrossAds::isLoaded(const std::string& name) {
    const std::string path = picturePath(name);
    if (path.empty()) return false;
    engine::FileUtils& files = engine::FileUtils::instance();
    if (!files.isFileExist(path) || files.getFileSize(path) <= 0) return false;
    // The whole file is read and decoded on each call, so a damaged picture or an error page saved
    // under its name does not count. This is costly for code that runs every frame.
    const std::vector<std::uint8_t> bytes = files.getDataFromFile(path);
    engine::Image image;
    return image.initWithMemory(bytes.data(), bytes.size()) && !image.empty();
}

std::shared_ptr<engine::Sprite> ZolebCrossAds::getSprite(const std::string& name) {
    engine::SpritePtr sprite;
    const std::string path = picturePath(name);
    if (!path.empty() && engine::FileUtils::instance().isFileExist(path)) {
        // A picture downloaded since it was last shown is read anew.
        engine::TextureCache::instance().removeTextureForKey(path);
        sprite = engine::Sprite::create(path);
    }
    // Callers rely on getting a sprite: createExitAdButton dereferences the result without a test.
    if (!sprite) sprite = engine::Sprite::create();
    // The view is reported even for an empty sprite, so each call counts as one view. isLoaded is
    // the way to ask about a picture without reporting.
    registerImpression(name);
    return sprite;
}

void ZolebCrossAds::registerImpression(const std::string& name) {
    engine::HttpClient::instance().get(reportUrl("ads_view", name));
}

// The temporary string lives until the call returns, so the pointer is valid only during
// jniShowUrl.
void ZolebCrossAds::open(const std::string& name) { GlobalVar::jniShowUrl(reportUrl("ads_click", name).c_str()); }
