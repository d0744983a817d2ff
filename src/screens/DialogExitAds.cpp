/*
 * Builds the exit dialog around a promoted app: panel and title first, then a menu with install,
 * exit, close and the ad picture on top. The ad's name ties it together: it is fetched once, given
 * to the picture button and set on the install button, and the shared tap handler reads it back
 * from whichever node was tapped. Leaving and closing run through the base template.
 */
#include "screens/DialogExitAds.h"

#include "engine/actions/Actions.h"
#include "promotion/ZolebCrossAds.h"
#include "promotion/ZolebCrossAdsDialog.h"
#include "screens/ScreenSteps.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAnalytics.h"
#include "toolkit/ZolebRes.h"

namespace {
// Seconds of every node's fade-in and move.
constexpr float kFade = 0.25f;

}  // namespace

bool DialogExitAds::init() {
    if (!engine::Layer::init()) return false;
    beginBuild(AnalyticsEvent::DIALOG_EXIT_ADS);

    const float rx = GlobalVar::relativeSize.width;
    panelDialog = screen::addHidden(this, ZolebRes::createSprite("PanelDialog.png", false), {rx + 512, 384}, 1.3f);
    const char* titleName =
        GlobalVar::getLanguage() != 0 ? "DialogExitAds/EN_TitleExitAds.png" : "DialogExitAds/TitleExitAds.png";
    title = screen::addHidden(this, ZolebRes::createSprite(titleName, false), {rx + 506, 697}, 1.f);

    addMenu();
    buttonInstall = screen::addHidden(menu, button("internal/ExitDialog/ButtonInstall.png", &DialogExitAds::ButtonUnduhCallback, true),
                                {rx + 836, 146}, 1.f);
    buttonExit = screen::addHidden(menu, button("internal/ExitDialog/ButtonExit.png", &DialogExitAds::ButtonExitCallback, true),
                             {rx + 196, 146}, 1.f);
    buttonClose = screen::addHidden(menu, button("ButtonClose.png", &DialogExitAds::ButtonCloseCallback, false),
                              {rx + 1068, 805}, 1.f);

    // The badge overhangs the install button's top-right corner by 10 to the right and 5 upwards.
    exitdialog::addBadge(buttonInstall, 10, 5);

    const std::string name = ZolebCrossAdsDialog::exitAdsName();
    // ButtonUnduhCallback learns which ad to open only from the sender's node name, so install
    // must carry it.
    buttonInstall->setName(name);

    auto ad = ZolebCrossAdsDialog::createExitAdButton(
        name, [this](engine::MenuItem* sender) { ButtonUnduhCallback(sender); });
    const float k = ZolebCrossAdsDialog::fitFactor(ad->getContentSize());
    // The picture starts about 1.29 times its fitted scale and settles slightly under it: with k =
    // 0.7 it goes from 0.7 / 3.5 + 0.7 = 0.9 down to 0.65. Its animation starts here and not in
    // playOpening because k is local to init.
    buttonAd = screen::addHidden(menu, ad, {rx + 512, 385}, k / 3.5f + k);
    buttonAd->setCascadeOpacityEnabled(true);
    screen::fadeInWith(buttonAd, 0.22f, kFade, screen::popTo(k - 0.05f));

    playOpening();
    return true;
}

// The offsets lead from the building positions to the resting ones: close ends at (rx + 868, 605),
// exit at rx + 396, install at rx + 636, and the title drops from 697 to 597.
void DialogExitAds::playOpening() {
    screen::beginOpening(*this);
    screen::slideIn(buttonClose, 0.22f, {-200, -200}, kFade);
    screen::slideIn(buttonExit, 0.25f, {200, 0}, kFade);
    screen::slideIn(buttonInstall, 0.23f, {-200, 0}, kFade);
    screen::fadeInWith(panelDialog, 0.15f, kFade, screen::popTo(1.2f));
    screen::fadeInWith(title, 0.19f, kFade,
                       engine::EaseBounceOut::create(engine::MoveBy::create(0.5f, engine::Vec2(0, -100))));
}

void DialogExitAds::ButtonUnduhCallback(engine::MenuItem* sender) {
    if (isFrozen || !sender) return;
    playEffect("sfx/touch", false, false);
    const std::string name = sender->getName();
    ZolebCrossAds::open(name);
    ZolebAnalytics::addParameter(AnalyticsParam::APP_PACKAGE, name);
    ZolebAnalytics::logEvent(AnalyticsEvent::CLICKED_EXIT_AD);
}

void DialogExitAds::ButtonExitCallback(engine::MenuItem* /*sender*/) { screen::press(*this, LEAVE_APP); }
