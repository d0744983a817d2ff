#pragma once
// Starting a VM inside our own process through the invocation API (the runner and the tests do;
// on a phone the host owns the VM and none of this is used).

#include <string>
#include <vector>

namespace jni {

// The host class whose static "load(String)" the layer uses for loadLibrary.
inline constexpr const char* kLibraryLoaderClass = "asmaulhusna/host/NativeLoader";

// Starts the VM once per process with `classPath` (colon separated; empty: none), the options a small
// embedded VM wants (serial collector, "-Xms4m -Xmx64m", client compiler only), then `options`
// (e.g. "-Dasmaulhusna.host=recording", "-Xcheck:jni"), then the options in the environment variable
// AH_JVM_OPTIONS (space separated, e.g. "-Xmx128m"); a later option overrides an earlier one (another
// collector needs "-XX:-UseSerialGC" before it). Stores the VM (see
// jni/Vm.h); the calling thread stays attached. Returns whether a VM is running: a second call
// returns true without starting anything (a different class path is logged); after
// destroyVirtualMachine a VM cannot start again in this process and the result is false.
// Start it lazily (in a test, never from a static initialiser or while tests are listed).
[[nodiscard]] bool startVirtualMachine(const std::string& classPath, const std::vector<std::string>& options = {});

// Whether startVirtualMachine has started a VM that is still running.
[[nodiscard]] bool virtualMachineRunning();

// Destroys the VM that startVirtualMachine started; call it from the thread that started it. Waits
// for the VM's non-daemon threads. Does nothing when no VM was started here.
void destroyVirtualMachine();

// The options of AH_JVM_OPTIONS, split on spaces; empty when it is not set.
[[nodiscard]] std::vector<std::string> optionsFromEnvironment();

// System.load(absolutePath) in the running VM, so the library's JNI_OnLoad runs and the natives it
// exports bind by name. It is made from the host class kLibraryLoaderClass, so the library belongs to
// the class loader of the host classes (a System.load made straight from native code would belong
// to the boot loader, whose libraries the natives of host classes never see); a host without that
// class gets the plain System.load, with a warning. Returns false when the load threw (logged).
bool loadLibrary(const std::string& absolutePath);

}  // namespace jni
