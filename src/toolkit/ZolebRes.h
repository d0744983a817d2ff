#pragma once
// The resource loader every screen makes its pictures and buttons through: sprites from texture-pack
// frames or from files under the resources root, buttons with a pressed look, texture packs, the
// resources root itself and the extraction of the password-protected resource archive. Static members
// only.
//
// Main thread only, except the extraction, which runs on a thread of its own and publishes its
// progress through the atomic counters below. The async loads do their reading on the engine's
// background queue and everything else, their callbacks too, on the main thread.

#include <atomic>
#include <memory>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "skeleton/Atlas.h"
#include "skeleton/AttachmentLoader.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonNode.h"

namespace engine {
class ParticleSystem;
}

class ZolebRes {
public:
    ZolebRes() = delete;

    // The point of a button image that stays in place when the pressed image shrinks to 0.99. Any
    // other value acts as ANCHOR_TOP_LEFT.
    enum BUTTON_ANCHOR {
        ANCHOR_CENTER = 0,
        ANCHOR_TOP = 1,
        ANCHOR_TOP_RIGHT = 2,
        ANCHOR_RIGHT = 3,
        ANCHOR_BOTTOM_RIGHT = 4,
        ANCHOR_BOTTOM = 5,
        ANCHOR_BOTTOM_LEFT = 6,
        ANCHOR_LEFT = 7,
        ANCHOR_TOP_LEFT = 8,
    };

    // How a name without the direct flag is resolved: 1 a sprite-frame name of the loaded packs; 0 a
    // loose file "gfx/" + name, then as a direct path; anything else makes nothing. 1 in the app.
    static int mode;
    // Direct paths get "sd_res/" (device capability code 1) or "hd_res/" in front. False in the app.
    static bool USING_DOUBLE_RESOURCES;
    // The resources root: empty, or a folder ending with "/"; in front of every direct path.
    static std::string respath;

    // --- sprites ---
    // Never nullptr: where no sprite can be made (an absent frame, a file that cannot be loaded, a
    // mode that makes nothing) an empty sprite comes back, so screens can build on it. A missing
    // direct file logs "HILANG <path>" and stores "assetLoaded" = false; an absent frame only gets
    // the frame cache's own log line.
    static engine::SpritePtr createSprite(const std::string& name, bool direct);
    // Re-initialises from a frame name or a file by the same path rule; no existence check, no mark.
    static void initSprite(engine::Sprite* sprite, const std::string& name, bool direct);

    // --- buttons (menu items whose images are made by createSprite) ---
    // One image for all three looks; the pressed one is shrunk to 0.99, grey and shifted by the
    // anchor's offset; the disabled one grey.
    static std::shared_ptr<engine::MenuItemSprite> createButton(const std::string& name,
                                                                engine::MenuItemCallback callback, int anchor,
                                                                bool direct);
    // The same with a click callback that does nothing.
    static std::shared_ptr<engine::MenuItemSprite> createButton(const std::string& name, int anchor, bool direct);
    // swap: the normal image gets the grey, shrunk and shifted look instead; pressed and disabled stay
    // plain.
    static std::shared_ptr<engine::MenuItemSprite> createButton(const std::string& name,
                                                                const std::string& disabledName,
                                                                engine::MenuItemCallback callback, int anchor,
                                                                bool direct, bool swap);
    // Three images used as they are: no tint, scale or offset; the anchor has no effect.
    static std::shared_ptr<engine::MenuItemSprite> createButton(const std::string& normalName,
                                                                const std::string& pressedName,
                                                                const std::string& disabledName,
                                                                engine::MenuItemCallback callback, int anchor,
                                                                bool direct);
    // One image: normal plain, pressed shrunk, grey and shifted, disabled plain (not grey).
    static void initButton(engine::MenuItemSprite* item, const std::string& name, engine::MenuItemCallback callback,
                           int anchor, bool direct);
    // The full createButton form applied to an existing item.
    static void initButton(engine::MenuItemSprite* item, const std::string& name, const std::string& disabledName,
                           engine::MenuItemCallback callback, int anchor, bool direct, bool swap);
    // Pressed-image offset for the node's unscaled content size (w, h): ((w - 0.99 w) fx, (h - 0.99 h) fy)
    // with (fx, fy) the anchor's fraction of the image. (0, 0) for nullptr.
    static std::pair<float, float> getButtonPosition(const engine::Node* sprite, int anchor);

    // --- texture packs: "tpack/" + name + ".plist" and its sheet ".png" (mode 1 only) ---
    // Loading a pack that is loaded already does nothing. A missing list logs "HILANG <base>" and
    // stores "assetLoaded" = false.
    static void loadTexturePack(const std::string& name);
    // The same with the sheet decoded off the main thread; done runs on the main thread once the
    // frames are registered (or the pack cannot be), at once when there is nothing to wait for.
    static void loadTexturePackAsync(const std::string& name, std::function<void()> done);
    // Removes the pack's frames when it is loaded; other packs are untouched.
    static void unloadTexturePack(const std::string& name);
    // The particles draw the frame's part of its sheet (mode 1) or the whole file (direct, mode 0).
    static void setParticleTexture(engine::ParticleSystem* particles, const std::string& name, bool direct);

    // --- labels: the resources root goes in front of the font path ---
    static std::shared_ptr<engine::Label> createLabelTTF(const std::string& text, const std::string& fontPath,
                                                         float size, engine::Size dimensions,
                                                         engine::TextHAlignment hAlign, engine::TextVAlignment vAlign);
    static std::shared_ptr<engine::Label> createLabelTTF(const engine::TTFConfig& config, const std::string& text,
                                                         engine::TextHAlignment hAlign, int maxLineWidth);
    static std::shared_ptr<engine::Label> createLabelSystemFont(const std::string& text, const std::string& fontName,
                                                                float size, engine::Size dimensions,
                                                                engine::TextHAlignment hAlign,
                                                                engine::TextVAlignment vAlign);
    // Mode 1: a frame on the named frame's texture at (frame x + rect x, frame y + rect y, rect size);
    // mode 0: the file's texture with the rect; otherwise (or when nothing is found) nullptr.
    static engine::SpriteFramePtr getSpriteFrameWithAdditionalRect(const std::string& frameName, engine::Rect rect);

    // The path a file of this image name is read from: "gfx/" (mode 0, not direct), the resolution
    // folder (double resources), the resources root, in that order from the inside out.
    static std::string directPath(const std::string& name, bool direct);

    // --- resources root ---
    // Reloads the root from the scrambled store ("resourcespath") while it is 4 characters or
    // shorter, then returns it.
    static std::string getResourcesPath();

    // --- skeleton pool: skeletal data read once (at the splash) and shared by later nodes ---
    // One pool entry; it owns its objects until it is unloaded.
    struct preloadedSkeletonData {
        std::string key;  // "spine/" + skeleton name, without extension
        skeleton::SkeletonDataPtr data;
        std::unique_ptr<skeleton::AttachmentLoader> loader;
        skeleton::AtlasPtr atlas;
    };
    // In insertion order; lookups find the first entry of a key.
    static std::vector<preloadedSkeletonData> preloadPool;
    // The atlas name that stands for the skeleton's own name.
    static constexpr const char* kSameAtlasAsJson = "samadenganjson";

    // "spine/" in front unless the name starts with it.
    static std::string _setSpineDirIfNotExist(const std::string& name);
    // Drops a final ".json" (names longer than 5), then a final ".atlas" (names longer than 6).
    static std::string _removeSpExtensionIfExist(const std::string& name);
    // Reads root + "spine/<name>.json" with root + "spine/<atlas>.atlas" at scale and appends an
    // entry (also when the key is pooled already). nullptr when the files cannot be read.
    static skeleton::SkeletonDataPtr preloadSkeletonData(const std::string& name, const std::string& atlasName,
                                                         float scale);
    static skeleton::SkeletonDataPtr preloadSkeletonData(const std::string& name, float scale);
    // The same without stalling the frame, in two halves. The files are read and parsed and the page
    // pictures decoded on the engine's background queue; done gets the entry on the main thread (its
    // pages in the texture cache), in the order of the calls, not yet in the pool: the caller appends
    // it when its turn comes. Its data is nullptr when the files cannot be read.
    static void readSkeletonDataAsync(const std::string& name, const std::string& atlasName, float scale,
                                      std::function<void(preloadedSkeletonData)> done);
    // Appends an entry readSkeletonDataAsync made, as preloadSkeletonData does, and returns its data;
    // an entry without data is dropped (nullptr).
    static skeleton::SkeletonDataPtr addPreloadedSkeletonData(preloadedSkeletonData entry);
    // The data of the first entry whose key equals the normalised name, or nullptr.
    static skeleton::SkeletonDataPtr getPreloadedSkeletonDataByName(const std::string& name);
    // A pooled name shares the pool's data (scale ignored: the preloaded one applies); otherwise the
    // files are read at scale and the line "Info : ZolebRes::createSkeletonByDataName : <path> created
    // without preload" is logged. nullptr only when the files cannot be read.
    static skeleton::SkeletonNodePtr createSkeletonByDataName(const std::string& name, float scale,
                                                              const std::string& atlasName);
    // The same on an existing node, without the log line.
    static void initSkeletonByDataName(skeleton::SkeletonNode* node, const std::string& name, float scale,
                                       const std::string& atlasName);
    static void unloadSkeletonData(const skeleton::SkeletonData* data);
    // Every entry of the key "spine/" + name (no extension is removed).
    static void unloadSkeletonDataByName(const std::string& name);
    static void unloadAllSkeletonData();
    static void _unloadSkeletonData(preloadedSkeletonData& entry);

    // --- resource archive ---
    static std::atomic<int> unzTotal;      // entries of the archive being extracted
    static std::atomic<int> unzProcessed;  // number (from 1) of the entry being extracted
    static std::atomic<bool> unzDone;      // the last extraction finished completely

    // Sets the root to the writable folder + "Resources/" when none is saved, unpacks the package's
    // "internal/data/zoleb.app" into "dat.zip" and extracts it on an engine thread. No screen calls it.
    static void unzipResources();
    // Extracts every entry next to the archive (its folder is the target) through engine::ZipReader:
    // names that would land outside that folder are skipped and logged, backslashes count as "/".
    // Deletes the archive only on success.
    static bool unzipFile(const std::string& archivePath, bool deleteAfter, const std::string& password);
    // "(done)" when the total is above 0 and all are processed, else "(processed/total)".
    static std::string getUnzipProgress();
    static bool getUnzIsDone();
    // The folder part of a path (before its last "/" or "\\"), or the whole path.
    static std::string basename(const std::string& path);

    // The package file's bytes less the 6-character marker: removed where it first starts within
    // the first 20000 positions, else the first 6 bytes are dropped. Empty when the data is shorter
    // than the marker (nothing to extract).
    static std::vector<unsigned char> stripArchiveMarker(const std::vector<unsigned char>& data);
    // The marker, compiled in.
    static const char* const kArchiveMarker;
    // The first part of the archive password, a setting: "AH_ARCHIVE_PASSWORD_PIECE" (read once),
    // else the default.
    static constexpr const char* kDefaultArchivePasswordPiece = "Rv7qZ2mK9xW4pL8d";
    static const std::string& archivePasswordPiece();
};
