/*
 * Counts launches and decides from stored values whether a rating or sharing prompt is due. init
 * must run before getCurrentFeedbackType, which reads the counter that init has just raised. The
 * answers last between runs, while INFO_SHOWED lives in memory and holds for the present run only.
 */
#include "promotion/FeedbackSystem.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/net/Downloader.h"
#include "engine/storage/UserDefault.h"

bool FeedbackSystem::INFO_SHOWED = false;
int FeedbackSystem::orientation = 0;
bool FeedbackSystem::_feedbackShown = false;
FeedbackSystem::SenderCallback FeedbackSystem::_btnCloseCallback;
FeedbackSystem::SenderCallback FeedbackSystem::_closeFeedbackCallback;
std::unique_ptr<engine::Downloader> FeedbackSystem::_downloader;

namespace {
// Every this many launches the prompt is due.
constexpr int kLaunchesPerPrompt = 5;
}  // namespace

void FeedbackSystem::init() {
    auto& store = engine::UserDefault::instance();
    const int launches = store.getIntegerForKey("USAGE", 0) + 1;
    store.setIntegerForKey("USAGE", launches);

    const engine::Size window = engine::Director::instance().getWinSize();
    if (window.width > window.height)
        orientation = 0;
    else if (window.height > window.width)
        orientation = 1;
    ENGINE_LOGD("FeedbackSystem", "init: launch %d, orientation %d", launches, orientation);
}

FeedbackSystem::FeedbackType FeedbackSystem::getCurrentFeedbackType() {
    auto& store = engine::UserDefault::instance();
    // Launches 5, 10 and 15 pass, while launch 7 leaves a remainder of 2 and stops here. A missing
    // counter reads as 0 and would pass as well.
    if (store.getIntegerForKey("USAGE", 0) % kLaunchesPerPrompt != 0) return FEEDBACK_NONE;
    if (INFO_SHOWED) return FEEDBACK_NONE;
    // Sharing is reached only once "review" is stored as true.
    if (!store.getBoolForKey("review", false)) return FEEDBACK_REVIEW;
    if (!store.getBoolForKey("share", false)) return FEEDBACK_SHARE;
    return FEEDBACK_NONE;
}

void FeedbackSystem::setCloseCallback(SenderCallback callback) { _closeFeedbackCallback = std::move(callback); }
