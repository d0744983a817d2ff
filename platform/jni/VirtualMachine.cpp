#include "jni/VirtualMachine.h"

#include <jni.h>

#include <cstdlib>
#include <iterator>
#include <mutex>
#include <sstream>

#include "engine/base/Log.h"
#include "jni/Exceptions.h"
#include "jni/StaticMethod.h"
#include "jni/Text.h"
#include "jni/Vm.h"

namespace jni {
namespace {

constexpr const char* kTag = "jni";

enum class State { NotStarted, Running, Destroyed };

std::mutex gStartMutex;
State gState = State::NotStarted;
JavaVM* gStartedVm = nullptr;
std::string gClassPath;

// What a host app embedding a small VM chooses: one collector thread and no remembered sets (serial),
// a heap that starts small so young collections keep the touched pages few, and the client compiler
// alone (no C2 threads and arenas). The road's peak resident memory drops by about 12 MiB with them.
const char* const kDefaultOptions[] = {"-XX:+UseSerialGC", "-Xms4m", "-Xmx64m", "-XX:TieredStopAtLevel=1"};

}  // namespace

std::vector<std::string> optionsFromEnvironment() {
    std::vector<std::string> options;
    const char* text = std::getenv("AH_JVM_OPTIONS");
    if (text == nullptr) return options;
    std::istringstream words(text);
    for (std::string word; words >> word;) options.push_back(word);
    return options;
}

bool startVirtualMachine(const std::string& classPath, const std::vector<std::string>& options) {
    std::lock_guard<std::mutex> lock(gStartMutex);
    if (gState == State::Running) {
        if (classPath != gClassPath) {
            ENGINE_LOGW(kTag, "Java VM already running with class path \"%s\"; \"%s\" ignored", gClassPath.c_str(),
                        classPath.c_str());
        }
        return true;
    }
    if (gState == State::Destroyed) {
        ENGINE_LOGE(kTag, "A Java VM cannot start again in this process");
        return false;
    }

    std::vector<std::string> all;
    all.push_back("-Djava.class.path=" + classPath);
    // The VM takes the last of options that repeat, so callers and the environment override these.
    all.insert(all.end(), std::begin(kDefaultOptions), std::end(kDefaultOptions));
    all.insert(all.end(), options.begin(), options.end());
    const std::vector<std::string> fromEnvironment = optionsFromEnvironment();
    all.insert(all.end(), fromEnvironment.begin(), fromEnvironment.end());

    std::vector<JavaVMOption> vmOptions(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        vmOptions[i].optionString = all[i].data();
        vmOptions[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* created = nullptr;
    const jint status = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&created), &args);
    if (status != JNI_OK) {
        ENGINE_LOGE(kTag, "JNI_CreateJavaVM failed (%d)", static_cast<int>(status));
        // HotSpot refuses a second VM in a process even after a failed start.
        gState = State::Destroyed;
        return false;
    }
    gStartedVm = vm;
    gClassPath = classPath;
    gState = State::Running;
    setJavaVM(vm);
    return true;
}

bool virtualMachineRunning() {
    std::lock_guard<std::mutex> lock(gStartMutex);
    return gState == State::Running;
}

void destroyVirtualMachine() {
    std::lock_guard<std::mutex> lock(gStartMutex);
    if (gState != State::Running) return;
    setJavaVM(nullptr);
    gStartedVm->DestroyJavaVM();
    gStartedVm = nullptr;
    gState = State::Destroyed;
}

bool loadLibrary(const std::string& absolutePath) {
    constexpr const char* kSignature = "(Ljava/lang/String;)V";
    auto info = findStaticMethod(kLibraryLoaderClass, "load", kSignature);
    if (!info) {
        ENGINE_LOGW(kTag, "Host has no %s: %s is loaded for the boot loader, natives of host classes will not bind",
                    kLibraryLoaderClass, absolutePath.c_str());
        info = getStaticMethodInfo("java/lang/System", "load", kSignature);
        if (!info) return false;
    }
    JNIEnv* e = info->env;
    LocalRef<jstring> path = newString(e, absolutePath);
    jvalue value;
    value.l = path.get();
    e->CallStaticVoidMethodA(info->classRef.get(), info->methodId, &value);
    const std::string context = "System.load(" + absolutePath + ")";
    return !clearPendingException(e, context.c_str());
}

}  // namespace jni
