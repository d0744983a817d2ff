/*
 * Builds the plain exit dialog from hidden, enlarged nodes and then brings them in one after
 * another. The base template supplies the freeze, the close button and the back key; here come the
 * nodes, their opening and the two other buttons. Exit goes through screen::press with LEAVE_APP,
 * which the base's afterClosing later reads from closeTarget, while review never touches
 * closeTarget and so leaves the dialog standing.
 */
#include "screens/DialogExit.h"

#include "engine/actions/Actions.h"
#include "screens/ScreenSteps.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAnalytics.h"
#include "toolkit/ZolebRes.h"

namespace {
// Seconds of every node's fade-in.
constexpr float kFade = 0.25f;
}  // namespace

bool DialogExit::init() {
    if (!engine::Layer::init()) return false;
    beginBuild(AnalyticsEvent::DIALOG_EXIT);

    const float rx = GlobalVar::relativeSize.width;
    panel = screen::addHidden(this, ZolebRes::createSprite("PanelDialog.png", false), {rx + 512, 384}, 1.3f);
    const char* textName = GlobalVar::getLanguage() != 0 ? "DialogExit/EN_TextExit.png" : "DialogExit/TextExit.png";
    text = screen::addHidden(this, ZolebRes::createSprite(textName, false), {rx + 512, 346}, 1.3f);
    title = screen::addHidden(this, ZolebRes::createSprite("Title.png", false), {rx + 512, 757}, 0.8f);

    addMenu();
    buttonReview = screen::addHidden(menu, button("ButtonReview.png", &DialogExit::ButtonReviewCallback, false),
                                     {rx + 512, 223}, 1.3f);
    // The exit button keeps its place at the window's left, whatever the play area's offset.
    buttonExit = screen::addHidden(
        menu, button("internal/ExitDialog/ButtonExit.png", &DialogExit::ButtonExitCallback, true), {123, 714}, 1.3f);
    buttonClose = screen::addHidden(menu, button("ButtonClose.png", &DialogExit::ButtonCloseCallback, false),
                                    {rx + 868, 605}, 1.3f);

    // The badge's offset is measured on the button at its starting scale 1.3.
    exitdialog::addBadge(buttonReview, -25, -5);

    // Last, because the opening animates through the member pointers that the lines above fill in.
    playOpening();
    return true;
}

// The delays rise by 0.02 s from panel to exit button, so the nodes arrive as a quick cascade. The
// panel settles at 1.2 and the others at 1.0, except the title, which keeps its 0.8 and drops 200
// with a bounce, from y 757 to 557.
void DialogExit::playOpening() {
    screen::beginOpening(*this);
    screen::fadeInWith(panel, 0.15f, kFade, screen::popTo(1.2f));
    screen::fadeInWith(title, 0.17f, kFade,
                       engine::EaseBounceOut::create(engine::MoveBy::create(0.5f, engine::Vec2(0, -200))));
    screen::fadeInWith(text, 0.19f, kFade, screen::popTo(1.0f));
    screen::fadeInWith(buttonReview, 0.21f, kFade, screen::popTo(1.0f));
    screen::fadeInWith(buttonClose, 0.23f, kFade, screen::popTo(1.0f));
    screen::fadeInWith(buttonExit, 0.25f, kFade, screen::popTo(1.0f));
}

void DialogExit::ButtonReviewCallback(engine::MenuItem* /*sender*/) {
    if (isFrozen) return;
    ZolebAnalytics::addParameter(AnalyticsParam::ACTION_TRIGGER, AnalyticsEvent::DIALOG_EXIT);
    ZolebAnalytics::logEvent(AnalyticsEvent::REVIEW);
    playEffect("sfx/touch", false, false);
    GlobalVar::jniShowRate();
}

// press ignores taps while frozen too, but the check is needed here as well, or such a tap would
// still log EXIT_APP.
void DialogExit::ButtonExitCallback(engine::MenuItem* /*sender*/) {
    if (isFrozen) return;
    ZolebAnalytics::addParameter(AnalyticsParam::ACTION_TRIGGER, AnalyticsEvent::DIALOG_EXIT);
    ZolebAnalytics::logEvent(AnalyticsEvent::EXIT_APP);
    screen::press(*this, LEAVE_APP);
}
