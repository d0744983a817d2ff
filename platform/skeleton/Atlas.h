#pragma once
// A texture atlas: page pictures and named regions on them, read from this runtime's atlas text (see
// README.md). Pages are loaded through engine::TextureCache, so every skeleton made from one atlas
// file shares its textures.
//
// Immutable after load; held by std::shared_ptr (the skeleton data keeps its atlas alive, so region
// pointers handed out stay valid as long as the atlas does). Main thread (the texture cache is).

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
    // path is resolved through FileUtils. nullptr and one log line when the file is missing or malformed.
    static AtlasPtr createFromFile(const std::string& path);
    // folder: where page pictures are looked up ("" or ending in "/").
    static AtlasPtr createFromText(const std::string& text, const std::string& folder);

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
