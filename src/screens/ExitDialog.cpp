/*
 * Holds the non-template half of the two exit dialogs, which the ExitDialog template calls with
 * itself as the layer: the first building steps, the buttons, the badge and the final road out.
 */
#include "screens/ExitDialog.h"

#include "screens/SceneBye.h"
#include "screens/ZolebGUI.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAnalytics.h"
#include "toolkit/ZolebAudio.h"
#include "toolkit/ZolebRes.h"

namespace exitdialog {

void beginBuild(engine::Layer* dialog, const char* screenName, screen::KeyReleased keyReleased) {
    ZolebAnalytics::logScreen(screenName);
    screen::listenAsDialog(dialog, std::move(keyReleased));
}

std::shared_ptr<engine::MenuItemSprite> button(const char* name, engine::MenuItemCallback callback, bool direct) {
    return ZolebRes::createButton(name, std::move(callback), ZolebRes::ANCHOR_CENTER, direct);
}

void addBadge(engine::MenuItemSprite* button, float dx, float dy) {
    auto badge = ZolebRes::createSprite("internal/AddColor.png", true);
    badge->setScale(0.8f);
    const engine::Size b = button->getBoundingBox().size;
    const engine::Size s = badge->getBoundingBox().size;
    // The badge's box already includes its 0.8 scale. With a button 260 wide, a badge 60 wide and
    // dx -25, the x offset is 130 - 30 - 25 = 75.
    GlobalVar::addChildNodeToButton(badge.get(), button, false, b.width / 2 - s.width / 2 + dx,
                                    b.height / 2 - s.height / 2 + dy);
    button->setCascadeColorEnabled(true);
    button->setCascadeOpacityEnabled(true);
}

void closeOrLeaveApp(engine::Layer* dialog, bool leaveApp) {
    dialog->stopAllActions();
    if (!leaveApp) {
        ZolebGUI::closeDialog(dialog);
        return;
    }
    ZolebAudio::stopAllEffects();
    ZolebAudio::stopBackgroundMusic();
    // The goodbye scene is built only here, after effects and music have been stopped.
    screen::leave(dialog, SceneBye::scene(), 0.25f);
}

}  // namespace exitdialog
