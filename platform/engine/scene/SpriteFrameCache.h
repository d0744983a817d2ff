#pragma once
// Sprite frames by name, loaded from texture-pack lists (XML property lists). Main thread only; the
// asynchronous add decodes its sheet on the engine's background queue.
//
// A list names each frame with its rect in the sheet ("frame" or "textureRect": "{{x,y},{w,h}}", y from
// the top), "offset"/"spriteOffset" ("{x,y}"), "rotated"/"textureRotated" (<true/>/<false/>) and
// "sourceSize"/"spriteSourceSize" ("{w,h}"); "metadata" holds the sheet's "textureFileName".

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "engine/scene/SpriteFrame.h"

namespace pugi {
class xml_document;
}

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // Loads the list and its sheet. Without texturePath the sheet is the list's "textureFileName",
    // next to the list (else the list's own name with ".png"). A list already loaded is not read
    // again; a missing list or sheet registers nothing and logs one line. Returns whether the frames
    // are registered afterwards.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    bool addSpriteFramesWithFile(const std::string& plistPath, const std::string& texturePath);
    // The same with the sheet decoded off the main thread (TextureCache::addImageAsync): the list is read
    // now, the frames are registered on the main thread once the sheet is ready, then done says whether
    // they are registered. A list already loaded, missing or unreadable answers at once.
    void addSpriteFramesWithFileAsync(const std::string& plistPath, const std::string& texturePath,
                                      std::function<void(bool)> done);
    // Same, from a list already in memory (key: the name it is known by for removal).
    bool addSpriteFramesWithData(const std::string& plistText, Texture2DPtr texture, const std::string& key);
    bool isSpriteFramesWithFileLoaded(const std::string& plistPath) const;
    // Removes the frames that list registered (a name another list took over since is kept).
    void removeSpriteFramesFromFile(const std::string& plistPath);

    // Registers under name; gives the frame that name when it has none.
    void addSpriteFrame(SpriteFramePtr frame, const std::string& name);
    // nullptr and one log line naming the frame when absent.
    SpriteFramePtr getSpriteFrameByName(const std::string& name) const;
    // Same lookup without the log line.
    SpriteFramePtr findSpriteFrame(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    size_t size() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    std::string keyFor(const std::string& plistPath) const;
    // False (and one log line naming key) when the text is no property list.
    bool parseList(const std::string& text, const std::string& key, pugi::xml_document& doc) const;
    // The list's key and parsed text, or an empty key (and one log line) when it is missing or unreadable.
    std::string readList(const std::string& plistPath, pugi::xml_document& doc) const;
    // texturePath, else the sheet the list names beside it, else the list's own name with ".png".
    static std::string sheetOf(const pugi::xml_document& doc, const std::string& plistPath,
                               const std::string& texturePath);
    void registerFrames(const pugi::xml_document& doc, Texture2DPtr texture, const std::string& key);

    std::map<std::string, SpriteFramePtr> frames_;
    // List key (full path) -> the frames it registered, under their names.
    std::map<std::string, std::vector<std::pair<std::string, SpriteFramePtr>>> framesOfFile_;
};

}  // namespace engine
