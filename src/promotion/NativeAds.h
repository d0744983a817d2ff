#pragma once
// The native text ad: one ad for the whole app, asked of the native-ad server, with its icon cached in
// the writable folder, one impression report per ad and a click report; a new ad every 61 ticks of
// its own one-second ticker. While no online ad is available the getters answer the house ad that
// start-up hands over. The ribbon shows the ad on the screens that carry it (NativeAdsRibbon.cpp).
//
// Threads: the ticker thread counts, makes the blocking host calls (the internet check and the fetch
// of the ad text, for the ticker's requests and for those asked for on the main thread alike) and
// posts what it found to the main thread. Everything else runs on the main thread: downloads are made
// and completed there, the getters, the ribbon and the click. State the ticker reads or writes is
// atomic; the rest is the main thread's alone.
//
// Each download's completion goes to the step of the task that started it (by its identifier): the
// IP lookup's failure never runs the icon's error step, and a completion of an older icon is ignored.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Types.h"

namespace engine {
class Downloader;
class Layer;
class MenuItemSprite;
class Node;
class Sprite;
}  // namespace engine

class NativeAds {
public:
    NativeAds() = delete;

    // --- the client ---
    // Starts the client with the ad-spot identifier: the ticker, the request URL, a fresh downloader,
    // the IP lookup. Once, at launch, on the main thread.
    static void initWithAdspotID(const std::string& adspotID);
    // The house ad shown while offline: title (the advertiser line), text (the title line), store
    // package and icon path (a file of the app package).
    static void setOfflineData(const std::string& title, const std::string& text, const std::string& package,
                               const std::string& iconPath);
    // A new ad is asked for at tick n + 1; returns that tick.
    static int setRefreshRate(int n);
    // Switches the ticker's counting; refreshes at n + 1 when on, at 1 when off.
    static void setTimerEnabled(bool enabled, int n);
    // While the ticker is enabled, a thread that runs step, then sleeps periodMs of engine time, until
    // the engine ends.
    static void adsScheduler(std::function<void()> step, unsigned periodMs);
    // The ticker's step (ticker thread).
    static void timer();
    // Forgets the current ad's texts and URLs and replaces the downloader (completions of the old one
    // are dropped).
    static void reset();

    // The request cycle. downloadAds may be called from either thread: it starts a cycle unless one is
    // under way; its blocking fetch is made by the ticker (at once on the ticker, at the next tick when
    // asked on the main thread).
    static void downloadAds();
    static void downloadParseSuccess();
    static void downloadParseFailed();
    static void downloadIcon();
    static void downloadLocation();
    // Sends the impression GET of the current ad while it is online.
    static void registerImpression();

    // --- getters: the online ad, or the house ad while offline ---
    // The title line; online it also takes the click URL and sends the impression once.
    static std::string getTitle();
    // The advertiser line; online it sends the impression once.
    static std::string getAdvertiserName();
    // A new sprite of the icon: the cached file at scale 0.33 online, the house-ad icon at 1 otherwise.
    // A cached icon that is gone or unreadable is the failure step, and the house-ad icon answers.
    static std::shared_ptr<engine::Sprite> getAdvertiserIcon();
    // The click URL online; the store details page of the house ad offline.
    static std::string getUrl();
    static bool isOfflineMode() { return _offlineMode; }
    // The host's country is "Indonesia", or (with no host country) the IP lookup's; true is kept.
    static bool isIndonesia();

    // The ad's button was tapped: opens the online ad's URL (http or https only) or the house ad's
    // app, and logs "clicked_native_ad" with "item_name".
    static void TextAdsClickCallback(engine::Node* sender);

    // --- the ribbon and the icon panel (main thread) ---
    // Builds the ribbon on the layer unless the layer has one or the client is offline; while a
    // refresh is due and not ready, asks for the ad and tries again on the layer 1 s later.
    static void createTextAds(engine::Layer* layer, engine::Vec2 position, const std::string& fontFile, float fontSize,
                              engine::Color3B textColor, engine::Color3B buttonColor, int zOrder);
    // Slides the current ribbon out of view and shrinks the current panel away; both stay in their
    // layers.
    static void removeAds();
    // A sprite button tinted with the colour (its pressed image with pressedColor) that clicks the ad.
    static std::shared_ptr<engine::MenuItemSprite> createButton(engine::Color3B color,
                                                                std::shared_ptr<engine::Sprite> normal,
                                                                std::shared_ptr<engine::Sprite> selected);
    // The pressed look of a button colour: +40 per channel (capped) when any channel is below 40, else
    // -40 when any is above 215, else +40.
    static engine::Color3B pressedColor(engine::Color3B color);
    // The icon panel: like the ribbon, without the offline test.
    static void createIconAds(engine::Layer* layer, engine::Vec2 position, int zOrder);

private:
    // Ticker thread: the blocking fetches asked for since the last tick.
    static void serveFetchesOnTicker();
    // Main thread: the completion steps, picked by the task's identifier.
    static void onDownloaded(const std::string& identifier);
    static void onDownloadFailed(const std::string& identifier);
    static void checkResponse();
    static void iconArrived();
    static void iconFailed();
    static void locationArrived();
    // The impression is due once per parsed ad, sent by whichever getter or ribbon comes first.
    static void registerImpressionOnce();

    // Counted and compared on the ticker, reset on the main thread.
    static std::atomic<int32_t> _refreshTime;
    static std::atomic<int32_t> _timer;
    static std::atomic<bool> _timerEnabled;
    static std::atomic<bool> _offlineMode;
    static std::atomic<bool> _adsReady;
    static std::atomic<bool> _onProgress;
    static std::atomic<bool> _nativeLoaded;
    // Blocking fetches the ticker owes: the request's, and the parse step's refill of _jsonData.
    static std::atomic<bool> _requestFetchDue;
    static std::atomic<bool> _refillFetchDue;
    // Written before the ticker starts, read-only afterwards.
    static std::string _nativeURL;

    // Main thread only.
    static int32_t _refreshCounter;
    static bool _hasRegistered;
    static bool _isShowingOnlineAds;
    static bool _isIndonesia;
    static std::string _activeURL;
    static std::string _jsonData;
    static std::string _parsedIconUrl;
    static std::string _parsedImpUrl;
    static std::string _parsedUrl;
    static std::string _parsedTitle;
    static std::string _parsedAdvertiserName;
    static std::string _location;
    static std::string _offlineTitle;
    static std::string _offlineText;
    static std::string _offlinePackage;
    static std::string _offlineIconPath;
    static std::unique_ptr<engine::Downloader> _downloader;
    // The ribbon and panel built last and not yet taken off screen. Not owning: they expire with their
    // layer, so a closed screen leaves nothing to dangle.
    static std::weak_ptr<engine::Node> ribbonPointer;
    static std::weak_ptr<engine::Node> panelPointer;
};
