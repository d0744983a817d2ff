#pragma once
// A texture atlas: page pictures and named regions on them, read from this runtime's atlas text (see
// README.md). Pages are loaded through engine::TextureCache, so every skeleton made from one atlas
// file shares its textures.
//
// Immutable once handed out; held by std::shared_ptr (the skeleton data keeps its atlas alive, so
// region pointers handed out stay valid as long as the atlas does). createFromFile and createFromText
// are main-thread calls (the texture cache is). readFile and readText take the page pictures from the
// caller instead and touch no cache, so with pictures decoded by engine::TextureCache::readImage they
// run on any thread; the main thread then hands the pages to the cache with adoptPageTextures.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Texture2D.h"

namespace skeleton {

struct AtlasPage {
    std::string file;  // as written in the atlas, relative to the atlas's folder
    int width = 0;     // pixels
    int height = 0;
    engine::Texture2DPtr texture;  // nullptr when the picture could not be loaded (regions draw nothing)
};

struct AtlasRegion {
    std::string name;
    const AtlasPage* page = nullptr;
    int x = 0, y = 0;  // pixels on the page, y down from its top row
    int width = 0, height = 0;
    // Texture coordinates of the region's corners: (u, v) top-left, (u2, v2) bottom-right.
    float u = 0.f, v = 0.f, u2 = 0.f, v2 = 0.f;
};

class Atlas;
using AtlasPtr = std::shared_ptr<const Atlas>;

class Atlas {
public:
    // A page's picture by its path (the atlas's folder + the page's file): its texture, or nullptr when
    // the picture cannot be had (that page's regions then draw nothing).
    using PagePictures = std::function<engine::Texture2DPtr(const std::string& path)>;

    // path is resolved through FileUtils. nullptr and one log line when the file is missing or malformed.
    static AtlasPtr createFromFile(const std::string& path);
    // folder: where page pictures are looked up ("" or ending in "/").
    static AtlasPtr createFromText(const std::string& text, const std::string& folder);
    // The same with every page's picture from pictures, called once per page in file order.
    static std::shared_ptr<Atlas> readFile(const std::string& path, const PagePictures& pictures);
    static std::shared_ptr<Atlas> readText(const std::string& text, const std::string& folder,
                                           const PagePictures& pictures);

    // Main thread, before the atlas is shared: each page takes the texture cache's texture of its
    // file, its own picture going into the cache where the cache has none, as createFromFile finds
    // them. Pages without a picture stay so.
    void adoptPageTextures();

    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // nullptr when there is no region of that name.
    const AtlasRegion* findRegion(const std::string& name) const;
    const std::vector<AtlasPage>& pages() const { return pages_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }

private:
    Atlas() = default;
    // Pages and regions stay put after load: regions point at pages, attachments at regions.
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
};

}  // namespace skeleton
