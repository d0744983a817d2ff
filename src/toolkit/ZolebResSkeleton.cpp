// ZolebRes: the skeleton pool.
#include <algorithm>

#include "engine/base/Log.h"
#include "toolkit/ZolebRes.h"

std::vector<ZolebRes::preloadedSkeletonData> ZolebRes::preloadPool;

namespace {

constexpr const char* kTag = "ZolebRes";

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string normalised(const std::string& name) {
    return ZolebRes::_removeSpExtensionIfExist(ZolebRes::_setSpineDirIfNotExist(name));
}

}  // namespace

std::string ZolebRes::_setSpineDirIfNotExist(const std::string& name) {
    return name.compare(0, 6, "spine/") == 0 ? name : "spine/" + name;
}

std::string ZolebRes::_removeSpExtensionIfExist(const std::string& name) {
    std::string out = name;
    if (out.size() > 5 && endsWith(out, ".json")) out.resize(out.size() - 5);
    if (out.size() > 6 && endsWith(out, ".atlas")) out.resize(out.size() - 6);
    return out;
}

skeleton::SkeletonDataPtr ZolebRes::preloadSkeletonData(const std::string& name, const std::string& atlasName,
                                                        float scale) {
    const std::string key = normalised(name);
    auto atlas = skeleton::Atlas::createFromFile(respath + normalised(atlasName) + ".atlas");
    if (!atlas) return nullptr;
    auto loader = std::make_unique<skeleton::AttachmentLoader>(atlas);
    auto data = skeleton::SkeletonData::createFromFile(respath + key + ".json", loader.get(), scale);
    if (!data) return nullptr;
    preloadPool.push_back({key, data, std::move(loader), std::move(atlas)});
    return data;
}

skeleton::SkeletonDataPtr ZolebRes::preloadSkeletonData(const std::string& name, float scale) {
    return preloadSkeletonData(name, name, scale);
}

skeleton::SkeletonDataPtr ZolebRes::getPreloadedSkeletonDataByName(const std::string& name) {
    const std::string key = normalised(name);
    for (const auto& entry : preloadPool)
        if (entry.key == key) return entry.data;
    return nullptr;
}

skeleton::SkeletonNodePtr ZolebRes::createSkeletonByDataName(const std::string& name, float scale,
                                                             const std::string& atlasName) {
    const std::string atlas = atlasName == kSameAtlasAsJson ? name : atlasName;
    // Shares ownership with the pool, so an unload never leaves the node without its data.
    if (auto data = getPreloadedSkeletonDataByName(name)) return skeleton::SkeletonNode::createWithData(data);
    const std::string jsonPath = respath + normalised(name) + ".json";
    auto node = skeleton::SkeletonNode::createWithFile(jsonPath, respath + normalised(atlas) + ".atlas", scale);
    ENGINE_LOGD(kTag, "Info : ZolebRes::createSkeletonByDataName : %s created without preload", jsonPath.c_str());
    return node;
}

void ZolebRes::initSkeletonByDataName(skeleton::SkeletonNode* node, const std::string& name, float scale,
                                      const std::string& atlasName) {
    if (!node) return;
    const std::string atlas = atlasName == kSameAtlasAsJson ? name : atlasName;
    if (auto data = getPreloadedSkeletonDataByName(name)) {
        node->initWithData(data.get(), data);
        return;
    }
    auto data = skeleton::SkeletonData::createFromFiles(respath + normalised(name) + ".json",
                                                        respath + normalised(atlas) + ".atlas", scale);
    if (data) node->initWithData(data.get(), data);
}

void ZolebRes::_unloadSkeletonData(preloadedSkeletonData& entry) {
    entry.data.reset();
    entry.loader.reset();
    entry.atlas.reset();
}

void ZolebRes::unloadSkeletonData(const skeleton::SkeletonData* data) {
    auto it = std::find_if(preloadPool.begin(), preloadPool.end(),
                           [&](const preloadedSkeletonData& e) { return e.data.get() == data; });
    if (it == preloadPool.end()) return;
    _unloadSkeletonData(*it);
    preloadPool.erase(it);
}

void ZolebRes::unloadSkeletonDataByName(const std::string& name) {
    const std::string key = _setSpineDirIfNotExist(name);
    for (auto& e : preloadPool)
        if (e.key == key) _unloadSkeletonData(e);
    std::erase_if(preloadPool, [&](const preloadedSkeletonData& e) { return e.key == key; });
}

void ZolebRes::unloadAllSkeletonData() {
    for (auto& e : preloadPool) _unloadSkeletonData(e);
    preloadPool.clear();
}
