/*
 * Turns image names into sprites, buttons, particle textures and sprite frames, and loads the
 * texture packs behind them. The mode decides whether a name means a frame of a loaded pack or a
 * loose file, and the direct flag forces the file route, so in mode 1 a pack has to be loaded
 * before its names are used. Buttons get their images from createSprite and, except for the
 * three-image form, their pressed look from one shared helper. Mode, resolution flag and root are
 * shared static state read at each call, so changing them affects later calls only. The path
 * helpers use the root as it stands, so it must be set beforehand.
 */
#include "toolkit/ZolebRes.h"

#include "engine/base/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebUserData.h"

int ZolebRes::mode = 1;
bool ZolebRes::USING_DOUBLE_RESOURCES = false;
std::string ZolebRes::respath;

namespace {

constexpr const char* kTag = "ZolebRes";
// Used both to scale the image and to compute its offset. The two must agree, or the anchor's
// point would move when the button is pressed.
constexpr float kPressedScale = 0.99f;

// Only records the problem: createSprite and the pack loaders still attempt the load afterwards.
// The stored flag is lowered here and not raised again by later successful loads in this code.
void markMissing(const std::string& path) {
    ENGINE_LOGD(kTag, "HILANG %s", path.c_str());
    engine::UserDefault::instance().setBoolForKey("assetLoaded", false);
}

// Any capability code other than 1 selects the "hd_res/" folder. The code is asked for on each
// call, not cached.
std::string resolutionFolder() { return GlobalVar::jniGetDeviceCapabilityCode() == 1 ? "sd_res/" : "hd_res/"; }

// Fractions of the image's width and height that stay put; unknown anchors act as top-left.
engine::Vec2 anchorFraction(int anchor) {
    // The y fraction grows upwards, so the top anchors have 1 and the bottom ones 0.
    switch (anchor) {
        case ZolebRes::ANCHOR_CENTER: return {0.5f, 0.5f};
        case ZolebRes::ANCHOR_TOP: return {0.5f, 1.f};
        case ZolebRes::ANCHOR_TOP_RIGHT: return {1.f, 1.f};
        case ZolebRes::ANCHOR_RIGHT: return {1.f, 0.5f};
        case ZolebRes::ANCHOR_BOTTOM_RIGHT: return {1.f, 0.f};
        case ZolebRes::ANCHOR_BOTTOM: return {0.5f, 0.f};
        case ZolebRes::ANCHOR_BOTTOM_LEFT: return {0.f, 0.f};
        case ZolebRes::ANCHOR_LEFT: return {0.f, 0.5f};
        default: return {0.f, 1.f};
    }
}

// The pressed look: shrunk about the lower-left corner (menu items anchor their images there) and
// shifted so the anchor's point lands where the full-size image has it. Call after the image is in
// its item, which places images at the origin.
void applyPressedLook(engine::Node* image, int anchor) {
    if (!image) return;
    image->setColor(engine::colors::kGray);
    image->setScale(kPressedScale);
    // The offset comes from the unscaled content size, so setting the scale first does not distort
    // it.
    auto [x, y] = ZolebRes::getButtonPosition(image, anchor);
    image->setPosition(x, y);
}

// Returns the path without extension, because callers need both the ".plist" and the ".png". With
// double resources and capability code 1, "menu" becomes root + "sd_res/tpack/menu".
std::string packBase(const std::string& name) {
    std::string base = "tpack/" + name;
    if (ZolebRes::USING_DOUBLE_RESOURCES) base = resolutionFolder() + base;
    return ZolebRes::respath + base;
}

// The pack's base path, having marked a missing list; empty when the mode loads no packs.
std::string packToLoad(const std::string& name) {
    // In mode 1 the base contains at least "tpack/", so an empty result can only mean that the
    // mode uses no packs.
    if (ZolebRes::mode != 1) return {};
    const std::string base = packBase(name);
    if (!engine::FileUtils::instance().isFileExist(base + ".plist")) markMissing(base);
    return base;
}

}  // namespace

std::string ZolebRes::directPath(const std::string& name, bool direct) {
    std::string path = name;
    // Prefixes are added from the inside out: in mode 0 with double resources, "a.png" can become
    // root + "hd_res/gfx/a.png".
    if (!direct && mode == 0) path = "gfx/" + path;
    if (USING_DOUBLE_RESOURCES) path = resolutionFolder() + path;
    return respath + path;
}

engine::SpritePtr ZolebRes::createSprite(const std::string& name, bool direct) {
    engine::SpritePtr sprite;
    if (!direct && mode == 1) {
        sprite = engine::Sprite::createWithSpriteFrameName(name);
    } else if (direct || mode == 0) {
        const std::string path = directPath(name, direct);
        if (!engine::FileUtils::instance().isFileExist(path)) markMissing(path);
        sprite = engine::Sprite::create(path);
    }
    // Covers a failed load as well as a mode that matches neither branch. initButton and
    // setParticleTexture use the result without a null test, so this fallback must stay.
    return sprite ? sprite : engine::Sprite::create();
}

void ZolebRes::initSprite(engine::Sprite* sprite, const std::string& name, bool direct) {
    // In a mode other than 0 or 1 a name without the direct flag leaves the sprite as it was.
    if (!sprite) return;
    if (!direct && mode == 1)
        sprite->initWithSpriteFrameName(name);
    else if (direct || mode == 0)
        sprite->initWithFile(directPath(name, direct));
}

std::pair<float, float> ZolebRes::getButtonPosition(const engine::Node* sprite, int anchor) {
    if (!sprite) return {0.f, 0.f};
    const engine::Size size = sprite->getContentSize();
    const engine::Vec2 f = anchorFraction(anchor);
    // For a 200 by 100 image the pressed one is 198 by 99, so the centre anchor gives (1, 0.5),
    // the top-right anchor (2, 1) and the bottom-left anchor (0, 0).
    return {(size.width - kPressedScale * size.width) * f.x, (size.height - kPressedScale * size.height) * f.y};
}

std::shared_ptr<engine::MenuItemSprite> ZolebRes::createButton(const std::string& name,
                                                               engine::MenuItemCallback callback, int anchor,
                                                               bool direct) {
    // Passing the name twice reaches the form that greys the disabled image; the initButton
    // overload with a single name leaves it plain.
    return createButton(name, name, std::move(callback), anchor, direct, false);
}

std::shared_ptr<engine::MenuItemSprite> ZolebRes::createButton(const std::string& name, int anchor, bool direct) {
    return createButton(name, [](engine::MenuItem*) {}, anchor, direct);
}

std::shared_ptr<engine::MenuItemSprite> ZolebRes::createButton(const std::string& name,
                                                               const std::string& disabledName,
                                                               engine::MenuItemCallback callback, int anchor,
                                                               bool direct, bool swap) {
    auto item = engine::MenuItemSprite::create(nullptr, nullptr, nullptr, nullptr);
    // The item starts without images and is filled here, so new and existing items share the same
    // styling code.
    initButton(item.get(), name, disabledName, std::move(callback), anchor, direct, swap);
    return item;
}

std::shared_ptr<engine::MenuItemSprite> ZolebRes::createButton(const std::string& normalName,
                                                               const std::string& pressedName,
                                                               const std::string& disabledName,
                                                               engine::MenuItemCallback callback, int /*anchor*/,
                                                               bool direct) {
    return engine::MenuItemSprite::create(createSprite(normalName, direct), createSprite(pressedName, direct),
                                          createSprite(disabledName, direct), std::move(callback));
}

void ZolebRes::initButton(engine::MenuItemSprite* item, const std::string& name, engine::MenuItemCallback callback,
                          int anchor, bool direct) {
    if (!item) return;
    // Each look needs a sprite of its own, since the tint, scale and position given to the pressed
    // one would otherwise show in the others.
    item->init(createSprite(name, direct), createSprite(name, direct), createSprite(name, direct), std::move(callback));
    applyPressedLook(item->getSelectedImage(), anchor);
}

void ZolebRes::initButton(engine::MenuItemSprite* item, const std::string& name, const std::string& disabledName,
                          engine::MenuItemCallback callback, int anchor, bool direct, bool swap) {
    if (!item) return;
    item->init(createSprite(name, direct), createSprite(name, direct), createSprite(disabledName, direct),
               std::move(callback));
    if (swap) {
        applyPressedLook(item->getNormalImage(), anchor);
    } else {
        applyPressedLook(item->getSelectedImage(), anchor);
        item->getDisabledImage()->setColor(engine::colors::kGray);
    }
}

void ZolebRes::loadTexturePack(const std::string& name) {
    const std::string base = packToLoad(name);
    // A missing list does not stop here: packToLoad has marked it but still returns the base, and
    // the load below is attempted.
    if (base.empty()) return;
    auto& frames = engine::SpriteFrameCache::instance();
    if (!frames.isSpriteFramesWithFileLoaded(base + ".plist")) frames.addSpriteFramesWithFile(base + ".plist", base + ".png");
}

void ZolebRes::loadTexturePackAsync(const std::string& name, std::function<void()> done) {
    const std::string base = packToLoad(name);
    auto& frames = engine::SpriteFrameCache::instance();
    if (base.empty() || frames.isSpriteFramesWithFileLoaded(base + ".plist")) {
        // Here done runs before this function returns, so a caller must have everything it uses
        // ready before making the call.
        if (done) done();
        return;
    }
    // The success flag is dropped, so done cannot tell a loaded pack from a failed one. The
    // callback is moved only here, after the early branch that may still need it.
    frames.addSpriteFramesWithFileAsync(base + ".plist", base + ".png", [done = std::move(done)](bool) {
        if (done) done();
    });
}

void ZolebRes::unloadTexturePack(const std::string& name) {
    if (mode != 1) return;
    // The path is rebuilt from the current root and resolution flag. If either changed since
    // loading, the list no longer matches and the pack stays loaded.
    const std::string list = packBase(name) + ".plist";
    auto& frames = engine::SpriteFrameCache::instance();
    if (frames.isSpriteFramesWithFileLoaded(list)) frames.removeSpriteFramesFromFile(list);
}

void ZolebRes::setParticleTexture(engine::ParticleSystem* particles, const std::string& name, bool direct) {
    if (!particles) return;
    if (!direct && mode == 1) {
        // The temporary sprite serves only to look up the sheet and the frame's rectangle. When it
        // has no texture, the particles keep what they had.
        auto sprite = createSprite(name, false);
        if (sprite->getTexture()) particles->setTextureWithRect(sprite->getTexture(), sprite->getTextureRect());
    } else if (direct || mode == 0) {
        if (auto texture = engine::TextureCache::instance().addImage(directPath(name, direct)))
            particles->setTexture(texture);
    }
}

std::shared_ptr<engine::Label> ZolebRes::createLabelTTF(const std::string& text, const std::string& fontPath,
                                                        float size, engine::Size dimensions,
                                                        engine::TextHAlignment hAlign, engine::TextVAlignment vAlign) {
    return engine::Label::createWithTTF(text, respath + fontPath, size, dimensions, hAlign, vAlign);
}

std::shared_ptr<engine::Label> ZolebRes::createLabelTTF(const engine::TTFConfig& config, const std::string& text,
                                                        engine::TextHAlignment hAlign, int maxLineWidth) {
    // Works on a copy, so the caller's config keeps its relative font path and can be reused
    // without the root being added twice.
    engine::TTFConfig rooted = config;
    rooted.fontFilePath = respath + config.fontFilePath;
    return engine::Label::createWithTTF(rooted, text, hAlign, maxLineWidth);
}

std::shared_ptr<engine::Label> ZolebRes::createLabelSystemFont(const std::string& text, const std::string& fontName,
                                                               float size, engine::Size dimensions,
                                                               engine::TextHAlignment hAlign,
                                                               engine::TextVAlignment vAlign) {
    return engine::Label::createWithSystemFont(text, respath + fontName, size, dimensions, hAlign, vAlign);
}

engine::SpriteFramePtr ZolebRes::getSpriteFrameWithAdditionalRect(const std::string& frameName, engine::Rect rect) {
    if (mode == 1) {
        auto frame = engine::SpriteFrameCache::instance().getSpriteFrameByName(frameName);
        if (!frame) return nullptr;
        const engine::Rect base = frame->getRect();
        // A frame at (100, 40) with a rect of (10, 5, 32, 16) gives (110, 45, 32, 16). The result
        // is not clipped to the frame, so too large a rect takes in neighbouring parts of the
        // sheet.
        return engine::SpriteFrame::create(
            frame->getTexture(),
            engine::Rect(base.origin.x + rect.origin.x, base.origin.y + rect.origin.y, rect.size.width, rect.size.height));
    }
    if (mode == 0) {
        // The name follows the root directly, with no "gfx/" or resolution folder, so it must
        // carry its own folder.
        auto texture = engine::TextureCache::instance().addImage(respath + frameName);
        return texture ? engine::SpriteFrame::create(texture, rect) : nullptr;
    }
    return nullptr;
}

std::string ZolebRes::getResourcesPath() {
    // A root of five or more characters is kept without reading the store; a shorter one is
    // replaced by the stored value, and the read is repeated on each call while it stays that
    // short.
    if (respath.size() <= 4) respath = ZolebUserData::LoadStringData("resourcespath", "");
    return respath;
}
