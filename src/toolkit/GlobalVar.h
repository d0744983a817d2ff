#pragma once
// App-wide state every screen reads (window metrics, play-area offset, language, the quiz result
// hand-over), the helpers the screens share (language, label formats, node placement, random numbers)
// and the host services: the members named jni plus the service, through which the app reaches the
// host and the engine's application object. Static members only; main thread only, except the two
// services the native-ad ticker also calls (jniHasInternet, jniGetStringFromURL).

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {
class Node;
class Label;
class Layer;
class Sprite;
class MenuItemSprite;
}  // namespace engine

class GlobalVar {
public:
    GlobalVar() = delete;

    enum LANG_ID { INDONESIAN = 0, ENGLISH = 1 };

    // Window size in design units; set once at start-up.
    static engine::Size winSize;
    // Offset of the centred 1024 x 768 play area in the window, design units (width is x, height y).
    static engine::Size relativeSize;
    // A LANG_ID; any non-zero value selects the English texts and pictures.
    static int language;
    static int resultsGame;
    static int resultsScore;
    static int resultsStar;

    // --- language ---
    // Reads "USER_LANG" (default 0) into language and returns it.
    static int getLanguage();
    // "SET_LANG" = true, language = id, "USER_LANG" = id, in that order.
    static void setLanguage(LANG_ID id);
    // Whether the host says the two-letter code is the device's language; false without the host.
    static bool isEqualLanguageCode(const std::string& code);
    // The code of a language id; -1 asks for the language to start from (the device's while none
    // was chosen, else the stored one). Ids outside the table give "ID".
    static std::string getLanguageCode(int id);
    // The 17 codes, indexed by language id.
    static const std::vector<std::string>& languageCodes();
    // The English one of two language variants of a text or picture name when language is not 0,
    // else the Indonesian one.
    static const char* byLanguage(const char* english, const char* indonesian);

    // --- labels ---
    // The value zero-padded to digits (1 to 6); nothing for other digit counts.
    static std::optional<std::string> formatWithValue(int value, int digits);
    // Minutes and seconds: 150 -> "02:30".
    static std::string formatTimer(int seconds);
    // Other digit counts leave the label's text as it was.
    static void setLabelWithValue(engine::Label* label, int value, int digits);
    static void setLabelTimer(engine::Label* label, int seconds);

    // --- nodes (positions in the parent's space) ---
    // Changes the anchor point without moving the node on screen.
    static void setAnchor(engine::Node* node, engine::Vec2 anchor);
    // Adds child to parent, then: centred, its position is an offset from the parent's centre;
    // otherwise a position in the parent's own parent is turned into the parent's space.
    static void addChildFromParent(engine::Node* child, engine::Node* parent, bool centred);
    // The centred form, then the child's local z order.
    static void addChildFromParent(engine::Node* child, engine::Node* parent, int z);
    static void addChildFromParent(engine::Node* child, engine::Node* parent, float dx, float dy);
    // Decorates the normal, pressed and disabled images of a button with one node each.
    static void addChildNodeToButton(engine::Node* node, engine::Node* pressedNode, engine::Node* disabledNode,
                                     engine::MenuItemSprite* button, bool keepPlace, float dx, float dy);
    // The same picture on all three images (two copies made from the sprite).
    static void addChildNodeToButton(engine::Sprite* sprite, engine::MenuItemSprite* button, bool keepPlace,
                                     float dx, float dy);
    // The same text on all three images (two copies made from the label).
    static void addChildNodeToButton(engine::Label* label, engine::MenuItemSprite* button, bool keepPlace,
                                     float dx, float dy);
    // Stops the layer's schedules and actions and those of its direct children.
    static void layerCleanup(engine::Layer* layer);

    // --- random numbers (the engine's shared generator) ---
    // Both ends included.
    static int getRandom(int min, int max);
    // One capital letter between max(from, 0) and min(to, 25) of the alphabet.
    static std::string getRandomHuruf(int from, int to);
    // In place, with the C library's rand().
    static void shuffle(int* values, unsigned count);
    static engine::Rect cloneBoundingBoxWithScale(engine::Node* node, float s);
    static engine::Rect cloneBoundingBoxWithScale(engine::Node* node, float sx, float sy, float dx, float dy);
    static float getRelativeScale(engine::Node* node, engine::Size target);

    // --- host services ---
    static void jniShowMail();
    static void jniShowRate();
    static void jniShowMore();
    static bool jniIsTablet();
    static void jniOpenOtherApps(const char* packageName);
    static void jniDisplayToast(const char* message, int duration);
    static void jniShowLoadingDialog(const char* first, const char* second);
    static void jniHideLoadingDialog();
    static int jniGetDeviceCapabilityCode();
    static int jniGetSDKVersionInt();
    static int jniGetAndroidSDKVersion();
    // Also from the native-ad ticker thread.
    static bool jniHasInternet();
    static std::string jniGetUUID();
    static std::string jniGetCountry();
    // Blocks until the host has the body; also from the native-ad ticker thread.
    static std::string jniGetStringFromURL(const char* url);
    static std::string jniGetPackageName();

    static void jniShareImage(const std::string& path);
    // The library package's class, not the wrapper.
    static void jniShareUrl(const std::string& text);
    // Shares the store link of this app: shareAppText(jniGetPackageName()).
    static void jniShareApp();
    static void jniAddNotificationExtra(const std::string& key, const std::string& value);
    static int jniCreateNotification(const std::string& title, const std::string& text);
    static void jniUpdateNotification(int id, const std::string& title, const std::string& text);
    static void jniClearNotification(int id);
    static void jniClearAllNotification();
    static void jniScheduleNotification(const std::string& title, const std::string& text, int delaySeconds);
    static void jniCancelScheduledNotification();
    static std::string getAppDirectory();

    // Opens the URL in the system browser, through the engine's application object.
    static void jniShowUrl(const char* url);
    static void jniShowFB();
    static void jniShowInstagram();
    static void jniShowTwitter();
    static void jniShowGooglePlus();
    static std::string jniGetVersion();
    // Empty text; no host call.
    static std::string jniGetName();
    // Copies a screenshot named after the local time out of the writable folder + folder.
    static void jniCopyScreenshot(const char* folder);
    // Ends the older audio engine, then the engine (which ends the process). No host call.
    static void jniExitApp();

    // "Brenquidaval-<year><month><day>-<hour><minute><second>.png", numbers without leading zeros.
    static std::string screenshotFileName(int year, int month, int day, int hour, int minute, int second);
    // The plain-http store details link of a package.
    static std::string shareAppText(const std::string& packageName);
};
