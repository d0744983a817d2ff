#include "promotion/ZolebCrossAds.h"

#include "engine/base/Log.h"

void ZolebCrossAds::initWithPackageName(const std::string& packageName) {
    ENGINE_LOGD("ZolebCrossAds", "initWithPackageName %s", packageName.c_str());
}
