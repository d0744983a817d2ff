// The natives the host's wrapper class declares. They arrive on a thread of the host's choosing; the
// work is handed to the main thread, which owns the frame loop and the audio manager.
#include <string>

#include "engine/director/Director.h"
#include "jni/Jni.h"
#include "shell/CreativeWrapperListener.h"

extern "C" JNIEXPORT void JNICALL Java_com_revivuzurez_wrapper_CreativeWrapper_onAppPaused(JNIEnv*, jclass) {
    engine::Director::instance().postToMainThread([] { CreativeWrapperListener::onAppPaused(); });
}

extern "C" JNIEXPORT void JNICALL Java_com_revivuzurez_wrapper_CreativeWrapper_onAppResumed(JNIEnv*, jclass) {
    engine::Director::instance().postToMainThread([] { CreativeWrapperListener::onAppResumed(); });
}

extern "C" JNIEXPORT void JNICALL Java_com_revivuzurez_wrapper_CreativeWrapper_onCopyFileToSDSuccess(JNIEnv* env,
                                                                                                  jclass,
                                                                                                  jstring path) {
    // Converted here: the host string belongs to this thread's call.
    std::string text = jni::toUtf8(env, path);
    engine::Director::instance().postToMainThread(
        [text = std::move(text)] { CreativeWrapperListener::onCopyFileToSDSuccess(text); });
}
