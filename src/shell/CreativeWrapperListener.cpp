#include "shell/CreativeWrapperListener.h"

#include "engine/director/Director.h"
#include "engine/util/MessageBox.h"
#include "toolkit/ZolebAudio.h"

void CreativeWrapperListener::onAppPaused() {
    engine::Director::instance().stopAnimation();
    ZolebAudio::pauseAllEffects();
    if (ZolebAudio::isBackgroundMusicPlaying()) ZolebAudio::pauseBackgroundMusic();
}

void CreativeWrapperListener::onAppResumed() {
    engine::Director::instance().startAnimation();
    ZolebAudio::resumeAllEffects();
    ZolebAudio::resumeBackgroundMusic();
}

void CreativeWrapperListener::onCopyFileToSDSuccess(const std::string& path) {
    // The path is the message as it is, never a format of its own.
    engine::showMessageBox(path, "Screenshot Captured");
}
