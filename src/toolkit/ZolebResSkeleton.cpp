// ZolebRes: the skeleton pool.
#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/director/AsyncTaskQueue.h"
#include "engine/scene/TextureCache.h"
#include "toolkit/ZolebRes.h"

// Entries are appended without a check for an equal key, so one key can occur twice: lookups then
// return the older entry, while unloading by name drops them all. No entry is added without data.
std::vector<ZolebRes::preloadedSkeletonData> ZolebRes::preloadPool;

namespace {

constexpr const char* kTag = "ZolebRes";

// The size test must come first: for a text shorter than the tail the subtraction would wrap round
// and compare would throw.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Gives the one spelling used for pool keys and file paths: "hero", "hero.json" and
// "spine/hero.atlas" all become "spine/hero".
std::string normalised(const std::string& name) {
    return ZolebRes::_removeSpExtensionIfExist(ZolebRes::_setSpineDirIfNotExist(name));
}

// respath is joined without a separator, so it has to end in a slash already.
std::string atlasPathOf(const std::string& atlasName) { return ZolebRes::respath + normalised(atlasName) + ".atlas"; }

// A loader for the atlas and the data read with it; the data is nullptr when either file cannot be read.
ZolebRes::preloadedSkeletonData entryFor(std::string key, const std::string& jsonPath, skeleton::AtlasPtr atlas,
                                         float scale) {
    // The key and atlas move in while loader and data start empty, so a missing atlas returns an
    // entry that addPreloadedSkeletonData will refuse.
    ZolebRes::preloadedSkeletonData entry{std::move(key), nullptr, nullptr, std::move(atlas)};
    if (!entry.atlas) return entry;
    // The loader is built on the atlas and the data is read through the loader, hence this order;
    // the entry keeps all three together.
    entry.loader = std::make_unique<skeleton::AttachmentLoader>(entry.atlas);
    entry.data = skeleton::SkeletonData::createFromFile(jsonPath, entry.loader.get(), scale);
    return entry;
}

}  // namespace

std::string ZolebRes::_setSpineDirIfNotExist(const std::string& name) {
    // compare clips the range to the length of the name, so names under six characters are handled
    // too; an empty name gives "spine/".
    return name.compare(0, 6, "spine/") == 0 ? name : "spine/" + name;
}

std::string ZolebRes::_removeSpExtensionIfExist(const std::string& name) {
    std::string out = name;
    // The two checks run one after the other, so "a.atlas.json" ends as "a", whereas
    // "a.json.atlas" loses only its last extension. The size limits keep a name that is nothing
    // but an extension.
    if (out.size() > 5 && endsWith(out, ".json")) out.resize(out.size() - 5);
    if (out.size() > 6 && endsWith(out, ".atlas")) out.resize(out.size() - 6);
    return out;
}

skeleton::SkeletonDataPtr ZolebRes::preloadSkeletonData(const std::string& name, const std::string& atlasName,
                                                        float scale) {
    // Reads both files on the calling thread. The scale is applied while reading and is not part
    // of the key, so a lookup cannot tell two scales of one skeleton apart.
    return addPreloadedSkeletonData(entryFor(normalised(name), respath + normalised(name) + ".json",
                                             skeleton::Atlas::createFromFile(atlasPathOf(atlasName)), scale));
}

skeleton::SkeletonDataPtr ZolebRes::preloadSkeletonData(const std::string& name, float scale) {
    return preloadSkeletonData(name, name, scale);
}

// Only reads; the pool is left alone. The callback gets the entry even when reading failed, then
// with null data, and can pass it to addPreloadedSkeletonData, which accepts or refuses it.
void ZolebRes::readSkeletonDataAsync(const std::string& name, const std::string& atlasName, float scale,
                                     std::function<void(preloadedSkeletonData)> done) {
    // Made on the background, handed whole to the main thread (where it is also let go).
    struct Read {
        std::shared_ptr<skeleton::Atlas> atlas;
        preloadedSkeletonData entry;
    };
    std::string key = normalised(name);
    // Built before the key is moved into the task, and on the calling thread, so the background
    // never reads respath.
    std::string jsonPath = respath + key + ".json";
    engine::AsyncTaskQueue::instance().enqueue([key = std::move(key), jsonPath = std::move(jsonPath),
                                                atlasPath = atlasPathOf(atlasName), scale,
                                                done = std::move(done)]() mutable {
        // The entry owns its loader through a unique_ptr and cannot be copied; holding it behind a
        // shared_ptr keeps the returned callable copyable and lets it move the entry out although
        // its captures are const.
        auto read = std::make_shared<Read>();
        // The pictures are decoded without the texture cache, which is the main thread's.
        read->atlas = skeleton::Atlas::readFile(atlasPath, engine::TextureCache::readImage);
        read->entry = entryFor(std::move(key), jsonPath, read->atlas, scale);
        return [read = std::move(read), done = std::move(done)] {
            // The page textures are adopted before the callback runs, so whoever receives the
            // entry finds the atlas finished.
            if (read->atlas) read->atlas->adoptPageTextures();
            if (done) done(std::move(read->entry));
        };
    });
}

// Takes ownership of the entry. The caller gets a shared pointer, not a reference into the vector,
// since a later push_back may move the entries.
skeleton::SkeletonDataPtr ZolebRes::addPreloadedSkeletonData(preloadedSkeletonData entry) {
    if (!entry.data) return nullptr;
    preloadPool.push_back(std::move(entry));
    return preloadPool.back().data;
}

skeleton::SkeletonDataPtr ZolebRes::getPreloadedSkeletonDataByName(const std::string& name) {
    const std::string key = normalised(name);
    for (const auto& entry : preloadPool)
        if (entry.key == key) return entry.data;
    return nullptr;
}

// A pooled skeleton is used as it was preloaded: scale and atlasName count only when the files
// have to be read here. Data read here does not enter the pool, so the next call for that name
// reads the files again.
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

// Follows the same pool-then-files order for a node that already exists. A null node is ignored,
// and if the files give no data the node is not initialised.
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

// Lets go in the reverse of the order in which entryFor built the parts. Only the pool's share of
// the data ends here; a node made from it holds its own.
void ZolebRes::_unloadSkeletonData(preloadedSkeletonData& entry) {
    entry.data.reset();
    entry.loader.reset();
    entry.atlas.reset();
}

// Matches by address and removes one entry. A null argument finds nothing, because the pool takes
// no entry without data.
void ZolebRes::unloadSkeletonData(const skeleton::SkeletonData* data) {
    auto it = std::find_if(preloadPool.begin(), preloadPool.end(),
                           [&](const preloadedSkeletonData& e) { return e.data.get() == data; });
    if (it == preloadPool.end()) return;
    _unloadSkeletonData(*it);
    preloadPool.erase(it);
}

void ZolebRes::unloadSkeletonDataByName(const std::string& name) {
    const std::string key = _setSpineDirIfNotExist(name);
    // The key survives _unloadSkeletonData, which is why the erase below can still find the
    // emptied entries by it.
    for (auto& e : preloadPool)
        if (e.key == key) _unloadSkeletonData(e);
    std::erase_if(preloadPool, [&](const preloadedSkeletonData& e) { return e.key == key; });
}

void ZolebRes::unloadAllSkeletonData() {
    for (auto& e : preloadPool) _unloadSkeletonData(e);
    preloadPool.clear();
}
