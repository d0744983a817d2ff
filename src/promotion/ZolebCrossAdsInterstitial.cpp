#include "promotion/ZolebCrossAdsInterstitial.h"

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

ZolebCrossAdsInterstitial::CloseCallback ZolebCrossAdsInterstitial::_closeAdsCallback;

bool ZolebCrossAdsInterstitial::isLoaded() { return false; }

void ZolebCrossAdsInterstitial::showInterstitial(CloseCallback callback) {
    _closeAdsCallback = std::move(callback);
    if (_closeAdsCallback) _closeAdsCallback(engine::Director::instance().getRunningScene());
}
