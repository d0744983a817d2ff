#include "promotion/NativeAds.h"

#include "engine/base/Log.h"

void NativeAds::initWithAdspotID(const std::string& adspotID) {
    ENGINE_LOGD("NativeAds", "initWithAdspotID %s", adspotID.c_str());
}

void NativeAds::setOfflineData(const std::string& title, const std::string& text, const std::string& package,
                               const std::string& iconPath) {
    ENGINE_LOGD("NativeAds", "setOfflineData %s|%s|%s|%s", title.c_str(), text.c_str(), package.c_str(),
                iconPath.c_str());
}

void NativeAds::createTextAds(engine::Layer* layer, engine::Vec2 position, const std::string& fontFile, float fontSize,
                              engine::Color3B textColor, engine::Color3B buttonColor, int zOrder) {
    ENGINE_LOGD("NativeAds", "createTextAds %p (%g, %g) %s %g (%d, %d, %d) (%d, %d, %d) %d", static_cast<void*>(layer),
                position.x, position.y, fontFile.c_str(), fontSize, textColor.r, textColor.g, textColor.b,
                buttonColor.r, buttonColor.g, buttonColor.b, zOrder);
}

void NativeAds::removeAds() { ENGINE_LOGD("NativeAds", "removeAds"); }
