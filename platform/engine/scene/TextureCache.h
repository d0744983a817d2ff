#pragma once
// Textures by the full path they were read from, so every sprite of one file shares one texture.
// Main thread only; addImageAsync decodes on the engine's background queue, and readImage may run on
// any thread.

#include <functional>
#include <map>
#include <string>

#include "engine/scene/Texture2D.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& instance();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // path is resolved through FileUtils (asset root, then writable folder). The cached texture when
    // there is one; otherwise reads and decodes the file. A missing or undecodable file gives nullptr and
    // one log line; nothing is cached for it, so a later call tries again.
    Texture2DPtr addImage(const std::string& path);
    // The same without stalling the frame: the file is read and decoded on the engine's background
    // queue (AsyncTaskQueue), then cached and handed to done on the main thread, in the order of the
    // calls. A texture cached meanwhile (by addImage) is the one handed over; nullptr as addImage gives it.
    void addImageAsync(const std::string& path, std::function<void(Texture2DPtr)> done);
    // Reads and decodes a file as addImage does without looking at or filling the cache, so any thread
    // may call it; the texture's path is the full path, the cache's key for it. nullptr and the same
    // log line as addImage when the file is missing or undecodable.
    static Texture2DPtr readImage(const std::string& path);
    // A texture readImage gave elsewhere, brought into the cache: the one cached for its path when
    // there is one (so every user of a file keeps sharing one texture), else this one, cached now.
    Texture2DPtr adoptImage(Texture2DPtr decoded);
    // Adds made-up pixels under a key of the caller's choosing (render targets, generated pictures).
    void addTexture(const std::string& key, Texture2DPtr texture);
    // nullptr when not cached; never reads a file.
    Texture2DPtr getTextureForKey(const std::string& path) const;
    // Forgets the texture (so a changed file is read again); sprites holding it keep theirs.
    void removeTextureForKey(const std::string& path);
    void removeTexture(const Texture2D* texture);
    void removeAll();
    // Drops textures nobody else holds.
    void removeUnusedTextures();
    size_t size() const { return textures_.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& path) const;

    std::map<std::string, Texture2DPtr> textures_;
};

}  // namespace engine
