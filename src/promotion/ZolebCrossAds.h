#pragma once
// The client of the studio's cross-promotion server. At start-up it downloads the catalogue of promoted
// apps for this app's package and one picture per catalogue entry into "internal/" of the writable
// folder; afterwards it answers the promotion screens: whether an ad's picture is cached, a sprite of it
// (each one reports a view), and opening an ad (its click report in the system browser). A failed
// catalogue download is retried by a thread of its own every 25 s until one succeeds.
//
// An ad is known by its catalogue name; the client knows none of the names the screens use. A name
// becomes part of a picture's file name only when it is made of letters, digits, "_" and "-" (the empty
// name too), so nothing from the network names a file outside "internal/".
//
// Threads: the retry thread only looks at the atomic failure flag and posts the retry to the main
// thread. Everything else (downloads, their completions, the catalogue, every screen call) runs on
// the main thread.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Downloader;
class Sprite;
}  // namespace engine

class ZolebCrossAds {
public:
    ZolebCrossAds() = delete;

    // One catalogue entry.
    struct AdsStruct {
        int32_t id = 0;         // "id_unit": sent in the view and click paths
        std::string name;       // "name_unit": key of the cached picture and of every lookup
        std::string imageUrl;   // "url_image": the picture's absolute address
    };

    // Download slots side by side at most; more downloads wait for a free slot.
    static constexpr int kSlotCount = 25;

    // Starts the client: the catalogue address, the retry thread (25 s), the catalogue download. Once,
    // at launch, with the host's package name.
    static void initWithPackageName(const std::string& packageName);

    // The ad's picture is cached: its file exists, is not empty and decodes as a picture.
    static bool isLoaded(const std::string& name);
    // A new sprite of the cached picture (an empty one when there is none), and one view report.
    static std::shared_ptr<engine::Sprite> getSprite(const std::string& name);
    // Opens the ad's click report address in the system browser.
    static void open(const std::string& name);
    // The id of the last catalogue entry with the name; 0 when none has it.
    static int32_t getAdIdByName(const std::string& name);
    // Sends the view report of the ad (fire and forget).
    static void registerImpression(const std::string& name);

    // Starts a catalogue download.
    static void downloadAds();
    // The retry thread's step: when the last catalogue download failed, the main thread tries again.
    static void retryDownload();
    // Reads _jsonData into the catalogue and starts the picture downloads; false when it is no catalogue.
    static bool parseAds();
    // Starts one picture download (nothing for a name that cannot be a file name).
    static void downloadImage(const std::string& name, const std::string& imageUrl);
    // The lowest idle slot; -1 when all are busy.
    static int getIdleDownloader();
    // A thread that runs step, then sleeps periodMs of engine time, until the engine ends.
    static void downloadFailScheduler(std::function<void()> step, unsigned periodMs);

    // The cached picture's path in the writable folder; "" for a name that cannot be a file name.
    static std::string picturePath(const std::string& name);

    static std::string _packageName;
    static std::string _platform;
    // Written before the retry thread starts, read-only afterwards.
    static std::string _requestURL;
    static std::string _jsonData;
    // Main thread only. A slot keeps its downloader for the whole run and reuses it, so no downloader
    // is ever destroyed, least of all inside its own completion.
    static std::unique_ptr<engine::Downloader> _downloader[kSlotCount];
    static bool _isDownloading[kSlotCount];
    // Set by a failed catalogue download (main thread), read by the retry thread.
    static std::atomic<bool> _isFailedDownload;
    // The catalogue in download order; only appended to. Main thread only.
    static std::vector<AdsStruct> adsVector;

private:
    struct Pending {
        std::string url;
        std::string storagePath;
        std::string identifier;
        size_t maxBytes;
        std::function<void(bool ok)> done;
    };
    // Starts the download in an idle slot, or queues it until one is free.
    static void startDownload(Pending download);
    static void finishDownload(int slot, bool ok);
    // Downloads waiting for a slot, oldest first. Main thread only.
    static std::deque<Pending> _waiting;
    // The completion step of each slot's task in flight.
    static std::function<void(bool ok)> _slotDone[kSlotCount];
    static void onCatalogueDownloaded(bool ok);
};
