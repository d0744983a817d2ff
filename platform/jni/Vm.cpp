#include "jni/Vm.h"

#include <dlfcn.h>
#include <link.h>
#include <pthread.h>

#include <atomic>

#include "engine/base/Log.h"

namespace jni {
namespace {

constexpr const char* kTag = "jni";
constexpr const char* kStartHookName = "asmaulhusna_app_init";
using StartHook = void (*)(JNIEnv*);

std::atomic<JavaVM*> gVm{nullptr};

// Detaches, when the thread ends, a thread that this layer attached. Threads attached by someone else
// (the VM's own threads, the thread that created the VM) are left alone.
struct AttachGuard {
    JavaVM* attachedTo = nullptr;
    ~AttachGuard() {
        if (attachedTo != nullptr && attachedTo == gVm.load()) attachedTo->DetachCurrentThread();
    }
};
thread_local AttachGuard tAttach;

int findInObject(dl_phdr_info* info, size_t, void* data) {
    auto* hook = static_cast<StartHook*>(data);
    if (info->dlpi_name == nullptr || info->dlpi_name[0] == '\0') return 0;
    // RTLD_NOLOAD only takes a reference on an object that is already there.
    void* handle = dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) return 0;
    *hook = reinterpret_cast<StartHook>(dlsym(handle, kStartHookName));
    dlclose(handle);
    return *hook != nullptr ? 1 : 0;
}

// The global scope first (the app linked into the executable), then every loaded object, since the
// VM opens libraries with a local scope that RTLD_DEFAULT does not see.
StartHook findStartHook() {
    auto hook = reinterpret_cast<StartHook>(dlsym(RTLD_DEFAULT, kStartHookName));
    if (hook == nullptr) dl_iterate_phdr(findInObject, &hook);
    return hook;
}

std::atomic<bool> gHookCalled{false};

}  // namespace

void setJavaVM(JavaVM* vm) { gVm.store(vm); }

JavaVM* javaVM() { return gVm.load(); }

jint onLoad(JavaVM* vm) {
    setJavaVM(vm);
    JNIEnv* loadEnv = env();
    if (loadEnv == nullptr) {
        ENGINE_LOGE(kTag, "Load handler: no JNIEnv on the loading thread");
        return kOnLoadVersion;
    }
    // No lock held while the hook runs: it may load further libraries, which come back here.
    if (!gHookCalled.load()) {
        StartHook hook = findStartHook();
        if (hook != nullptr && !gHookCalled.exchange(true)) hook(loadEnv);
    }
    return kOnLoadVersion;
}

JNIEnv* env() {
    JavaVM* vm = gVm.load();
    if (vm == nullptr) return nullptr;
    JNIEnv* result = nullptr;
    const jint status = vm->GetEnv(reinterpret_cast<void**>(&result), JNI_VERSION_1_6);
    if (status == JNI_OK) return result;
    if (status != JNI_EDETACHED) {
        ENGINE_LOGE(kTag, "GetEnv failed (%d)", static_cast<int>(status));
        return nullptr;
    }
    char name[32] = "native";
    pthread_getname_np(pthread_self(), name, sizeof name);
    JavaVMAttachArgs args{JNI_VERSION_1_6, name, nullptr};
    // Daemon: a thread the app forgot to end must not keep the VM from shutting down.
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&result), &args) != JNI_OK) {
        ENGINE_LOGE(kTag, "Failed to attach thread \"%s\" to the Java VM", name);
        return nullptr;
    }
    tAttach.attachedTo = vm;
    return result;
}

}  // namespace jni

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) { return jni::onLoad(vm); }
