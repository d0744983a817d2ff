// A stand-in for the app's library in the layer's tests: it links the platform (whose JNI_OnLoad the
// VM finds through it), defines the start hook and exports the natives the host classes declare.

#include <jni.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "jni/Jni.h"

namespace {

// Guards gCounts and gLastPath, which natives write on Java threads while the tests read them from
// their own. The hook's two values are atomics and need no lock.
std::mutex gMutex;
std::map<std::string, int> gCounts;
std::string gLastPath;
std::atomic<int> gHookCalls{0};
std::atomic<bool> gHookEnvOk{false};

// Callers pass __func__, which in an extern "C" function is the plain exported name, so the tests
// can query a count by the JNI symbol.
void count(const char* symbol) {
    std::lock_guard<std::mutex> lock(gMutex);
    ++gCounts[symbol];
}

}  // namespace

// The env passed in must be the one that jni::env() gives for the same thread. The flag is stored
// before the counter goes up, so a reader that sees the new count also sees the flag.
extern "C" JNIEXPORT void asmaulhusna_app_init(JNIEnv* env) {
    gHookEnvOk = env != nullptr && env == jni::env();
    ++gHookCalls;
}

extern "C" JNIEXPORT int jni_test_app_hook_calls() { return gHookCalls.load(); }
extern "C" JNIEXPORT bool jni_test_app_hook_env_ok() { return gHookEnvOk.load(); }

extern "C" JNIEXPORT int jni_test_app_count(const char* symbol) {
    std::lock_guard<std::mutex> lock(gMutex);
    // find() rather than operator[], so that asking about a symbol does not add an entry. A native
    // that never ran gives 0, distinct from the -1 that testAppCount() returns when the library is
    // not loaded.
    auto it = gCounts.find(symbol);
    return it == gCounts.end() ? 0 : it->second;
}

// Valid until the next copy notification.
extern "C" JNIEXPORT const char* jni_test_app_last_path() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gLastPath.c_str();
}

// The pause native also calls the host back from the Java thread that called it, which must not
// attach, detach or leak anything.
extern "C" JNIEXPORT void JNICALL Java_com_revivuzurez_wrapper_CreativeWrapper_onAppPaused(JNIEnv* env, jclass) {
    // A foreign env leaves the count unchanged, which the test sees as a wrong number; the
    // callback below is made either way.
    if (env == jni::env()) count(__func__);
    jni::callStatic("com/revivuzurez/wrapper/CreativeWrapper", "showToast", "(Ljava/lang/String;I)V", "paused", 1);
}

extern "C" JNIEXPORT void JNICALL Java_com_revivuzurez_wrapper_CreativeWrapper_onAppResumed(JNIEnv*, jclass) {
    count(__func__);
}

extern "C" JNIEXPORT void JNICALL Java_com_revivuzurez_wrapper_CreativeWrapper_onCopyFileToSDSuccess(JNIEnv* env, jclass,
                                                                                                    jstring path) {
    // Converted before locking, which keeps JNI work outside the mutex.
    std::string text = jni::toUtf8(env, path);
    std::lock_guard<std::mutex> lock(gMutex);
    gLastPath = std::move(text);
    // Counted in place: count() would lock gMutex again, and a std::mutex must not be locked twice
    // by the same thread.
    ++gCounts[__func__];
}

// __func__ is evaluated inside the function that the macro defines, so each native counts under
// its own symbol. The parameter list fits only static natives without arguments.
#define COUNTING_NATIVE(name) \
    extern "C" JNIEXPORT void JNICALL name(JNIEnv*, jclass) { count(__func__); }

// The VM binds by these exact names, and the table in Natives_test.cpp lists the same class and
// method pairs. A native added here is tested only once it is added there; a table entry without
// its symbol here fails to bind.
COUNTING_NATIVE(Java_com_revivuzurez_library_AmazonInterstitialAdsWrapper_onAmazonInterstitialShown)
COUNTING_NATIVE(Java_com_revivuzurez_library_AdMobInterstitialAdsWrapper_onInterstitialShown)
COUNTING_NATIVE(Java_com_revivuzurez_library_VmaxInterstitialWrapper_onInterstitialShown)
COUNTING_NATIVE(Java_com_revivuzurez_library_ChartboostWrapper_onInterstitialShown)
COUNTING_NATIVE(Java_com_revivuzurez_library_InmobiInterstitialAdsWrapper_onInterstitialShown)
COUNTING_NATIVE(Java_com_revivuzurez_library_KidozInterstitialAdsWrapper_onInterstitialShown)
COUNTING_NATIVE(Java_com_revivuzurez_library_AmazonInterstitialAdsWrapper_onAmazonInterstitialDismissed)
COUNTING_NATIVE(Java_com_revivuzurez_library_AdMobInterstitialAdsWrapper_onInterstitialDismissed)
COUNTING_NATIVE(Java_com_revivuzurez_library_VmaxInterstitialWrapper_onInterstitialDismissed)
COUNTING_NATIVE(Java_com_revivuzurez_library_ChartboostWrapper_onInterstitialDismissed)
COUNTING_NATIVE(Java_com_revivuzurez_library_InmobiInterstitialAdsWrapper_onInterstitialDismissed)
COUNTING_NATIVE(Java_com_revivuzurez_library_KidozInterstitialAdsWrapper_onInterstitialDismissed)
COUNTING_NATIVE(Java_com_revivuzurez_library_AdMobBannerWrapper_onBannerLoaded)
COUNTING_NATIVE(Java_com_revivuzurez_library_InmobiBannerAdsWrapper_onBannerLoaded)
COUNTING_NATIVE(Java_com_revivuzurez_library_KidozBannerWrapper_onBannerLoaded)
COUNTING_NATIVE(Java_com_revivuzurez_library_AdMobBannerWrapper_onBannerNotLoaded)
COUNTING_NATIVE(Java_com_revivuzurez_library_InmobiBannerAdsWrapper_onBannerNotLoaded)
COUNTING_NATIVE(Java_com_revivuzurez_library_KidozBannerWrapper_onBannerNotLoaded)
