/*
 * Carries one native ad from request to click. A tick or a waiting ribbon claims a cycle through
 * downloadAds(); the ticker fetches the text, then the main thread downloads the same URL to a
 * file, and the answer passes through checkResponse() and downloadParseSuccess() to the icon
 * download. The client turns online only when that icon has arrived; until then, and after a
 * failure, the getters answer the house ad. _onProgress allows one cycle at a time and is released
 * by iconArrived(), iconFailed() or downloadParseFailed(). initWithAdspotID() has to run first,
 * since it builds the URL and the downloader.
 */
#include "promotion/NativeAds.h"

#include <cstdio>
#include <optional>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/EngineClock.h"
#include "engine/net/Downloader.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "promotion/NetworkJson.h"
#include "shell/ServerSettings.h"
#include "shell/HostSettings.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAnalytics.h"
#include "toolkit/ZolebRes.h"

namespace {

constexpr const char* kTag = "NativeAds";
// Used both as the file name and as the task identifier that onDownloaded() and onDownloadFailed()
// compare.
constexpr const char* kResponseFile = "ad.json";
constexpr const char* kLocationFile = "location.json";
// Answers of fewer bytes than this are no ad.
constexpr size_t kShortestResponse = 15;
// Stands in _location in place of a country; it is long enough to pass the length test in
// iconArrived().
constexpr const char* kIgnoreLocation = "IGNORE_LOCATION";

std::string writable(const std::string& name) { return engine::FileUtils::instance().getWritablePath() + name; }

// Each download has its own number, so the completion of an older icon no longer matches the
// current name.
std::string iconName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "adicon%d.png", number);
    return name;
}

// Searching backwards from position 0 can match only at the very start, so a scheme further inside
// the text does not count. The comparison is case-sensitive.
bool isWebUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

std::atomic<int32_t> NativeAds::_refreshTime{0};
std::atomic<int32_t> NativeAds::_timer{0};
std::atomic<bool> NativeAds::_timerEnabled{true};
// True from the start, so the getters have the house ad to answer before the first icon arrives.
std::atomic<bool> NativeAds::_offlineMode{true};
std::atomic<bool> NativeAds::_adsReady{false};
std::atomic<bool> NativeAds::_onProgress{false};
// Set by the first response file that completes, whatever it holds; it then keeps tick 5 from
// asking again.
std::atomic<bool> NativeAds::_nativeLoaded{false};
std::atomic<bool> NativeAds::_requestFetchDue{false};
std::atomic<bool> NativeAds::_refillFetchDue{false};
std::string NativeAds::_nativeURL;
// Number of the newest icon. Starting at 2 makes the first download adicon3.png and keeps the
// number of the file to delete from going below 0.
int32_t NativeAds::_refreshCounter = 2;
bool NativeAds::_hasRegistered = false;
// Set by whichever getter ran last. The click follows this and not _offlineMode, which may change
// while a ribbon is on screen.
bool NativeAds::_isShowingOnlineAds = false;
bool NativeAds::_isIndonesia = false;
std::string NativeAds::_activeURL;
// The last text fetched by the ticker or read from the response file; checkResponse() falls back
// on it when a new file is too short.
std::string NativeAds::_jsonData;
std::string NativeAds::_parsedIconUrl;
std::string NativeAds::_parsedImpUrl;
std::string NativeAds::_parsedUrl;
std::string NativeAds::_parsedTitle;
std::string NativeAds::_parsedAdvertiserName;
// A country name, the raw lookup answer or kIgnoreLocation. Fewer than three characters means that
// the next icon success looks it up again.
std::string NativeAds::_location;
std::string NativeAds::_offlineTitle;
std::string NativeAds::_offlineText;
std::string NativeAds::_offlinePackage;
std::string NativeAds::_offlineIconPath;
std::unique_ptr<engine::Downloader> NativeAds::_downloader;
std::weak_ptr<engine::Node> NativeAds::ribbonPointer;
std::weak_ptr<engine::Node> NativeAds::panelPointer;

// --- start and settings ---

void NativeAds::initWithAdspotID(const std::string& adspotID) {
    setRefreshRate(60);
    // Built before the ticker starts, which reads it.
    _nativeURL = server::nativeAdHost() + "/ad?adspot_id=" + adspotID +
                 "&ad_type=5&audience_id_type=3&os=android&number=1";
    // Must come before downloadLocation(), which uses the downloader without testing it.
    reset();
    adsScheduler(&NativeAds::timer, 1000);
    downloadLocation();
}

void NativeAds::setOfflineData(const std::string& title, const std::string& text, const std::string& package,
                               const std::string& iconPath) {
    _offlineTitle = title;
    _offlineText = text;
    _offlinePackage = package;
    _offlineIconPath = iconPath;
}

int NativeAds::setRefreshRate(int n) {
    // A rate of 60 gives 61, the count at which timer() starts a refresh.
    _refreshTime = n + 1;
    return _refreshTime;
}

void NativeAds::setTimerEnabled(bool enabled, int n) {
    _timerEnabled = enabled;
    // Off makes the limit 1, so a ribbon asks for an ad once the halted count is at least 1 and
    // none is ready.
    setRefreshRate(enabled ? n : 0);
}

void NativeAds::adsScheduler(std::function<void()> step, unsigned periodMs) {
    // Read only once, here. Switching counting off later leaves the thread running, and timer()
    // goes on serving owed fetches.
    if (!_timerEnabled) return;
    engine::EngineClock::instance().startThread("native ads", [step = std::move(step), periodMs] {
        // The engine clock's sleep: tests step the ticks on the virtual clock, the engine's end stops it.
        do {
            // The step runs before the first sleep, so with a period of 1000 ms tick 5 comes about
            // four seconds after the start.
            step();
        } while (engine::EngineClock::instance().sleepFor(periodMs / 1000.0));
    });
}

void NativeAds::reset() {
    _parsedIconUrl.clear();
    _parsedImpUrl.clear();
    _parsedUrl.clear();
    _parsedTitle.clear();
    _parsedAdvertiserName.clear();
    _downloader = std::make_unique<engine::Downloader>();
    _downloader->onFileTaskSuccess = [](const engine::DownloadTask& task) { onDownloaded(task.identifier); };
    _downloader->onTaskError = [](const engine::DownloadTask& task, engine::DownloadError, long, const std::string&) {
        onDownloadFailed(task.identifier);
    };
}

// --- the ticker ---

void NativeAds::timer() {
    // Fetches asked for on the main thread are owed even while counting is off.
    serveFetchesOnTicker();
    if (!_timerEnabled) return;
    // The first request waits for tick 5, unless a response has already come in by then.
    if (++_timer == 5 && !_nativeLoaded) downloadAds();
    // If a cycle is under way at this tick the count runs past the limit; the end of that cycle
    // sets it back to 0.
    if (_timer == _refreshTime && !_onProgress) {
        _timer = 0;
        _adsReady = false;
        _offlineMode = true;
        downloadAds();
    }
    // Serves a request raised just above in this same tick instead of one period later.
    serveFetchesOnTicker();
}

void NativeAds::serveFetchesOnTicker() {
    // Reading and clearing in one step means that a request raised during the fetch is kept for
    // the next call.
    if (_requestFetchDue.exchange(false)) {
        std::optional<std::string> fetched;
        // Without internet the old _jsonData stays, but the file task is still made, so that its
        // completion or failure ends the cycle.
        if (GlobalVar::jniHasInternet()) fetched = GlobalVar::jniGetStringFromURL(_nativeURL.c_str());
        engine::Director::instance().postToMainThread([fetched] {
            // Stored before the file task starts, so the fallback text is in place when
            // checkResponse() runs.
            if (fetched) _jsonData = *fetched;
            if (!_downloader) return;
            _downloader->createDownloadFileTask(_nativeURL, writable(kResponseFile), kResponseFile,
                                                engine::HttpClient::kMaxBodyBytes);
        });
    }
    if (_refillFetchDue.exchange(false)) {
        std::string fetched = GlobalVar::jniGetStringFromURL(_nativeURL.c_str());
        engine::Director::instance().postToMainThread([fetched = std::move(fetched)] { _jsonData = fetched; });
    }
}

// --- the request cycle ---

void NativeAds::downloadAds() {
    bool idle = false;
    // Ticker and main thread may ask at the same moment; only the one that turns the flag from
    // false to true goes on, the other returns without effect.
    if (!_onProgress.compare_exchange_strong(idle, true)) return;
    _requestFetchDue = true;
}

void NativeAds::onDownloaded(const std::string& identifier) {
    if (identifier == kResponseFile) {
        checkResponse();
    } else if (identifier == kLocationFile) {
        locationArrived();
    } else if (identifier == iconName(_refreshCounter)) {
        iconArrived();
    }
}

void NativeAds::onDownloadFailed(const std::string& identifier) {
    if (identifier == kResponseFile) {
        downloadParseFailed();
    } else if (identifier == iconName(_refreshCounter)) {
        iconFailed();
    }
    // A failed IP lookup changes nothing: the next icon success asks again.
}

void NativeAds::checkResponse() {
    _nativeLoaded = true;
    const std::string text = engine::FileUtils::instance().getStringFromFile(writable(kResponseFile));
    // The file wins when it is long enough. A file of 2 bytes beside a fetched text of 400 leaves
    // the cycle running on the fetched text.
    if (text.size() >= kShortestResponse) {
        _jsonData = text;
    } else if (_jsonData.size() < kShortestResponse) {
        downloadParseFailed();
        return;
    }
    rapidjson::Document doc;
    if (!netjson::parse(_jsonData, doc) || !doc.IsObject() || !doc.HasMember("items")) {
        downloadParseFailed();
        return;
    }
    downloadParseSuccess();
}

void NativeAds::downloadParseSuccess() {
    rapidjson::Document doc;
    // Object and array are checked before the lookups below, because RapidJSON allows member
    // access only on an object and an index only within the array.
    if (!netjson::parse(_jsonData, doc) || !doc.IsObject()) {
        downloadParseFailed();
        return;
    }
    const auto items = doc.FindMember("items");
    if (items == doc.MemberEnd() || !items->value.IsArray() || items->value.Empty()) {
        downloadParseFailed();
        return;
    }
    // Offline until the icon is there, so the new texts are never shown beside the previous ad's
    // icon.
    _offlineMode = true;
    const rapidjson::Value& first = items->value[0];
    // A member of another type than text counts as missing.
    const auto iconUrl = netjson::textMember(first, "creative_url");
    const auto impUrl = netjson::textMember(first, "imp_url");
    const auto clickUrl = netjson::textMember(first, "click_url");
    const auto title = netjson::textMember(first, "title");
    const auto advertiser = netjson::textMember(first, "displayed_advertiser");
    if (!iconUrl || !impUrl || !clickUrl || !title || !advertiser) {
        downloadParseFailed();
        _location = kIgnoreLocation;  // so a later icon success starts no IP lookup
        return;
    }
    _parsedIconUrl = *iconUrl;
    _parsedImpUrl = *impUrl;
    _parsedUrl = *clickUrl;
    _parsedTitle = *title;
    _parsedAdvertiserName = *advertiser;
    // A new ad owes its own impression; this clears the mark left by the one before.
    _hasRegistered = false;
    downloadIcon();
    // Ready for a later response whose file is too short; fetched by the ticker.
    _refillFetchDue = true;
}

void NativeAds::downloadParseFailed() {
    _parsedIconUrl.clear();
    _parsedImpUrl.clear();
    _parsedUrl.clear();
    _parsedTitle.clear();
    _parsedAdvertiserName.clear();
    _timer = 0;
    _offlineMode = true;
    // Ready here means that the cycle has ended with an answer, even though that answer is the
    // house ad.
    _adsReady = true;
    _onProgress = false;
    // Marked as reported, since the impression URL has just been cleared.
    _hasRegistered = true;
}

void NativeAds::downloadIcon() {
    const std::string url = _parsedIconUrl;
    // With the counter at 5 this deletes adicon3.png, and the download below becomes adicon6.png;
    // 4 and 5 stay on disk.
    const std::string stale = writable(iconName(_refreshCounter - 2));
    engine::FileUtils& files = engine::FileUtils::instance();
    if (files.isFileExist(stale)) files.removeFile(stale);
    // Must precede the name below: the completion steps compare the identifier with the name made
    // from the current counter.
    ++_refreshCounter;
    const std::string name = iconName(_refreshCounter);
    _downloader->createDownloadFileTask(url, writable(name), name);
}

void NativeAds::iconArrived() {
    // Counting starts afresh, so the ad gets a full refresh period from the moment its icon
    // arrived.
    _timer = 0;
    _adsReady = true;
    _onProgress = false;
    _offlineMode = false;
    if (_location.size() < 3) downloadLocation();
}

void NativeAds::iconFailed() {
    _timer = 0;
    // The parsed texts are kept, unlike in downloadParseFailed(), but offline mode keeps the
    // getters from handing them out.
    _offlineMode = true;
    _adsReady = true;
    _onProgress = false;
    _hasRegistered = true;
}

void NativeAds::downloadLocation() {
    _downloader->createDownloadFileTask(server::ipLookupHost() + "/json/", writable(kLocationFile), kLocationFile,
                                        engine::HttpClient::kMaxBodyBytes);
}

void NativeAds::locationArrived() {
    _location = engine::FileUtils::instance().getStringFromFile(writable(kLocationFile));
    rapidjson::Document doc;
    if (!netjson::parse(_location, doc)) {
        // Emptied so that the length test in iconArrived() asks again.
        _location.clear();
        return;
    }
    if (!doc.IsObject() || !doc.HasMember("country")) return;  // the raw answer stays
    // A country that is not text is no answer: the next icon success asks again.
    _location = netjson::textMember(doc, "country").value_or("");
}

void NativeAds::registerImpression() {
    if (!_offlineMode) engine::HttpClient::instance().get(_parsedImpUrl);
}

void NativeAds::registerImpressionOnce() {
    if (_hasRegistered) return;
    registerImpression();
    _hasRegistered = true;
}

// --- getters ---

std::string NativeAds::getTitle() {
    if (_offlineMode) {
        _isShowingOnlineAds = false;
        return _offlineText;
    }
    _isShowingOnlineAds = true;
    // Keeps a copy, so a later refresh that replaces _parsedUrl does not change what the ribbon on
    // screen opens.
    _activeURL = getUrl();
    registerImpressionOnce();
    return _parsedTitle;
}

std::string NativeAds::getAdvertiserName() {
    if (_offlineMode) {
        _isShowingOnlineAds = false;
        return _offlineTitle;
    }
    _isShowingOnlineAds = true;
    registerImpressionOnce();
    return _parsedAdvertiserName;
}

std::shared_ptr<engine::Sprite> NativeAds::getAdvertiserIcon() {
    if (!_offlineMode) {
        const std::string path = writable(iconName(_refreshCounter));
        engine::SpritePtr icon;
        if (engine::FileUtils::instance().isFileExist(path)) icon = engine::Sprite::create(path);
        if (icon) {
            icon->setScale(0.33f);
            _isShowingOnlineAds = true;
            registerImpressionOnce();
            return icon;
        }
        // Turns the client offline, so getters called after this one answer the house ad too and
        // match the icon.
        downloadParseFailed();
    }
    _isShowingOnlineAds = false;
    engine::SpritePtr icon = ZolebRes::createSprite(_offlineIconPath, true);
    icon->setScale(1.f);
    return icon;
}

std::string NativeAds::getUrl() {
    if (!_offlineMode) return _parsedUrl;
    return std::string(host::kStoreWebHost) + host::kStoreDetailsPath + _offlinePackage;
}

bool NativeAds::isIndonesia() {
    // Only a yes is final. A no is worked out again at each call, because the lookup may still
    // arrive.
    if (_isIndonesia) return true;
    const std::string country = GlobalVar::jniGetCountry();
    if (country == "Indonesia") {
        _isIndonesia = true;
        return true;
    }
    _isIndonesia = false;
    // A host country overrules the lookup: with "Malaysia" from the host the answer is false
    // whatever _location holds.
    if (!country.empty()) return false;
    _isIndonesia = _location == "Indonesia";
    return _isIndonesia;
}

void NativeAds::TextAdsClickCallback(engine::Node*) {
    if (_isShowingOnlineAds) {
        if (isWebUrl(_activeURL))
            GlobalVar::jniShowUrl(_activeURL.c_str());
        else
            ENGINE_LOGW(kTag, "not opening an ad link that is not http or https: %s", _activeURL.c_str());
        // Logged whether or not the link was opened.
        ZolebAnalytics::addParameter(AnalyticsParam::ITEM_NAME, _activeURL);
    } else {
        GlobalVar::jniOpenOtherApps(_offlinePackage.c_str());
        ZolebAnalytics::addParameter(AnalyticsParam::ITEM_NAME, _offlinePackage);
    }
    ZolebAnalytics::logEvent(AnalyticsEvent::CLICKED_NATIVE_AD);
}
