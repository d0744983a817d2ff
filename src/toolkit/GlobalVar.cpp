/*
 * Gives the screens static helpers for language, number labels, node placement, random choices and
 * host services. The language in use lives in a static that mirrors the stored setting, and
 * byLanguage reads only that static, so getLanguage or setLanguage has to run first for a stored
 * choice to count. The button helpers for a sprite or a label make two copies and hand all three
 * nodes to the general overload, which does the placing. Host services leave by three routes: the
 * bridge functions, host::call with a class path, and the engine's application object.
 */
#include "toolkit/GlobalVar.h"

#include <algorithm>
#include <cstdio>

#include "engine/app/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/util/LocalTime.h"
#include "engine/util/Random.h"
#include "shell/Bridge.h"
#include "shell/HostCall.h"
#include "shell/HostSettings.h"

namespace {

constexpr const char* kTag = "GlobalVar";
constexpr const char* kUserLangKey = "USER_LANG";
// Tells whether a language was ever chosen. USER_LANG alone cannot, since a missing value reads as
// 0, which is also the id of "ID".
constexpr const char* kSetLangKey = "SET_LANG";

engine::UserDefault& settings() { return engine::UserDefault::instance(); }

// Turns a raw pointer into a shared one for addChild. The node must already be owned by a shared
// pointer; for one that is not, shared_from_this throws.
engine::NodePtr holdOf(engine::Node* node) { return node->shared_from_this(); }

// The images of a button, normal first; a missing one is null.
std::vector<engine::Node*> imagesOf(engine::MenuItemSprite* button) {
    // The order matters: addChildNodeToButton pairs these with its decorations by index.
    return {button->getNormalImage(), button->getSelectedImage(), button->getDisabledImage()};
}

}  // namespace

engine::Size GlobalVar::winSize{0, 0};
// Zero until it is assigned; CustomVar::addFGBase adds this width to its x positions, so a layout
// built earlier comes out unshifted.
engine::Size GlobalVar::relativeSize{0, 0};
int GlobalVar::language = GlobalVar::INDONESIAN;
int GlobalVar::resultsGame = 0;
int GlobalVar::resultsScore = 0;
int GlobalVar::resultsStar = 0;

// --- language ---

int GlobalVar::getLanguage() {
    // Refreshes the static as well as returning it, which is what brings a stored choice into
    // byLanguage after a start.
    language = settings().getIntegerForKey(kUserLangKey, 0);
    return language;
}

void GlobalVar::setLanguage(LANG_ID id) {
    // From here on getLanguageCode(-1) stops asking for the device language and uses the stored
    // id, even when that id is 0.
    settings().setBoolForKey(kSetLangKey, true);
    language = id;
    settings().setIntegerForKey(kUserLangKey, id);
}

bool GlobalVar::isEqualLanguageCode(const std::string& code) {
    // False also when the host lacks the method, so getLanguageCode then finds no match and falls
    // back to the stored id.
    return host::call<bool>(host::kWrapperClass, "isEqualLanguageCode", code);
}

const std::vector<std::string>& GlobalVar::languageCodes() {
    // A code's position is its language id, and that id is what USER_LANG stores. Add new codes at
    // the end; inserting or reordering would change the meaning of choices already saved.
    static const std::vector<std::string> codes = {"ID", "EN", "PT", "VI", "ES", "FR", "DE", "IT", "KO",
                                                   "JA", "RU", "AR", "HI", "TR", "MS", "AF", "ZH"};
    return codes;
}

std::string GlobalVar::getLanguageCode(int id) {
    const auto& codes = languageCodes();
    // -1 asks for the language in use. With none chosen and a French device, the codes are tried
    // in order and the sixth host call returns "FR"; with no match, getLanguage gives 0 and the
    // result is "ID".
    if (id == -1) {
        // The device language wins while no language has been chosen.
        if (!settings().getBoolForKey(kSetLangKey, false)) {
            for (const auto& code : codes) {
                if (isEqualLanguageCode(code)) return code;
            }
        }
        id = getLanguage();
    }
    // An id outside the list, such as 17 or -2, gives the first code instead of reading past the
    // end.
    if (id >= 0 && id < static_cast<int>(codes.size())) return codes[static_cast<size_t>(id)];
    return codes.front();
}

const char* GlobalVar::byLanguage(const char* english, const char* indonesian) {
    // Only id 0 gets the Indonesian text; the other languages share the English one. The result is
    // one of the two pointers passed in, so it lives as long as they do.
    return language != 0 ? english : indonesian;
}

// --- labels ---

std::optional<std::string> GlobalVar::formatWithValue(int value, int digits) {
    // No text for an unsupported width, which setLabelWithValue takes as a sign to leave the label
    // as it is.
    if (digits < 1 || digits > 6) return std::nullopt;
    // Zeros before the value: one for each power of ten from 10^(digits-1) down that it stays below.
    int zeros = 0;
    // For 42 in 5 digits, 42 is not below 10 but is below 100 at i = 2, so 5 - 2 = 3 zeros give
    // "00042". A value wider than digits meets no bound and is printed whole: 12345 in 3 digits
    // stays "12345".
    int bound = 10;
    for (int i = 1; i < digits; ++i, bound *= 10) {
        if (value < bound) {
            zeros = digits - i;
            break;
        }
    }
    return std::string(static_cast<size_t>(zeros), '0') + std::to_string(value);
}

std::string GlobalVar::formatTimer(int seconds) {
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    char text[32];
    // The format supplies the missing zeros: 605 seconds give "10:05" and 75 give "01:15". Minutes
    // are not folded into hours, so 6000 seconds read "100:00".
    if (minutes > 9) {
        std::snprintf(text, sizeof text, rest < 10 ? "%d:0%d" : "%d:%d", minutes, rest);
    } else {
        std::snprintf(text, sizeof text, rest > 9 ? "0%d:%d" : "0%d:0%d", minutes, rest);
    }
    return text;
}

void GlobalVar::setLabelWithValue(engine::Label* label, int value, int digits) {
    if (label == nullptr) return;
    if (auto text = formatWithValue(value, digits)) label->setString(*text);
}

void GlobalVar::setLabelTimer(engine::Label* label, int seconds) {
    if (label != nullptr) label->setString(formatTimer(seconds));
}

// --- nodes ---

void GlobalVar::setAnchor(engine::Node* node, engine::Vec2 anchor) {
    // Read before the anchor changes, since the shift below needs the difference. An unrotated
    // node then stays where it was on screen: 100 wide at scale 2, going from anchor 0 to 0.5, it
    // moves 0.5 * 100 * 2 = 100 in x.
    const engine::Vec2 old = node->getAnchorPoint();
    node->setAnchorPoint(anchor);
    const engine::Size size = node->getContentSize();
    const engine::Vec2 p = node->getPosition();
    node->setPosition(p.x + (anchor.x - old.x) * size.width * node->getScaleX(),
                      p.y + (anchor.y - old.y) * size.height * node->getScaleY());
}

void GlobalVar::addChildFromParent(engine::Node* child, engine::Node* parent, bool centred) {
    parent->addChild(holdOf(child));
    const engine::Size size = parent->getContentSize();
    const engine::Vec2 half(size.width / 2, size.height / 2);
    // Centred, the child's position is an offset from the parent's middle. Otherwise it is a place
    // in the space the parent itself stands in: a child at x 310 under a parent at x 300 and 100
    // wide lands at 310 - 300 + 50 = 60, still 10 right of the middle.
    if (centred) {
        child->setPosition(child->getPosition() + half);
    } else {
        child->setPosition(child->getPosition() - parent->getPosition() + half);
    }
}

void GlobalVar::addChildFromParent(engine::Node* child, engine::Node* parent, int z) {
    // The literal true selects the bool overload; an int here would call this function again
    // without end. Callers choose by type in the same way: 1 is a z order, true is a placement.
    addChildFromParent(child, parent, true);
    child->setLocalZOrder(z);
}

void GlobalVar::addChildFromParent(engine::Node* child, engine::Node* parent, float dx, float dy) {
    parent->addChild(holdOf(child));
    const engine::Size size = parent->getContentSize();
    // The child's own position still counts, so dx and dy are added to it and to the parent's
    // middle.
    child->setPosition(child->getPosition() + engine::Vec2(size.width / 2 + dx, size.height / 2 + dy));
}

void GlobalVar::addChildNodeToButton(engine::Node* node, engine::Node* pressedNode, engine::Node* disabledNode,
                                     engine::MenuItemSprite* button, bool keepPlace, float dx, float dy) {
    if (button == nullptr) {
        ENGINE_LOGE(kTag, "addChildNodeToButton: no button to decorate");
        return;
    }
    const std::vector<engine::Node*> images = imagesOf(button);
    const std::vector<engine::Node*> decorations = {node, pressedNode, disabledNode};
    const engine::Size size = button->getContentSize();
    // Each decoration goes to the image of the same index, and a gap on either side skips only
    // that pair. Places are worked out from the button's size, not the image's.
    for (size_t i = 0; i < images.size(); ++i) {
        engine::Node* image = images[i];
        engine::Node* decoration = decorations[i];
        if (image == nullptr || decoration == nullptr) continue;
        // A grey tint or a fade of the image reaches the decoration.
        image->setCascadeColorEnabled(true);
        image->setCascadeOpacityEnabled(true);
        image->addChild(holdOf(decoration));
        // Keeping the place converts a position beside the button into one inside it and ignores
        // dx and dy. Otherwise the decoration's former position is dropped in favour of the middle
        // plus dx and dy.
        if (keepPlace) {
            decoration->setPosition(decoration->getPosition() - button->getPosition() +
                                    engine::Vec2(size.width / 2, size.height / 2));
        } else {
            decoration->setPosition(size.width / 2 + dx, size.height / 2 + dy);
        }
    }
}

void GlobalVar::addChildNodeToButton(engine::Sprite* sprite, engine::MenuItemSprite* button, bool keepPlace,
                                     float dx, float dy) {
    // Copies are made from the sprite frame: without one there is nothing to show on the other images.
    if (sprite == nullptr || button == nullptr || sprite->getSpriteFrame() == nullptr) {
        ENGINE_LOGE(kTag, "addChildNodeToButton: %s", sprite == nullptr  ? "no sprite to copy"
                                                      : button == nullptr ? "no button to decorate"
                                                                          : "the sprite has no frame to copy");
        return;
    }
    // Properties not listed here keep a new sprite's defaults on the pressed and disabled images,
    // so the button would change its look when touched. Extend the list when callers begin to set
    // another one.
    auto copy = [sprite] {
        auto s = engine::Sprite::createWithSpriteFrame(sprite->getSpriteFrame());
        s->setScale(sprite->getScaleX(), sprite->getScaleY());
        s->setPosition(sprite->getPosition());
        s->setColor(sprite->getColor());
        s->setRotation(sprite->getRotation());
        s->setLocalZOrder(sprite->getLocalZOrder());
        s->setName(sprite->getName());
        s->setOpacity(sprite->getOpacity());
        s->setVisible(sprite->isVisible());
        return s;
    };
    // Both copies are made before the placing call, which moves the original; a copy taken
    // afterwards would carry the shifted position and be shifted twice when the place is kept.
    auto pressed = copy();
    auto disabled = copy();
    // The original goes to the normal image. Raw pointers are enough here because the call takes
    // shared ownership of each node it attaches, and a copy without an image is released on
    // return.
    addChildNodeToButton(sprite, pressed.get(), disabled.get(), button, keepPlace, dx, dy);
}

void GlobalVar::addChildNodeToButton(engine::Label* label, engine::MenuItemSprite* button, bool keepPlace,
                                     float dx, float dy) {
    if (label == nullptr || button == nullptr) {
        ENGINE_LOGE(kTag, "addChildNodeToButton: %s", label == nullptr ? "no label to copy" : "no button to decorate");
        return;
    }
    auto copy = [label] {
        auto l = engine::Label::create();
        // Only the font source in use is copied, a system font's name or a TTF configuration.
        if (label->isSystemFont()) {
            l->setSystemFontName(label->getSystemFontName());
        } else {
            l->setTTFConfig(label->getTTFConfig());
        }
        l->setSystemFontSize(label->getSystemFontSize());
        l->setString(label->getString());
        l->setDimensions(label->getDimensions());
        l->setAlignment(label->getHorizontalAlignment(), label->getVerticalAlignment());
        // The node's tint and the text's own colour are separate properties, so both are carried
        // over.
        l->setColor(label->getColor());
        l->setTextColor(label->getTextColor());
        l->setOverflow(label->getOverflow());
        l->setPosition(label->getPosition());
        l->setTag(label->getTag());
        l->setVisible(label->isVisible());
        l->setScale(label->getScaleX(), label->getScaleY());
        return l;
    };
    auto pressed = copy();
    auto disabled = copy();
    addChildNodeToButton(label, pressed.get(), disabled.get(), button, keepPlace, dx, dy);
}

void GlobalVar::layerCleanup(engine::Layer* layer) {
    // Silences the layer and its direct children but removes nothing; nodes deeper in the tree
    // keep their actions and callbacks.
    layer->unscheduleAllCallbacks();
    layer->stopAllActions();
    // A copy that holds every child, so a callback that removes one cannot pull it from under the walk.
    const std::vector<engine::NodePtr> children = layer->getChildren();
    for (const auto& child : children) {
        child->stopAllActions();
        child->unscheduleAllCallbacks();
    }
}

// --- random numbers ---

int GlobalVar::getRandom(int min, int max) { return engine::random::uniformInt(min, max); }

std::string GlobalVar::getRandomHuruf(int from, int to) {
    // Both ends stay inside the alphabet, so the letter is always a capital.
    const int index = getRandom(std::clamp(from, 0, 25), std::clamp(to, 0, 25));
    return std::string(1, static_cast<char>('A' + index));
}

void GlobalVar::shuffle(int* values, unsigned count) {
    if (values == nullptr || count < 2) return;
    // A Fisher-Yates shuffle: each place takes one of the values not yet placed, itself included,
    // and the last needs no draw.
    for (unsigned i = 0; i + 1 < count; ++i) {
        // Maps a number from 0 to 2147483647 onto the count - i places left. With 4 left the
        // divisor is 536870911 + 1, so the largest number gives 3; without the + 1 it would give
        // 4, one past the end.
        const unsigned j = i + static_cast<unsigned>(engine::random::systemRand()) / (2147483647u / (count - i) + 1);
        std::swap(values[i], values[j]);
    }
}

engine::Rect GlobalVar::cloneBoundingBoxWithScale(engine::Node* node, float s) {
    const engine::Rect box = node->getBoundingBox();
    // Only the size is scaled and the origin stays, so the box shrinks towards its origin corner,
    // not its middle.
    return engine::Rect(box.origin.x, box.origin.y, box.size.width * s, box.size.height * s);
}

engine::Rect GlobalVar::cloneBoundingBoxWithScale(engine::Node* node, float sx, float sy, float dx, float dy) {
    const engine::Rect box = node->getBoundingBox();
    // The offsets move the origin by plain units and are not multiplied by the scales.
    return engine::Rect(box.origin.x + dx, box.origin.y + dy, sx * box.size.width, sy * box.size.height);
}

float GlobalVar::getRelativeScale(engine::Node* node, engine::Size target) {
    const engine::Rect box = node->getBoundingBox();
    // A node at least as wide as the target is fitted by width, any other by height; the remaining
    // side is not checked. A 400 x 100 box for 200 x 300 gives 0.5, and a 100 x 50 box for 200 x
    // 100 gives 2. The height must not be zero in the second case.
    if (box.size.width >= target.width) return target.width / box.size.width;
    return target.height / box.size.height;
}

// --- host services: forwarding to the bridge ---

void GlobalVar::jniShowMail() { ::showMail(); }
void GlobalVar::jniShowRate() { ::showRate(); }
void GlobalVar::jniShowMore() { ::showMore(); }
bool GlobalVar::jniIsTablet() { return ::isTablet(); }
void GlobalVar::jniOpenOtherApps(const char* packageName) { ::openOtherApps(packageName); }
void GlobalVar::jniDisplayToast(const char* message, int duration) { ::displayToast(message, duration); }
void GlobalVar::jniShowLoadingDialog(const char* first, const char* second) { ::showLoadingDialog(first, second); }
void GlobalVar::jniHideLoadingDialog() { ::hideLoadingDialog(); }
int GlobalVar::jniGetDeviceCapabilityCode() { return ::getDeviceCapabilityCode(); }
// Makes the same bridge call as jniGetAndroidSDKVersion, so the two agree; both are 0 when the
// host lacks the method.
int GlobalVar::jniGetSDKVersionInt() { return ::getVersionSDK(); }
int GlobalVar::jniGetAndroidSDKVersion() { return ::getVersionSDK(); }
bool GlobalVar::jniHasInternet() { return ::isInternetAvailable(); }
std::string GlobalVar::jniGetUUID() { return ::getUUID(); }
std::string GlobalVar::jniGetCountry() { return ::getCountry(); }
// Waits for the whole body, so a call on the main thread holds up the frames until the host
// answers.
std::string GlobalVar::jniGetStringFromURL(const char* url) { return ::getStringFromURL(url); }
std::string GlobalVar::jniGetPackageName() { return ::getPackageName(); }

// --- host services: direct host calls ---

void GlobalVar::jniShareImage(const std::string& path) { host::call(host::kWrapperClass, "shareImage", path); }

void GlobalVar::jniShareUrl(const std::string& text) {
    // Goes to the class of this name in the library package, not to kWrapperClass, whose
    // "shareText" serves jniShareApp.
    host::call(host::libraryClass("CreativeWrapper"), "shareText", text);
}

std::string GlobalVar::shareAppText(const std::string& packageName) {
    // The path constant starts with a slash and ends in "id=", so the package name completes the
    // link: "a.b" ends it with "/store/apps/details?id=a.b".
    return std::string(host::kStoreWebHost) + host::kStoreDetailsPath + packageName;
}

void GlobalVar::jniShareApp() { host::call(host::kWrapperClass, "shareText", shareAppText(jniGetPackageName())); }

void GlobalVar::jniAddNotificationExtra(const std::string& key, const std::string& value) {
    host::call(host::kWrapperClass, "addNotificationExtra", key, value);
}

int GlobalVar::jniCreateNotification(const std::string& title, const std::string& text) {
    // A host without the method also yields 0, which the caller cannot tell from a 0 the host
    // returned.
    return host::call<int>(host::kWrapperClass, "createNotification", title, text);
}

void GlobalVar::jniUpdateNotification(int id, const std::string& title, const std::string& text) {
    // Addresses the wrapper class directly; the bridge function updateNotification calls a host
    // activity of another package instead.
    host::call(host::kWrapperClass, "updateNotification", id, title, text);
}

void GlobalVar::jniClearNotification(int id) { host::call(host::kWrapperClass, "clearNotification", id); }

void GlobalVar::jniClearAllNotification() { host::call(host::kWrapperClass, "clearAllNotification"); }

void GlobalVar::jniScheduleNotification(const std::string& title, const std::string& text, int delaySeconds) {
    // The argument types build the host signature, here two strings and an int. Passing the delay
    // as another type would look for a different method, and a host without that one gets no call.
    host::call(host::kWrapperClass, "scheduleNotification", title, text, delaySeconds);
}

void GlobalVar::jniCancelScheduledNotification() { host::call(host::kWrapperClass, "cancelScheduledNotification"); }

std::string GlobalVar::getAppDirectory() { return host::call<std::string>(host::kWrapperClass, "getAppDirectory"); }

// --- host services: the engine's application object ---

void GlobalVar::jniShowUrl(const char* url) {
    engine::Application* app = engine::Application::getInstance();
    // Without an application object the request is logged and dropped. A null address is not an
    // error here: it goes on as empty text.
    if (app == nullptr) {
        ENGINE_LOGE(kTag, "jniShowUrl: no application to open %s", url ? url : "");
        return;
    }
    app->openURL(url ? url : "");
}

void GlobalVar::jniShowFB() { jniShowUrl(host::kFacebookPage); }
void GlobalVar::jniShowInstagram() { jniShowUrl(host::kInstagramPage); }
void GlobalVar::jniShowTwitter() { jniShowUrl(host::kTwitterPage); }
void GlobalVar::jniShowGooglePlus() { jniShowUrl(host::kGooglePlusPage); }

std::string GlobalVar::jniGetVersion() {
    engine::Application* app = engine::Application::getInstance();
    // Empty text stands for a missing application object, so callers need no null test of their
    // own.
    return app != nullptr ? app->getVersion() : std::string();
}

std::string GlobalVar::jniGetName() { return std::string(); }

std::string GlobalVar::screenshotFileName(int year, int month, int day, int hour, int minute, int second) {
    char name[96];
    // The numbers carry no leading zeros: month 3 and day 5 appear as "35", not "0305", so names
    // do not sort by time. Six ints of at most 11 characters and the fixed text need 85 bytes with
    // the terminator, which fits.
    std::snprintf(name, sizeof name, "Brenquidaval-%d%d%d-%d%d%d.png", year, month, day, hour, minute, second);
    return name;
}

void GlobalVar::jniCopyScreenshot(const char* folder) {
    // The clock is read once, so the six fields belong to the same moment even when a second or a
    // day turns over.
    const engine::LocalTime now = engine::localTimeNow();
    const std::string name = screenshotFileName(now.year, now.month, now.day, now.hour, now.minute, now.second);
    // The folder is appended without a separator, and null leaves the writable path alone. Path
    // and name are locals because the bridge call takes pointers into them.
    const std::string path = engine::FileUtils::instance().getWritablePath() + (folder ? folder : "");
    ::copyScreenshot(path.c_str(), name.c_str());
}

void GlobalVar::jniExitApp() {
    // Comes first because the call below leads to the end of the process, and anything placed
    // after it may not run.
    engine::AudioEngine::endLegacy();
    // Stops and joins the background threads, then the end hook ends the process.
    engine::Director::instance().end();
}
