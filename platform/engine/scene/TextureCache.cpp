/*
 * Maps full paths and caller-chosen keys to shared textures, reading a file when its path is not
 * in the map yet. File names are resolved to a full path first, so different spellings of one file
 * meet at one entry. The map has no lock and is touched on the main thread; the background task
 * decodes through readTexture, which leaves the map alone, and hands the result to a main-thread
 * step that stores it.
 */
#include "engine/scene/TextureCache.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/director/AsyncTaskQueue.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

constexpr const char* kTag = "TextureCache";

// The texture of a file by its full path, or nullptr and one log line. Touches no cache, so the
// background queue may run it.
Texture2DPtr readTexture(const std::string& full) {
    auto& files = FileUtils::instance();
    if (!files.isFileExist(full)) {
        ENGINE_LOGW(kTag, "image file missing: %s", full.c_str());
        return nullptr;
    }
    std::vector<uint8_t> bytes = files.getDataFromFile(full);
    Image image;
    if (!image.initWithMemory(bytes.data(), bytes.size())) {
        ENGINE_LOGW(kTag, "image file cannot be decoded: %s (%s)", full.c_str(), image.error().c_str());
        return nullptr;
    }
    // The full path becomes the texture's key, which lets the texture drop its pixels and read
    // them again later, and lets adoptImage find its place in the map.
    auto texture = Texture2D::createWithImage(std::move(image), full);
    if (!texture) ENGINE_LOGW(kTag, "image file is empty: %s", full.c_str());
    return texture;
}

}  // namespace

TextureCache& TextureCache::instance() {
    // Never destroyed: sprites in other statics may still hold textures at exit.
    static TextureCache* cache = new TextureCache();
    return *cache;
}

std::string TextureCache::keyFor(const std::string& path) const {
    if (path.empty()) return path;
    return FileUtils::instance().fullPathForFilename(path);
}

Texture2DPtr TextureCache::readImage(const std::string& path) {
    if (path.empty()) {
        ENGINE_LOGW(kTag, "image file name is empty");
        return nullptr;
    }
    return readTexture(FileUtils::instance().fullPathForFilename(path));
}

Texture2DPtr TextureCache::adoptImage(Texture2DPtr decoded) {
    // Made-up pixels have no path to be found by.
    if (!decoded || decoded->getPath().empty()) return decoded;
    // try_emplace leaves an existing entry as it is, so the result is the texture cached first and
    // the newly decoded one is let go with its last holder.
    return textures_.try_emplace(decoded->getPath(), decoded).first->second;
}

Texture2DPtr TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        ENGINE_LOGW(kTag, "image file name is empty");
        return nullptr;
    }
    std::string full = keyFor(path);
    if (auto it = textures_.find(full); it != textures_.end()) return it->second;
    auto texture = readTexture(full);
    if (texture) textures_[full] = texture;
    return texture;
}

void TextureCache::addImageAsync(const std::string& path, std::function<void(Texture2DPtr)> done) {
    if (path.empty()) {
        ENGINE_LOGW(kTag, "image file name is empty");
        // Answered at once, inside the call, and so ahead of requests still in the queue.
        if (done) done(nullptr);
        return;
    }
    std::string full = keyFor(path);
    // Even a cached texture goes through the queue, so answers keep the order of the calls.
    auto it = textures_.find(full);
    // Looked up here because the worker must not touch the map; it gets its own shared pointer,
    // which also keeps the texture alive until the answer.
    Texture2DPtr known = it == textures_.end() ? nullptr : it->second;
    AsyncTaskQueue::instance().enqueue([full = std::move(full), known = std::move(known), done = std::move(done)]() mutable {
        Texture2DPtr decoded = known ? std::move(known) : readTexture(full);
        // Everything moves into the main-thread part, so what the callback holds is let go there.
        return [full = std::move(full), decoded = std::move(decoded), done = std::move(done)] {
            auto& cache = TextureCache::instance();
            // Looked up again because the map may have changed while the task waited. An entry
            // added meanwhile wins; a known texture removed meanwhile is put back by the branch
            // below.
            Texture2DPtr texture = cache.getTextureForKey(full);
            if (!texture && decoded) {
                cache.textures_[full] = decoded;
                texture = decoded;
            }
            if (done) done(texture);
        };
    });
}

void TextureCache::addTexture(const std::string& key, Texture2DPtr texture) {
    if (key.empty() || !texture) return;
    // Replaces an earlier texture under this key; sprites that hold the old one keep it.
    textures_[key] = std::move(texture);
}

Texture2DPtr TextureCache::getTextureForKey(const std::string& path) const {
    auto it = textures_.find(path);
    // The name as given is tried first, which finds made-up keys that are no file names; only then
    // is it resolved as a path.
    if (it == textures_.end()) it = textures_.find(keyFor(path));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& path) {
    if (textures_.erase(path) == 0) textures_.erase(keyFor(path));
}

void TextureCache::removeTexture(const Texture2D* texture) {
    // Goes through the whole map, since addTexture can store one texture under several keys.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.get() == texture)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAll() { textures_.clear(); }

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the map's own pointer. A texture captured by a waiting addImageAsync
        // task counts higher and stays.
        if (it->second.use_count() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
